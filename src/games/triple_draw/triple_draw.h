// Deuce-to-seven triple draw: the drawing standards, the engine's records, the form and its
// START command.
#pragma once

#include <cstdint>

#include "app/dialog.h"
#include "app/shell.h"
#include "cards/card.h"
#include "cards/text.h"
#include "sim/driver.h"

namespace oddsmill {

constexpr int kTripleDrawMaxHands = 6;
constexpr int kTripleDrawHandSize = 5;
constexpr int kTripleDrawLaterDraws = 2; // the 2nd and the 3rd draw
constexpr int kTripleDrawMaxDead = kDeckSize;
constexpr int kTripleDrawMaxTieSize = kTripleDrawMaxHands; // ties shared by 2 .. 6 hands
constexpr int kTripleDrawMinTrials = 5000;
constexpr int kTripleDrawMaxTrials = 2000000000;
constexpr int kTripleDrawMaxDraws = 3;

// Engine statuses (kStatusCancelled comes from the trial driver).
constexpr int kTripleDrawOk = 0;
constexpr int kTripleDrawDuplicate = 1;
constexpr int kTripleDrawDeckOut = 2;

// Ranks every hand keeps while drawing: 2, 3, 4, 5 and 7.
constexpr RankMask kWheelKeep = 0x002F;
// Ranks that may not be named as straights to break high: 2 to 7.
constexpr RankMask kLowStraightRanks = 0x003F;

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
    constexpr int kFirstCopyRow = 1083; // 1083 .. 1088, one per row
    constexpr int kFirstStandardBox = 1047;
    constexpr int kStandardBoxesPerRow = 6; // 2nd pat, keep, straights, 3rd pat, keep, straights

    // Box of row 0..5, draw 0 (the 2nd) or 1 (the 3rd), box 0 pat, 1 keep, 2 straights.
    constexpr int StandardBox(int row, int draw, int box)
    {
        return kFirstStandardBox + row * kStandardBoxesPerRow + draw * 3 + box;
    }
} // namespace triple_draw_ids

// How one hand plays one later draw. A hand of five typed cards always stands pat.
struct TripleDrawStandard {
    uint8_t alwaysPat; // 1: the hand never draws
    uint8_t patRank; // highest rank a five-card hand may hold and still stand pat
    RankMask keep; // typed keep ranks + 2, 3, 4, 5, 7 + the ranks of the typed cards
    RankMask straights; // tops (8 or higher) of the straights broken by throwing the top card
};

// The keep and straights sets exactly as the user typed them, per later draw, for the report.
struct TypedDrawSets {
    RankMask keep[kTripleDrawLaterDraws];
    RankMask straights[kTripleDrawLaterDraws];
};

// The standard of a hand whose five cards were all typed.
constexpr TripleDrawStandard kAlwaysPatStandard = { 1, 12, kAllRanks, 0 };

struct TripleDrawHand {
    CardSlot slots[kTripleDrawHandSize]; // typed cards first, then the open positions
    TripleDrawStandard standards[kTripleDrawLaterDraws];
    uint32_t wins; // trials won alone
    uint32_t losses; // trials another hand was lower
    uint32_t tiesShared[kTripleDrawMaxTieSize - 1]; // [k - 2]: best value shared by k hands
    uint32_t ties;
    double ev, win, lose, tie; // percentages of the trials
};

// Input and output of one engine run; belongs to one START command.
struct TripleDrawSim {
    TripleDrawHand hands[kTripleDrawMaxHands];
    CardSlot dead[kTripleDrawMaxDead];
    int32_t handCount; // 2..6
    int32_t deadCount; // 0..52
    int32_t trials; // 5000..2000000000
    int32_t draws; // 1..3: the first draw plus the later ones
    int32_t status; // 0, 1 duplicate card, 2 the Deck ran out, or kStatusCancelled
    uint8_t dupRank, dupSuit;
};

// Positions (bit i for the card at position i) a hand throws in a later draw, from its five
// current cards in slot order. Reads the RankTables: BuildRankTables() must have run.
uint8_t ChooseDiscards(
    const Card* const cards[kTripleDrawHandSize], const TripleDrawStandard& standard);

// Reads and checks the six standard boxes of form row `row` (0..5) for a hand of
// `typedCount` (< 5) typed cards, through the shell's input buffer. With two draws the 3rd
// draw's boxes are not read (its standard is never used). False on the first bad box.
bool ReadTripleDrawStandards(Shell& shell, int row, const CardSlot* typed, int typedCount,
    int draws, TripleDrawStandard standards[kTripleDrawLaterDraws], TypedDrawSets& typedSets);

// The message shown for every bad standard box: 1163 characters, no trailing newline.
extern const char kTripleDrawHelp[];
void ShowTripleDrawHelp(Shell& shell);

// The engine: claims the typed and dead cards, plays `sim.trials` trials with random
// numbers from the run key drawn from `launchRng`, and fills the counters and percentages,
// or sets sim.status (1 with dupRank/dupSuit, 2, or kStatusCancelled). Writes its trace.
// The run key is drawn only once the claims succeed, so a duplicate card consumes nothing
// of the launch's sequence. The slots' card references are cleared before it returns (the
// Deck they pointed into lives only for the call).
void SimulateTripleDraw(
    TripleDrawSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

// The form: procedure, START, Clear, Example and the "->" buttons (row 0..5).
bool TripleDrawFormProc(Shell& shell, Dialog& dialog, const Message& message);
void RunTripleDraw(Shell& shell);
void ClearTripleDrawForm(Shell& shell, Dialog& dialog);
void FillTripleDrawExample(Shell& shell, Dialog& dialog);
void CopyDrawStandardRow(Shell& shell, Dialog& dialog, int row);

} // namespace oddsmill
