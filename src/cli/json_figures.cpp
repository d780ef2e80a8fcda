// Run figures as JSON.
#include "cli/json_figures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/text_utf.h"
#include "front/figures_json.h"
#include "sim/outcomes.h"

namespace oddsmill::cli {

// Turns the figures of a run into what the command line prints: a JSON object for a successful
// run, another for a failed one, and plain text lines with each hand's EV and interval. The text
// path walks the hands, then the range categories, and passes each hand to FinalHandLines when its
// final hands were counted. No state is kept between calls, and the ordered JSON type keeps its
// keys in the order they are added here.
nlohmann::ordered_json RunFiguresJson(const Shell& shell)
{
    nlohmann::ordered_json json = FiguresJson(shell.figures);
    json["report"] = { { "plain", ToUtf8(shell.reports.plainReport) },
        { "forum", ToUtf8(shell.reports.forumReport) } };
    return json;
}

std::string DetailLines(const RunFigures& figures)
{
    std::string lines;
    for (const HandFigures& hand : figures.hands) {
        // The bounds are clamped because the normal approximation can leave the scale near its
        // ends: an EV of 0.10 with a standard error of 0.10 would otherwise start below zero.
        const double low = std::max(0.0, hand.ev - kNormal95 * hand.evSe);
        const double high = std::min(100.0, hand.ev + kNormal95 * hand.evSe);
        char line[160];
        std::snprintf(line, sizeof line, "Hand %d: EV %.2f%% \u00B1 %.2f (95%%: %.2f\u2013%.2f)\n",
            hand.index, hand.ev, hand.evSe, low, high);
        lines += line;
    }
    if (figures.range && !figures.range->byCategory.empty()) {
        lines += "By range category:\n";
        for (const CategoryFigures& category : figures.range->byCategory) {
            char line[200];
            std::snprintf(line, sizeof line,
                "%s: %d combination%s (%llu trials):", category.label.c_str(), category.combos,
                category.combos == 1 ? "" : "s", static_cast<unsigned long long>(category.trials));
            lines += line;
            for (size_t h = 0; h < category.ev.size(); ++h) {
                // The category's heading ends in a colon, so the first hand gets no comma: "...:
                // hand 0 EV 51.20%, hand 1 EV 48.80%".
                std::snprintf(line, sizeof line, "%s hand %zu EV %.2f%%", h == 0 ? "" : ",", h,
                    category.ev[h]);
                lines += line;
            }
            lines += '\n';
        }
    }
    if (figures.finalHands) {
        for (const HandFigures& hand : figures.hands)
            lines += FinalHandLines(hand);
    }
    return lines;
}

std::string FinalHandLines(const HandFigures& hand)
{
    // A row that is a part of another comes right after it, indented under it; a tally across
    // the rows (the stud/8 scoops) comes after all of them, below a rule, so that it does not
    // read as a part of the last one.
    constexpr size_t kPartIndent = 2;
    const auto isPart = [](const FinalHandRow& row) { return row.apart && !row.partOf.empty(); };
    const auto isAcross = [](const FinalHandRow& row) { return row.apart && row.partOf.empty(); };
    size_t width = std::strlen("Final hand");
    // The indent counts towards the width, since addRow pads the label after indenting it;
    // otherwise a long part row would push its figures out of line.
    for (const FinalHandRow& row : hand.finalHands)
        width = std::max(width, row.label.size() + (isPart(row) ? kPartIndent : 0));
    std::string lines = "Hand " + std::to_string(hand.index) + " (" + hand.cards + ") ends with:\n";
    char line[200];
    std::snprintf(
        line, sizeof line, "  %-*s %8s %8s %8s\n", int(width), "Final hand", "share", "win", "EV");
    lines += line;
    const auto addRow = [&](const FinalHandRow& row) {
        const std::string label = std::string(isPart(row) ? kPartIndent : 0, ' ') + row.label;
        std::snprintf(line, sizeof line, "  %-*s %7.2f%% %7.2f%% %7.2f%%\n", int(width),
            label.c_str(), row.share, row.win, row.ev);
        lines += line;
    };
    bool anyAcross = false;
    for (const FinalHandRow& row : hand.finalHands) {
        // Rows across are held back for the second pass, and the flag keeps the rule from being
        // drawn when there are none.
        if (isAcross(row))
            anyAcross = true;
        else
            addRow(row);
    }
    if (anyAcross) {
        // The 27 is three columns of one space and eight characters; a percentage fills its eight
        // as seven for the number and one for the sign.
        lines += "  " + std::string(width + 27, '-') + "\n";
        for (const FinalHandRow& row : hand.finalHands) {
            if (isAcross(row))
                addRow(row);
        }
    }
    return lines;
}

nlohmann::ordered_json RunErrorJson(
    const std::string& game, const std::string& message, const ControlState* field)
{
    nlohmann::ordered_json json;
    json["game"] = game;
    json["error"] = message;
    if (field != nullptr)
        json["field"] = FieldName(*field);
    return json;
}

} // namespace oddsmill::cli
