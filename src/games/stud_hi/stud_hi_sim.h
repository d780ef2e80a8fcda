// The seven card stud high engine and its record.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/stud_deal.h"
#include "sim/driver.h"

namespace oddsmill {

class Shell;
class Trace;

constexpr int kStudTieSizes = 8; // index: the number of other hands sharing the best value

// One hand: its cards in stud order (a range hand: two hole cards, door, fourth to seventh
// street) and, after a run, its counts and percentages of the trials run.
struct StudHand {
    CardSlot slots[kStudHandSlots];
    uint32_t wins; // trials won alone
    uint32_t losses; // trials in which another hand was better
    uint32_t tiesBySize[kStudTieSizes]; // shared best values by number of others sharing
    uint32_t tiesTotal;
    double ev; // equity in percent
    double winPct, losePct, tiePct;
};

// Filled by the run (hands, dead cards, counts, trials, range hand and its combinations);
// the engine writes the slots' cards and texts, the hands' results and status.
struct StudHiSim {
    StudHand hands[kStudMaxHands];
    CardSlot dead[kStudMaxDead];
    int32_t handCount;
    int32_t deadCount;
    int32_t trials; // requested
    uint8_t rangeHand; // 1: hand 0 is a range hand over range.combos
    RangeBlock range;
    int32_t status; // kStudOk, kStudDuplicate, kStudDeckRanOut, kStudEmptyRange, or
                    // kStatusCancelled
    uint8_t dupRank, dupSuit; // the card typed twice, with kStudDuplicate
    uint64_t trialsRun; // trials the percentages are taken of
    uint64_t perCombo; // trials per combination with a range hand
};

// Runs the simulation: setup (claims and trace), the trials on the trial driver, results.
// The run key is drawn from launchRng only once setup has succeeded. Writes status and,
// with kStudOk, every used hand's counters and percentages.
void SimulateStudHi(StudHiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

// The same within a launch: its random sequence, run options and trace.
void SimulateStudHi(StudHiSim& sim, Shell& shell);

} // namespace oddsmill
