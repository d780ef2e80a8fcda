// The Badugi simulation engine: its record, the trial kernel and the run.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/badugi/evaluator.h"
#include "games/badugi/standards.h"
#include "sim/driver.h"

namespace oddsmill {

class Shell;
class Trace;

constexpr int kBadugiMaxHands = 6;
constexpr int kBadugiMaxDead = kDeckSize;
constexpr int kBadugiMaxDraws = 3;
constexpr int kBadugiLaterDraws = kBadugiMaxDraws - 1; // the 2nd and the 3rd
constexpr int kBadugiMaxOpen = kBadugiMaxHands * kBadugiHandSize;
constexpr int kBadugiTieSizes = kBadugiMaxHands; // tiesBySize[k]: k other hands share

// Engine statuses (kStatusCancelled comes from the trial driver).
constexpr int kBadugiOk = 0;
constexpr int kBadugiDuplicate = 1;
constexpr int kBadugiDeckOut = 2;

struct BadugiHand {
    CardSlot slots[kBadugiHandSize]; // typed cards first, in the order typed
    DrawStandard standard2; // applied before the 2nd draw
    DrawStandard standard3; // applied before the 3rd draw
    uint32_t wins; // trials this hand alone had the best value
    uint32_t losses; // trials another hand was better
    uint32_t tiesBySize[kBadugiTieSizes]; // [k]: best value shared with k other hands
    uint32_t tiesTotal;
    uint32_t winsBadugi, lossesBadugi, tiesBadugi; // finished with four cards
    uint32_t winsThree, lossesThree, tiesThree; // with three cards
    uint32_t winsShort, lossesShort, tiesShort; // with two or one card
    double ev; // equity, percent
    double winPct, losePct, tiePct;
    double badugiWinPct, badugiLosePct, badugiTiePct;
    double threeWinPct, threeLosePct, threeTiePct;
    double shortWinPct, shortLosePct, shortTiePct;
};

struct BadugiSim {
    BadugiHand hands[kBadugiMaxHands];
    CardSlot dead[kBadugiMaxDead];
    int32_t handCount; // 2..6
    int32_t deadCount; // 0..52
    int32_t trials; // 5000..2,000,000,000
    int32_t draws; // 1..3
    int32_t status; // kBadugiOk, kBadugiDuplicate, kBadugiDeckOut or kStatusCancelled
    uint8_t dupRank; // with kBadugiDuplicate: the card found twice
    uint8_t dupSuit;
};

// What every trial starts from, fixed at the end of the setup.
struct BadugiPlan {
    int handCount = 0;
    int laterDraws = 0; // draws - 1
    uint8_t start[kBadugiMaxHands][kBadugiHandSize] = {}; // typed card indexes; open: any
    int openCount = 0;
    // The slots to deal, in hand order then slot order, as hand * 4 + slot.
    uint8_t openPlace[kBadugiMaxOpen] = {};
    KeepLimits limits[kBadugiLaterDraws][kBadugiMaxHands] = {};
    // A hand typed with all four cards starts every trial with the same cards: its value,
    // and its KeepList when choosing it draws no number, are worked out once.
    bool startValueKnown[kBadugiMaxHands] = {};
    bool startKeepKnown[kBadugiMaxHands] = {};
    BadugiValue startValue[kBadugiMaxHands] = {};
    KeepList startKeep[kBadugiMaxHands] = {};
    // Such a hand that keeps its four cards under the draw's standard: it stands pat.
    bool startPat[kBadugiLaterDraws][kBadugiMaxHands] = {};
};

// Outcome classes of the tally, and the final-size classes.
enum BadugiOutcome : uint8_t { kOutcomeWin = 0, kOutcomeLose = 1, kOutcomeTie = 2 };
enum BadugiSizeClass : uint8_t { kSizeBadugi = 0, kSizeThree = 1, kSizeShort = 2 };
constexpr int kOutcomes = 3;
constexpr int kSizeClasses = 3;

struct BadugiCounters {
    uint64_t byOutcome[kOutcomes][kSizeClasses] = {};
    uint64_t tiesBySize[kBadugiTieSizes] = {};
};

// One worker of a run: the free cards of its Deck as a mask (a trial deals from the mask in
// the Deck's own order and restores it at the end, so a copy needs no re-pointing) and its
// counters. Every random number of a trial comes from the Rng given to RunBlock/RunTrial.
class BadugiKernel {
public:
    BadugiKernel(const BadugiPlan& plan, const Deck& preparedDeck);

    int RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count);
    void Merge(const BadugiKernel& other);

    // One trial: deal, later draws, showdown, tally. Returns kBadugiOk or kBadugiDeckOut
    // (the trial is then abandoned and counts nowhere).
    int RunTrial(Rng& rng);

    const BadugiCounters& Counters(int hand) const { return counters_[hand]; }
    // The cards a hand finished the last trial with (card indexes).
    const uint8_t* FinalCards(int hand) const;
    BadugiValue FinalValue(int hand) const { return values_[hand]; }

private:
    template <bool kPlain> int Trial(Rng& rng);

    BadugiPlan plan_;
    uint64_t startFree_; // the prepared Deck's free cards, bit i for card index i
    int32_t startRemaining_;
    bool roomy_; // no trial can run the Deck out
    uint32_t startHands_[kBadugiMaxHands]; // plan_.start packed as hands_ holds them

    uint32_t hands_[kBadugiMaxHands]; // every hand's cards, slot k in bits 8k..8k+7
    BadugiValue values_[kBadugiMaxHands];
    BadugiCounters counters_[kBadugiMaxHands];
    mutable uint8_t finalCards_[kBadugiMaxOpen]; // FinalCards' unpacked copy
};

// Setup of a run: builds the Deck, claims every typed and dead card in hand, slot and dead
// order (status kBadugiDuplicate with dupRank/dupSuit at the first card found twice), fills
// the slot texts, clears the counters and writes the opening trace. Returns the status.
int SetupBadugi(BadugiSim& sim, Deck& deck, BadugiPlan& plan, Trace& trace);

// The whole run: setup, the trials on the driver (run key drawn from `launchRng` once the
// setup succeeded), then the counters, the percentages and the closing trace. sim.status
// tells the outcome; nothing else is meaningful unless it is kBadugiOk.
void SimulateBadugi(BadugiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace);

// The same with the launch's generator, run control, thread option and trace.
void SimulateBadugi(BadugiSim& sim, Shell& shell);

} // namespace oddsmill
