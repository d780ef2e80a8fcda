// The triple draw setup and a window on its trial kernel: the engine's inside, open to the
// tests that follow one trial card by card.
#pragma once

#include <cstdint>
#include <memory>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/triple_draw/engine.h"
#include "sim/outcomes.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

// Setup of a run: the opening trace, every typed and dead card claimed in hand, slot and
// dead order (DuplicateCard with dupRank/dupSuit at the first card found twice), the counts
// cleared. The slots point into `deck` afterwards (ForgetSlotCards before it goes).
EngineStatus SetupTripleDraw(TripleDrawSim& sim, Deck& deck, Trace& trace);

// One worker of a run, as the engine builds it from the Deck that SetupTripleDraw prepared,
// trial by trial. The kernel itself stays inside the engine's file, where the compiler sees
// all of its uses.
//
// When a later draw finds the Deck empty, the dealer's rule applies: the cards thrown
// earlier in the trial go back into the Deck and the deal goes on by DealCard's rule over
// all free cards. Not returned: the dead cards, every card in a hand (the hands after the
// drawing one have not thrown yet), and the drawing hand's own discards of this draw. Only
// a Deck that is still empty ends the run with DeckRanOut. A trial that never finds the
// Deck empty draws the same numbers as one without the rule.
class TripleDrawTrials {
public:
    TripleDrawTrials(const Deck& deck, const TripleDrawSim& sim);
    ~TripleDrawTrials();

    // One trial: deal, later draws, showdown, score. Ok or DeckRanOut (the trial then
    // counts nowhere).
    EngineStatus RunTrial(Rng& rng);

    OutcomeCounts Counts(int hand) const;
    // Trials in which the discards went back into the Deck (once per trial at most).
    uint64_t ShuffledTrials() const;
    // The card index a hand held at `position` at the end of the last trial.
    int FinalCard(int hand, int position) const;
    // The cards each time the last trial shuffled discards back, bit i for card index i,
    // in order (the first few; ShuffleCount counts them all).
    int ShuffleCount() const;
    uint64_t ShuffledBack(int i) const;

private:
    struct Kernel;
    std::unique_ptr<Kernel> kernel_;
};

} // namespace oddsmill
