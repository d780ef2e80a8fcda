// The report buffers, the output pane, the clipboard copy and the bounded text routines.
#include "app/report.h"

#include <cstdio>
#include <cstring>

#include "app/shell.h"
#include "app/text_utf.h"

namespace oddsmill {

void ShowReport(Shell& shell, const char* plain, const char* forum)
{
    ReportBuffers& reports = shell.reports;
    shell.messageField = 0;
    // Reports are plain ASCII; a message that quotes typed text carries it as UTF-8.
    WidenNarrow(plain, reports.plainReport, kReportCapacity);
    if (shell.currentForm != nullptr)
        shell.currentForm->SetText(shell.outputControl, std::u16string_view(reports.plainReport));
    WidenNarrow(forum != nullptr ? forum : plain, reports.forumReport, kReportCapacity);
    // Only a finished report comes with its forum version; anything else (an error or a
    // help text) means the last run's figures no longer stand.
    if (forum == nullptr)
        shell.figures = RunFigures {};
}

void CopyReport(Shell& shell, ReportKind which)
{
    if (shell.clipboard == nullptr)
        return;
    const char16_t* text
        = which == ReportKind::Forum ? shell.reports.forumReport : shell.reports.plainReport;
    // A sink that refuses leaves its old content; there is nothing else to undo.
    shell.clipboard->SetText(std::u16string_view(text));
}

size_t FormatTextV(char* destination, size_t capacity, const char* format, va_list args)
{
    if (destination == nullptr || capacity == 0)
        return 0;
    const int wanted = std::vsnprintf(destination, capacity, format, args);
    if (wanted < 0) {
        destination[0] = '\0';
        return 0;
    }
    return size_t(wanted) < capacity ? size_t(wanted) : capacity - 1;
}

size_t FormatText(char* destination, size_t capacity, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t length = FormatTextV(destination, capacity, format, args);
    va_end(args);
    return length;
}

void AppendText(char* destination, size_t capacity, const char* source)
{
    if (destination == nullptr || capacity == 0)
        return;
    const size_t length = strnlen(destination, capacity);
    if (length == capacity) {
        // Not terminated within its capacity: end it there rather than run past it.
        destination[capacity - 1] = '\0';
        return;
    }
    if (source == nullptr)
        return;
    const size_t room = capacity - 1 - length;
    const size_t count = strnlen(source, room);
    std::memmove(destination + length, source, count);
    destination[length + count] = '\0';
}

void AppendFormat(char* destination, size_t capacity, const char* format, ...)
{
    if (destination == nullptr || capacity == 0)
        return;
    const size_t length = strnlen(destination, capacity);
    if (length == capacity) {
        destination[capacity - 1] = '\0';
        return;
    }
    va_list args;
    va_start(args, format);
    FormatTextV(destination + length, capacity - length, format, args);
    va_end(args);
}

} // namespace oddsmill
