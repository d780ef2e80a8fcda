// The Badugi form opened in a launch of its own, as the front ends open it, for the tests
// that run it end to end.
#pragma once

#include <string>

#include "app/dialog.h"
#include "app/shell.h"
#include "games/badugi/badugi.h"
#include "resources/templates.h"

namespace oddsmill::test {

inline std::string Narrow(const char16_t* wide)
{
    std::string text;
    for (; *wide != 0; ++wide)
        text.push_back(char(*wide));
    return text;
}

// One launch with the Badugi form open.
struct Form {
    Shell shell;
    Dialog dialog { *FindTemplate(kBadugiTemplate) };

    Form()
    {
        shell.options.threads = 2;
        shell.currentForm = &dialog;
        BadugiFormProc(shell, dialog, Message { MessageKind::Init, 0 });
    }
    bool Press(int id)
    {
        return BadugiFormProc(shell, dialog, Message { MessageKind::Command, id });
    }
    void Set(int id, const std::string& text) { dialog.SetText(id, std::string_view(text)); }
    std::string Field(int id) const { return Narrow(dialog.Text(id).c_str()); }
    std::string Plain() const { return Narrow(shell.reports.plainReport); }
    std::string Forum() const { return Narrow(shell.reports.forumReport); }
};

} // namespace oddsmill::test
