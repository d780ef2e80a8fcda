// The razz engine and its record: seven card stud dealt as for stud high, every hand valued
// as its best ace-to-five low, the lowest value taking the trial or sharing it.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/stud_range/category_outcomes.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/stud_deal.h"
#include "sim/driver.h"
#include "sim/outcomes.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

static_assert(kStudMaxHands <= kMaxSharers);

// One hand: its cards in stud order (a range hand: two hole cards, door, fourth to seventh
// street) and, after a run, its counts and percentages of the trials run.
struct RazzHand {
    CardSlot slots[kStudHandSlots];
    OutcomeCounts counts; // meaningful only with status Ok
    OutcomePercentages pct; // written only with status Ok
};

// Filled by the run (hands, dead cards, counts, trials, the range hand and its
// combinations); the engine writes the slots' texts, the hands' results and the status.
struct RazzSim {
    RazzHand hands[kStudMaxHands];
    CardSlot dead[kStudMaxDead];
    int32_t handCount = 0; // 2 to 8
    int32_t deadCount = 0;
    int32_t trials = 0; // requested, 5000 to 2000000000
    uint8_t rangeHand = 0; // 1: hand 0 is a range hand over range.combos
    RangeBlock range; // the range hand's combinations (CollectRangeCombos)
    EngineStatus status = EngineStatus::Ok; // also the engine's return value
    uint8_t dupRank = 0; // the card typed twice, with DuplicateCard
    uint8_t dupSuit = 0;
    uint64_t trialsRun = 0; // trials, or perCombo * comboCount with a range hand
    uint64_t perCombo = 0; // trials per combination with a range hand
    uint64_t communityTrials = 0; // trials dealt a community card as the seventh card
    CategoryOutcomes categories; // with a range hand: the counts by its combinations' category
};

// The engine: setup (the razz tables, claims and trace), the trials on the trial driver with
// a run key drawn from launchRng only once setup has succeeded, then the percentages and the
// results trace. Returns the status (also in sim.status); with Ok, every used hand's counts
// and percentages are written. A Deck short of seventh-street cards deals a community card
// (StudDealer); DeckRanOut when it runs out before seventh street.
EngineStatus RunRazzEngine(RazzSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

} // namespace oddsmill
