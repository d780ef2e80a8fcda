// The stud high-low simulation engine: the record a run fills, and the engine that plays it
// out trial by trial and shares every pot between the high and the eight-or-better low.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "games/stud_hilo/hilo_score.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/stud_deal.h"
#include "sim/driver.h"
#include "sim/final_hands.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

static_assert(kHiLoMaxHands == kStudMaxHands);

struct StudHiLoHand {
    // In stud order: for a range hand its two hole cards, the door card, then fourth to
    // seventh street.
    CardSlot slots[kStudHandSlots];
    HiLoCounters counts; // meaningful only with status Ok
    HiLoPercentages pct; // written only with status Ok
    FinalHandCounts finalHands; // by HiLoFinalRow, when countedFinalHands
};

// Filled by the run (hands, dead cards, counts, trials, the range block); the engine writes
// the slots' cards and texts, the hands' counts and percentages, and the status.
struct StudHiLoSim {
    StudHiLoHand hands[kStudMaxHands];
    CardSlot dead[kStudMaxDead];
    int32_t handCount = 0; // 2 to 8
    int32_t deadCount = 0;
    int32_t trials = 0; // requested, 5000 to 2000000000
    uint8_t rangeHand = 0; // 1: hand 0 is a range hand
    RangeBlock range; // the range hand's combinations (CollectRangeCombos)
    EngineStatus status = EngineStatus::Ok; // also the engine's return value
    uint8_t dupRank = 0; // the card given twice, with DuplicateCard
    uint8_t dupSuit = 0;
    uint64_t trialsRun = 0; // trials, or perCombo * comboCount with a range hand
    uint64_t perCombo = 0; // trials per combination with a range hand
    uint64_t communityTrials = 0; // trials dealt a community card as the seventh card
    uint64_t exactDeals = 0; // exact mode: the deals enumerated (or refused); 0 otherwise
    bool countedFinalHands
        = false; // the run was asked for them (RunControl::finalHands), not exact
    // With a range hand: each hand's counts over the combinations of each range category.
    HiLoCounters categories[kCategoryCount][kStudMaxHands];
};

// Plays the record out: setup (claims, placeholders, trace), the trials on the trial driver
// with a run key drawn from launchRng once setup has succeeded, then the percentages and
// the results trace. Returns the status (also in sim.status). A Deck short of seventh-street
// cards deals a community card (StudDealer); DeckRanOut when it runs out before seventh
// street.
EngineStatus RunStudHiLoEngine(
    StudHiLoSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

} // namespace oddsmill
