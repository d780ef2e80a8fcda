// A form's Example run with START in a launch of its own, with or without the final hands,
// for the tests that compare the two runs.
#pragma once

#include <string>

#include "app/dialog.h"
#include "app/shell.h"
#include "resources/templates.h"

namespace oddsmill::test {

using FormProc = bool (*)(Shell&, Dialog&, const Message&);

struct ExampleRun {
    Shell shell;
    Dialog dialog;

    // The form of `templateId`, run by `proc`, Example then START (their button ids).
    ExampleRun(int templateId, FormProc proc, int example, int start, bool finalHands, int threads)
        : dialog(*FindTemplate(templateId))
    {
        shell.options.finalHands = finalHands;
        shell.options.threads = threads;
        shell.currentForm = &dialog;
        proc(shell, dialog, Message { MessageKind::Init, 0 });
        proc(shell, dialog, Message { MessageKind::Command, example });
        proc(shell, dialog, Message { MessageKind::Command, start });
    }
    std::string Plain() const { return Narrowed(shell.reports.plainReport); }
    std::string Forum() const { return Narrowed(shell.reports.forumReport); }

private:
    static std::string Narrowed(const char16_t* wide)
    {
        std::string text;
        for (; *wide != 0; ++wide)
            text.push_back(char(*wide));
        return text;
    }
};

} // namespace oddsmill::test
