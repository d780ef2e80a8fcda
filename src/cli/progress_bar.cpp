// Progress line drawing.
#include "cli/progress_bar.h"

#include <cinttypes>

namespace oddsmill::cli {

namespace {

    // Draws a one-line progress display that is redrawn in place. ProgressLine builds the text
    // from the counts and the elapsed time alone, while ProgressBar supplies the time since its
    // construction and writes the result after a carriage return. The width of the last line drawn
    // is the state that Update and Clear share to blank out old text.
    constexpr int kBarWidth = 20;

    std::string Grouped(uint64_t value)
    {
        std::string digits = std::to_string(value);
        std::string out;
        for (size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in where a multiple of three digits remains: 1234567 gets one before
            // the 2 and one before the 5.
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += ',';
            out += digits[i];
        }
        return out;
    }

    std::string Rate(double perSecond)
    {
        char text[32];
        if (perSecond >= 1e6)
            std::snprintf(text, sizeof text, "%.1f M/s", perSecond / 1e6);
        else if (perSecond >= 1e3)
            std::snprintf(text, sizeof text, "%.1f k/s", perSecond / 1e3);
        else
            std::snprintf(text, sizeof text, "%.0f /s", perSecond);
        return text;
    }

    std::string Duration(double seconds)
    {
        // Rounds to the nearest second, so 3661.4 reads 1:01:01 and 75 reads 1:15.
        const auto whole = uint64_t(seconds + 0.5);
        char text[32];
        if (whole >= 3600)
            std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, whole / 3600,
                whole / 60 % 60, whole % 60);
        else
            std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64, whole / 60, whole % 60);
        return text;
    }

} // namespace

std::string ProgressLine(uint64_t done, uint64_t total, double seconds, const char* unit)
{
    if (total == 0)
        return "starting...";
    // Without this the unsigned total - done would wrap and the count of dots would go negative.
    if (done > total)
        done = total;
    const double fraction = double(done) / double(total);
    // Both bar and percentage round down: 999 of 1000 shows 19 marks and 99%.
    const int filled = int(fraction * kBarWidth);
    std::string line = "[" + std::string(size_t(filled), '#')
        + std::string(size_t(kBarWidth - filled), '.') + "]";
    char percent[8];
    std::snprintf(percent, sizeof percent, "%4d%%", int(fraction * 100));
    line += percent;
    line += "  " + Grouped(done) + " / " + Grouped(total) + " " + unit;
    // Both must be positive to give a usable rate. 250,000 of 1,000,000 in 2 seconds gives 125.0
    // k/s and 0:06 left.
    if (done > 0 && seconds > 0) {
        const double rate = double(done) / seconds;
        line += "  " + Rate(rate) + "  " + Duration(double(total - done) / rate) + " left";
    }
    return line;
}

ProgressBar::ProgressBar(std::FILE* out, const char* unit)
    : out_(out)
    , unit_(unit)
    , start_(std::chrono::steady_clock::now())
{
}

void ProgressBar::Update(uint64_t done, uint64_t total)
{
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string line = ProgressLine(done, total, seconds, unit_);
    // Taken before padding, so the blanks do not count as text to be covered next time.
    const size_t drawn = line.size();
    // Blanks over the rest of a longer previous line, so no escape sequences are needed.
    if (line.size() < width_)
        line.append(width_ - line.size(), ' ');
    width_ = drawn;
    std::fprintf(out_, "\r%s", line.c_str());
    std::fflush(out_);
}

void ProgressBar::Clear()
{
    // Nothing is on the line, so nothing is written, and a second call does no harm.
    if (width_ == 0)
        return;
    std::fprintf(out_, "\r%s\r", std::string(width_, ' ').c_str());
    std::fflush(out_);
    width_ = 0;
}

} // namespace oddsmill::cli
