// The seven card stud high engine and its record.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/stud_range/category_outcomes.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/stud_deal.h"
#include "sim/driver.h"
#include "sim/final_hands.h"
#include "sim/outcomes.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

static_assert(kStudMaxHands <= kMaxSharers);

// One hand: its cards in stud order (a range hand: two hole cards, door, fourth to seventh
// street) and, after a run, its counts and percentages of the trials run.
struct StudHand {
    CardSlot slots[kStudHandSlots];
    OutcomeCounts counts;
    OutcomePercentages pct;
    FinalHandCounts finalHands; // by StudHiFinalRowOf, when countedFinalHands
};

// Filled by the run (hands, dead cards, counts, trials, range hand and its combinations);
// the engine writes the slots' texts, the hands' results and status.
struct StudHiSim {
    StudHand hands[kStudMaxHands];
    CardSlot dead[kStudMaxDead];
    int32_t handCount;
    int32_t deadCount;
    int32_t trials; // requested
    uint8_t rangeHand; // 1: hand 0 is a range hand over range.combos
    RangeBlock range;
    EngineStatus status; // also the engine's return value
    uint8_t dupRank, dupSuit; // the card typed twice, with DuplicateCard
    uint64_t trialsRun; // trials the percentages are taken of (exact mode: the deals)
    uint64_t exactDeals; // exact mode: the deals enumerated (or refused); 0 otherwise
    uint64_t perCombo; // trials per combination with a range hand
    uint64_t communityTrials; // trials dealt a community card as the seventh card
    CategoryOutcomes categories; // with a range hand: the counts by its combinations' category
    bool countedFinalHands; // the run was asked for them (RunControl::finalHands), not exact
};

// The engine: setup (claims and trace), the trials on the trial driver, results. The run
// key is drawn from launchRng only once setup has succeeded. Returns the status (also in
// sim.status); with Ok, every used hand's counts and percentages are written. A Deck short
// of seventh-street cards deals a community card (StudDealer); DeckRanOut when it runs out
// before seventh street.
EngineStatus RunStudHiEngine(
    StudHiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

} // namespace oddsmill
