// The triple draw trial kernel and the setup before it: the engine's inside, open to the
// tests that follow one trial card by card.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "eval/hand_value.h"
#include "games/triple_draw/engine.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

// Setup of a run: the opening trace, every typed and dead card claimed in hand, slot and
// dead order (DuplicateCard with dupRank/dupSuit at the first card found twice), the counts
// cleared. The slots point into `deck` afterwards (ForgetSlotCards before it goes).
EngineStatus SetupTripleDraw(TripleDrawSim& sim, Deck& deck, Trace& trace);

// Worker state of one run. It holds no Card references, only card indexes, ranks and the
// Deck's free set after the claims, so a copy (a worker) needs no re-pointing.
//
// When a later draw finds the Deck empty, the dealer's rule applies: the cards thrown
// earlier in the trial go back into the Deck and the deal goes on by DealCard's rule over
// all free cards. Not returned: the dead cards, every card in a hand (the hands after the
// drawing one have not thrown yet), and the drawing hand's own discards of this draw. Only
// a Deck that is still empty ends the run with DeckRanOut. A trial that never finds the
// Deck empty draws the same numbers as one without the rule.
class TripleDrawKernel {
public:
    // `deck` holds the claims of SetupTripleDraw on `sim`.
    TripleDrawKernel(const Deck& deck, const TripleDrawSim& sim);

    EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count);
    void Merge(const TripleDrawKernel& other);

    // One trial: deal, later draws, showdown, score. Ok or DeckRanOut (the trial then
    // counts nowhere).
    EngineStatus RunTrial(Rng& rng);

    const OutcomeCounts& Counts(int hand) const { return outcomes_[hand]; }
    // Trials in which the discards went back into the Deck (once per trial at most).
    uint64_t ShuffledTrials() const { return shuffledTrials_; }
    // The card index a hand held at `position` at the end of the last trial.
    int FinalCard(int hand, int position) const;
    // The cards each time the last trial shuffled discards back, bit i for card index i,
    // in order (at most kShufflesKept are kept; ShuffleCount counts them all).
    static constexpr int kShufflesKept = 8;
    int ShuffleCount() const { return shuffleCount_; }
    uint64_t ShuffledBack(int i) const { return shuffledBack_[i]; }

private:
    static constexpr int kMaxOpenSlots = kTripleDrawMaxHands * kTripleDrawHandSize;

    // Five cards of a hand: their ranks, and their bits in four 16-bit suit masks packed
    // into one word (suit * 16 + rank).
    struct HandCards {
        uint8_t rank[kTripleDrawHandSize];
        uint8_t bit[kTripleDrawHandSize];
        void Set(int position, int cardIndex);
        int CardAt(int position) const; // the card index
    };

    // The free cards during one trial. Dealing follows DealCard exactly (r = one random
    // value mod the cards left, then the r-th free card in index order), but on a copy
    // held in registers: the trial starts from the Deck's free set, and dropping the copy
    // at its end returns every card the trial dealt, thrown ones included.
    struct TrialDeck {
        uint64_t freeMask;
        uint32_t remaining;
        int Deal(Rng& rng);
    };

    // kRoomy: the Deck holds enough cards for every throw of every draw, so it cannot run
    // out and the trial keeps nothing for a shuffle.
    template <bool kRoomy> EngineStatus Trial(Rng& rng);
    EngineStatus DealOpenSlots(Rng& rng, TrialDeck& deck);
    template <bool kRoomy> EngineStatus PlayLaterDraw(Rng& rng, TrialDeck& deck, int draw);
    void Score();
    static HandValue Evaluate(const HandCards& cards);
    // The rare step of a draw that finds the Deck empty (see above): the free cards after
    // the discards went back. `before` is the drawing hand as the draw began, `thrown` the
    // positions it throws.
    uint64_t ShuffleDiscardsBack(uint64_t freeMask, const HandCards& before, uint32_t thrown);

    uint64_t freeMask_; // the Deck after the typed and dead cards were claimed
    uint32_t remaining_;
    uint64_t deadCards_ = 0; // bit i for each dead card's index: they never come back
    bool roomy_ = false;
    int handCount_ = 0;
    int laterDraws_ = 0;
    int openCount_ = 0;
    uint8_t openHand_[kMaxOpenSlots] = {};
    uint8_t openPos_[kMaxOpenSlots] = {};
    TripleDrawStandard standards_[kTripleDrawMaxHands][kTripleDrawLaterDraws] = {};
    bool drawing_[kTripleDrawMaxHands] = {}; // some later draw may throw cards
    bool fixed_[kTripleDrawMaxHands] = {}; // no card is ever dealt to it
    HandValue fixedValue_[kTripleDrawMaxHands] = {};
    HandCards slots_[kTripleDrawMaxHands] = {}; // the first draw's cards
    HandCards current_[kTripleDrawMaxHands] = {}; // after the later draws
    OutcomeCounts outcomes_[kTripleDrawMaxHands];
    uint64_t shuffledTrials_ = 0;
    int shuffleCount_ = 0; // of the last trial
    uint64_t shuffledBack_[kShufflesKept] = {};
};

} // namespace oddsmill
