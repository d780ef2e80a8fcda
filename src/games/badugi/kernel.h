// The Badugi trial kernel and the setup that plans it: the engine's inside, open to the
// tests that check the order of random numbers within one trial.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "games/badugi/engine.h"
#include "games/badugi/open_slots.h"
#include "sim/final_hands.h"

namespace oddsmill {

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
    uint64_t deadCards = 0; // bit i for each dead card's index: they never come back
    // Evaluate every hand, with no open-slot table: the reference the tables must match.
    bool evaluateEveryHand = false;
};

// Outcome classes of the size tally, and the final-size classes.
enum BadugiOutcome : uint8_t { kOutcomeWin = 0, kOutcomeLose = 1, kOutcomeTie = 2 };
enum BadugiSizeClass : uint8_t { kSizeBadugi = 0, kSizeThree = 1, kSizeShort = 2 };
constexpr int kOutcomes = 3;
constexpr int kSizeClasses = 3;

struct BadugiCounters {
    uint64_t byOutcome[kOutcomes][kSizeClasses] = {}; // trials by outcome and final size
    // The shared tally's ties by size, counted in the trial loop; its losses and wins are
    // the sums of byOutcome's, which the engine writes into the hand's counts at the end.
    OutcomeCounts shares;
};

// One worker of a run: the free cards of its Deck as a mask (a trial deals from the mask in
// the Deck's own order and restores it at the end, so a copy needs no re-pointing) and its
// counters. Every random number of a trial comes from the Rng given to RunBlock/RunTrial.
//
// When a later draw finds the Deck empty, the dealer's rule applies: the cards thrown
// earlier in the trial go back into the Deck and the deal goes on by DealCard's rule over
// all free cards. Not returned: the dead cards, every card in a hand (the hands after the
// drawing one have not thrown yet), and the drawing hand's own discards of this draw. Only
// a Deck that is still empty ends the run with DeckRanOut. A trial that never finds the
// Deck empty draws the same numbers as one without the rule.
//
// kFinalHands: also count each hand's final hand (BadugiFinalRow), for a run that asks for
// them; BadugiKernel, the plain instance, does nothing more than before.
template <bool kFinalHands> class BadugiTrialKernel {
public:
    BadugiTrialKernel(const BadugiPlan& plan, const Deck& preparedDeck);

    EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count);
    void Merge(const BadugiTrialKernel& other);

    // One trial: deal, later draws, showdown, tally. Returns Ok or DeckRanOut (the trial is
    // then abandoned and counts nowhere).
    EngineStatus RunTrial(Rng& rng);

    BadugiCounters Counters(int hand) const;
    const FinalHandCounts& FinalHands(int hand) const { return finalHands_[hand]; }
    // Trials in which the discards went back into the Deck (once per trial at most).
    uint64_t ShuffledTrials() const { return shuffledTrials_; }
    // The cards a hand finished the last trial with (card indexes).
    const uint8_t* FinalCards(int hand) const;
    BadugiValue FinalValue(int hand) const { return values_[hand]; }
    // The cards each time the last trial shuffled discards back, bit i for card index i,
    // in order (at most kShufflesKept are kept; ShuffleCount counts them all).
    static constexpr int kShufflesKept = 8;
    int ShuffleCount() const { return shuffleCount_; }
    uint64_t ShuffledBack(int i) const { return shuffledBack_[i]; }

private:
    template <bool kPlain> EngineStatus Trial(Rng& rng);
    // A block of plain trials (see RunBlock) with the hand count and the number of later
    // draws fixed at compile time.
    template <int kHands, int kLaterDraws> void PlainTrial(RngStream& rng);
    template <int kHands, int kLaterDraws> void PlainBlock(Rng& rng, uint64_t count);
    // Whether hand h, holding `hand`, has tables and still has every typed card in its own
    // slot: one test for both.
    bool TypedStay(int h, uint32_t hand) const
    {
        return ((hand ^ stayCards_[h]) & stayMask_[h]) == 0;
    }
    // Hand h's choice before later draw d: the positions it throws (count n), its value and
    // KeepList, and whether they stay good for the next draw.
    template <bool kPlain, class Gen>
    uint32_t Choose(int d, int h, uint32_t hand, bool& keepKnown, bool& valueKnown, KeepList& keep,
        BadugiValue& value, int& n, Gen& rng) const;
    // The showdown of the first `count` hands (the values not known yet worked out) and the
    // tally of its outcome.
    void Showdown(int count, const uint32_t* hands, const bool* valueKnown, BadugiValue* values);

    BadugiPlan plan_;
    uint64_t startFree_; // the prepared Deck's free cards, bit i for card index i
    int32_t startRemaining_;
    bool roomy_; // no trial can run the Deck out
    uint32_t startHands_[kBadugiMaxHands]; // plan_.start packed as hands_ holds them, open 0
    // The open-slot tables of the hands with one or two open slots, one per later draw (the
    // first also gives the showdown value), shared by the copies of a kernel (read only). A
    // hand looks its cards up while its typed cards are all still in their slots
    // (TypedStay). A hand without tables has null entries and never stays.
    std::shared_ptr<const std::vector<OpenSlotTable>> slotTables_;
    const OpenSlotEntry* slotEntries_[kBadugiLaterDraws][kBadugiMaxHands];
    // What TypedStay compares: startHands_ and the bytes of the typed slots for a hand with
    // tables; for one without, every byte 0xFF, which no card index equals.
    uint32_t stayCards_[kBadugiMaxHands];
    uint32_t stayMask_[kBadugiMaxHands];
    OpenSlotKeys slotKeys_[kBadugiMaxHands]; // the keys of a hand's tables (all draws alike)
    // Each hand's open slots in slot order, as ShiftList gives them.
    uint32_t openShifts_[kBadugiMaxHands];

    // The rare step of a draw that finds the Deck empty (see above): the cards that go back.
    uint64_t ShuffleDiscardsBack(uint64_t freeMask, const uint32_t drawStart[kBadugiMaxHands],
        const uint8_t* replacePlace, int replaceCount, int drawer);

    uint32_t hands_[kBadugiMaxHands]; // every hand's cards, slot k in bits 8k..8k+7
    BadugiValue values_[kBadugiMaxHands];
    // The final-hands instance tallies each hand's outcome by size as it goes; the plain one
    // bumps one counter a trial, by the set of hands holding the best value (bit h for hand
    // h) and that value's size field (bits 16..18), and one per hand by the size field of its
    // own value. Counters() works the outcomes out of them: the set's hands won or tied at
    // the best value's size, and every other trial of a hand's size was lost.
    BadugiCounters counters_[kBadugiMaxHands];
    static constexpr int kSizeFields = 8;
    uint64_t byBestSet_[1 << kBadugiMaxHands][kSizeFields] = {};
    uint64_t bySize_[kBadugiMaxHands][kSizeFields] = {};
    FinalHandCounts finalHands_[kBadugiMaxHands] = {}; // only with kFinalHands
    uint64_t shuffledTrials_ = 0;
    int shuffleCount_ = 0; // of the last trial
    uint64_t shuffledBack_[kShufflesKept] = {};
    mutable uint8_t finalCards_[kBadugiMaxOpen]; // FinalCards' unpacked copy
};

using BadugiKernel = BadugiTrialKernel<false>;
using BadugiFinalHandsKernel = BadugiTrialKernel<true>;

// Setup of a run: claims every typed and dead card in hand, slot and dead order (ClaimSlots:
// DuplicateCard with dupRank/dupSuit at the first card found twice), fills the slot texts,
// clears the counters and writes the opening trace; then plans the trials. Returns the
// status. The slots point into `deck` afterwards (ForgetSlotCards before it goes).
EngineStatus SetupBadugi(BadugiSim& sim, Deck& deck, BadugiPlan& plan, Trace& trace);

} // namespace oddsmill
