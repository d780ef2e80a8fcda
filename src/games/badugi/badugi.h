// Badugi: the form (template 130), its filling commands and its START command.
#pragma once

#include "app/dialog.h"
#include "app/shell.h"
#include "games/badugi/engine.h"

namespace oddsmill {

// Control ids of the Badugi form; row i of the hands block is (kHand[i], kDraw2[i], kDraw3[i]).
namespace badugi_ids {
    constexpr int kHand[kBadugiMaxHands] = { 1001, 1002, 1003, 1004, 1005, 1006 };
    constexpr int kDraw2[kBadugiMaxHands] = { 1009, 1017, 1018, 1019, 1020, 1021 };
    constexpr int kDraw3[kBadugiMaxHands] = { 1015, 1022, 1023, 1024, 1025, 1026 };
    constexpr int kTrials = 1011;
    constexpr int kDraws = 1016;
    constexpr int kDead = 1008;
    constexpr int kOutput = 1007;
    constexpr int kStart = 1010;
    constexpr int kExample = 1013;
    constexpr int kClear = 1014;
    constexpr int kCopyPlain = 1012;
    constexpr int kCopyForum = 1044;
} // namespace badugi_ids

// The form's dialog procedure: the common form shape with the handlers below.
bool BadugiFormProc(Shell& shell, Dialog& dialog, const Message& message);

// Writes the three-hand, three-draw example into every field; the output pane is kept.
void FillBadugiExample(Shell& shell, Dialog& dialog);

// Draws back to "3", every card and standard box and the output pane emptied; the trial
// count and the report buffers are kept.
void ClearBadugiForm(Shell& shell, Dialog& dialog);

// START: reads and checks the open form, runs the engine and shows the report or the one
// error message. Fills shell.figures on success.
void RunBadugi(Shell& shell);

} // namespace oddsmill
