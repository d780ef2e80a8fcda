// The Badugi simulation engine: its record and its one entry point. The trial kernel it
// runs is in kernel.h.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/badugi/evaluator.h"
#include "games/badugi/standards.h"
#include "sim/driver.h"
#include "sim/final_hands.h"
#include "sim/outcomes.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

constexpr int kBadugiMaxHands = 6;
constexpr int kBadugiMaxDead = kDeckSize;
constexpr int kBadugiMaxDraws = 3;
constexpr int kBadugiLaterDraws = kBadugiMaxDraws - 1; // the 2nd and the 3rd
constexpr int kBadugiMaxOpen = kBadugiMaxHands * kBadugiHandSize;
static_assert(kBadugiMaxHands <= kMaxSharers);

struct BadugiHand {
    CardSlot slots[kBadugiHandSize]; // typed cards first, in the order typed
    DrawStandard standard2; // applied before the 2nd draw
    DrawStandard standard3; // applied before the 3rd draw
    OutcomeCounts counts; // of every trial
    OutcomePercentages pct;
    // The trials again, by the size the hand finished with.
    uint64_t winsBadugi, lossesBadugi, tiesBadugi; // four cards
    uint64_t winsThree, lossesThree, tiesThree; // three cards
    uint64_t winsShort, lossesShort, tiesShort; // two or one card
    double badugiWinPct, badugiLosePct, badugiTiePct;
    double threeWinPct, threeLosePct, threeTiePct;
    double shortWinPct, shortLosePct, shortTiePct;
    FinalHandCounts finalHands; // by BadugiFinalRow, when countedFinalHands
};

struct BadugiSim {
    BadugiHand hands[kBadugiMaxHands];
    CardSlot dead[kBadugiMaxDead];
    int32_t handCount; // 2..6
    int32_t deadCount; // 0..52
    int32_t trials; // 5000..2,000,000,000
    int32_t draws; // 1..3
    EngineStatus status; // also the engine's return value
    uint8_t dupRank; // with DuplicateCard: the card found twice
    uint8_t dupSuit;
    uint64_t shuffledTrials; // trials in which the discards went back into an empty Deck
    bool countedFinalHands; // the run was asked for them (RunControl::finalHands)
    uint64_t exactDeals; // exact mode: the deals enumerated (or refused); 0 otherwise
};

// The trials a run's figures are taken of: the form's, or the deals of exact mode.
inline uint64_t TrialsRun(const BadugiSim& sim)
{
    return sim.exactDeals > 0 ? sim.exactDeals : uint64_t(uint32_t(sim.trials));
}

// The whole run: setup, the trials on the driver (run key drawn from `launchRng` once the
// setup succeeded), then the counters, the percentages and the closing trace. Returns the
// status (also in sim.status); nothing else is meaningful unless it is Ok. A Deck that is
// empty when a later draw needs a card takes back the trial's discards (see BadugiKernel);
// DeckRanOut only when even they cannot fill it. In exact mode (control.exact) one draw
// enumerates every deal instead (sim.exactDeals), drawing no number; more draws are refused
// with NoExactMode.
EngineStatus RunBadugiEngine(
    BadugiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

} // namespace oddsmill
