// The report buffers, the output pane and the clipboard copy, and the bounded text
// routines the runs compose their reports with.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string_view>

namespace oddsmill {

class Shell;

constexpr size_t kReportCapacity = 10240; // a whole report or error text, NUL included
constexpr size_t kLineCapacity = 1024; // one report line

// The last report in both versions, as wide text. Empty until the first run or error.
struct ReportBuffers {
    char16_t plainReport[kReportCapacity] = {};
    char16_t forumReport[kReportCapacity] = {};
};

enum class ReportKind { Plain, Forum };

// Receives the text a copy button puts on the clipboard; false when it cannot take it.
class ClipboardSink {
public:
    virtual ~ClipboardSink() = default;
    virtual bool SetText(std::u16string_view text) = 0;
};

// Widens plain into PlainReport and shows it in the current form's output pane, and widens
// forum (or, when null, plain) into ForumReport (WidenNarrow: UTF-8 where the bytes are
// UTF-8, every other byte as the character of its code). A null forum marks an error or help
// message: the launch's run figures are cleared with it. Either way the message no longer
// names a control (Shell::messageField).
void ShowReport(Shell& shell, const char* plain, const char* forum);

// Puts the chosen buffer on the launch's clipboard sink; nothing happens when there is no
// sink or it refuses.
void CopyReport(Shell& shell, ReportKind which);

// Bounded formatting (printf syntax) into a destination of `capacity` characters, NUL
// included; output past the capacity is cut off. Returns the length written.
size_t FormatText(char* destination, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
size_t FormatTextV(char* destination, size_t capacity, const char* format, va_list args);

// Bounded concatenation: appends as much of source as fits; never writes past capacity.
void AppendText(char* destination, size_t capacity, const char* source);
// Formats and appends in one step, bounded the same way.
void AppendFormat(char* destination, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace oddsmill
