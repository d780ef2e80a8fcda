// Deuce-to-seven triple draw: the form, its standard boxes and its START command.
#pragma once

#include <cstdint>

#include "app/dialog.h"
#include "app/shell.h"
#include "games/triple_draw/engine.h"

namespace oddsmill {

// Control ids of the triple draw form (template 134).
namespace triple_draw_ids {
    constexpr int kHand[kTripleDrawMaxHands] = { 1001, 1002, 1003, 1004, 1005, 1006 };
    constexpr int kTrials = 1011;
    constexpr int kDraws = 1016;
    constexpr int kDead = 1008;
    constexpr int kStart = 1044;
    constexpr int kClear = 1045;
    constexpr int kExample = 1046;
    constexpr int kOutput = 1043;
    constexpr int kCopyPlain = 1012;
    constexpr int kCopyForum = 1089;
    constexpr int kFirstCopyRow = 1083; // 1083 .. 1088, one per row
    constexpr int kFirstStandardBox = 1047;
    constexpr int kStandardBoxesPerRow = 6; // 2nd pat, keep, straights, 3rd pat, keep, straights

    // Box of row 0..5, draw 0 (the 2nd) or 1 (the 3rd), box 0 pat, 1 keep, 2 straights.
    constexpr int StandardBox(int row, int draw, int box)
    {
        return kFirstStandardBox + row * kStandardBoxesPerRow + draw * 3 + box;
    }
} // namespace triple_draw_ids

// The keep and straights sets exactly as the user typed them, per later draw, for the report.
struct TypedDrawSets {
    RankMask keep[kTripleDrawLaterDraws];
    RankMask straights[kTripleDrawLaterDraws];
};

// Reads and checks the six standard boxes of form row `row` (0..5) for a hand of
// `typedCount` (< 5) typed cards, through the shell's input buffer. With two draws the 3rd
// draw's boxes are not read (its standard is never used). False on the first bad box, whose
// id then goes to *failedBox when it is given.
bool ReadTripleDrawStandards(Shell& shell, int row, const CardSlot* typed, int typedCount,
    int draws, TripleDrawStandard standards[kTripleDrawLaterDraws], TypedDrawSets& typedSets,
    int* failedBox = nullptr);

// The message shown for every bad standard box: 1163 characters, no trailing newline.
extern const char kTripleDrawHelp[];
// Shows it with a line after its first naming the box that failed ("hand 3, 2nd draw: pat").
void ShowTripleDrawHelp(Shell& shell, int box);

// The form: procedure, START, Clear, Example and the "->" buttons (row 0..5).
bool TripleDrawFormProc(Shell& shell, Dialog& dialog, const Message& message);
void RunTripleDraw(Shell& shell);
void ClearTripleDrawForm(Shell& shell, Dialog& dialog);
void FillTripleDrawExample(Shell& shell, Dialog& dialog);
void CopyDrawStandardRow(Shell& shell, Dialog& dialog, int row);

} // namespace oddsmill
