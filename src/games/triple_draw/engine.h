// The deuce-to-seven triple draw engine: its records, the discard choice it plays by, and
// its one entry point.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "cards/text.h"
#include "sim/driver.h"
#include "sim/final_hands.h"
#include "sim/outcomes.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

constexpr int kTripleDrawMaxHands = 6;
constexpr int kTripleDrawHandSize = 5;
constexpr int kTripleDrawLaterDraws = 2; // the 2nd and the 3rd draw
constexpr int kTripleDrawMaxDead = kDeckSize;
static_assert(kTripleDrawMaxHands <= kMaxSharers);
constexpr int kTripleDrawMaxDraws = 3;

// Ranks every hand keeps while drawing: 2, 3, 4, 5 and 7.
constexpr RankMask kWheelKeep = 0x002F;
// Ranks that may not be named as straights to break high: 2 to 7.
constexpr RankMask kLowStraightRanks = 0x003F;

// How one hand plays one later draw. A hand of five typed cards always stands pat.
struct TripleDrawStandard {
    uint8_t alwaysPat; // 1: the hand never draws
    uint8_t patRank; // highest rank a five-card hand may hold and still stand pat
    RankMask keep; // typed keep ranks + 2, 3, 4, 5, 7 + the ranks of the typed cards
    RankMask straights; // tops (8 or higher) of the straights broken by throwing the top card
};

// The standard of a hand whose five cards were all typed.
constexpr TripleDrawStandard kAlwaysPatStandard = { 1, 12, kAllRanks, 0 };

struct TripleDrawHand {
    CardSlot slots[kTripleDrawHandSize]; // typed cards first, then the open positions
    TripleDrawStandard standards[kTripleDrawLaterDraws];
    OutcomeCounts counts; // of the trials
    OutcomePercentages pct;
    FinalHandCounts finalHands; // by TripleDrawFinalRow, when countedFinalHands
};

// Input and output of one engine run; belongs to one START command.
struct TripleDrawSim {
    TripleDrawHand hands[kTripleDrawMaxHands];
    CardSlot dead[kTripleDrawMaxDead];
    int32_t handCount; // 2..6
    int32_t deadCount; // 0..52
    int32_t trials; // 5000..2000000000
    int32_t draws; // 1..3: the first draw plus the later ones
    EngineStatus status; // also the engine's return value
    uint8_t dupRank, dupSuit;
    uint64_t shuffledTrials; // trials in which the discards went back into an empty Deck
    bool countedFinalHands; // the run was asked for them (RunControl::finalHands)
    uint64_t exactDeals; // exact mode: the deals enumerated (or refused); 0 otherwise
};

// The trials a run's figures are taken of: the form's, or the deals of exact mode.
inline uint64_t TrialsRun(const TripleDrawSim& sim)
{
    return sim.exactDeals > 0 ? sim.exactDeals : uint64_t(uint32_t(sim.trials));
}

// Positions (bit i for the card at position i) a hand throws in a later draw, from its five
// current cards in slot order. Reads the RankTables: BuildRankTables() must have run.
uint8_t ChooseDiscards(
    const Card* const cards[kTripleDrawHandSize], const TripleDrawStandard& standard);

// The engine: claims the typed and dead cards, plays `sim.trials` trials with random
// numbers from the run key drawn from `launchRng`, and fills the counts and percentages.
// A Deck that is empty when a later draw needs a card takes back the trial's discards (see
// TripleDrawKernel); DeckRanOut only when even they cannot fill it.
// The run key is drawn only once the claims succeed, so a duplicate card consumes nothing
// of the launch's sequence. In exact mode (control.exact) one draw enumerates every deal
// instead (sim.exactDeals), drawing no number; more draws are refused with NoExactMode. Returns the
// status (also in sim.status; DuplicateCard with dupRank/dupSuit). Writes its trace. The slots'
// card references are cleared before it returns (the Deck they pointed into lives only for the
// call).
EngineStatus RunTripleDrawEngine(
    TripleDrawSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

} // namespace oddsmill
