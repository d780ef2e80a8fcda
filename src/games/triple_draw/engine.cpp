// The triple draw engine: setup (claims and trace), a trial kernel run by the trial driver,
// then the percentages and the results trace.
#include <cstring>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/triple_draw.h"

namespace oddsmill {

namespace {

    constexpr int kMaxOpenSlots = kTripleDrawMaxHands * kTripleDrawHandSize;
    // Every card a trial deals: the open slots plus two later draws of at most five each.
    constexpr int kMaxDealtPerTrial = kMaxOpenSlots * (1 + kTripleDrawLaterDraws);
    constexpr HandValue kAboveEveryValue = MakeHandValue(10, 0, 0, 0);
    constexpr double kTieShare[kTripleDrawMaxTieSize - 1]
        = { 50, 33.333333333333336, 25, 20, 16.666666666666668 };

    // Worker state of one run. Cards are held as Deck indexes, so a copy (a worker) needs no
    // re-pointing.
    class TripleDrawKernel {
    public:
        TripleDrawKernel(const Deck& deck, const TripleDrawSim& sim)
            : deck_(deck)
        {
            handCount_ = sim.handCount;
            laterDraws_ = sim.draws - 1;
            for (int h = 0; h < handCount_; ++h) {
                const TripleDrawHand& hand = sim.hands[h];
                for (int d = 0; d < kTripleDrawLaterDraws; ++d)
                    standards_[h][d] = hand.standards[d];
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    const CardSlot& slot = hand.slots[p];
                    if (slot.known) {
                        slots_[h][p] = uint8_t(CardIndex(slot.rank, slot.suit));
                    } else {
                        openHand_[openCount_] = uint8_t(h);
                        openPos_[openCount_] = uint8_t(p);
                        ++openCount_;
                    }
                }
            }
        }

        int RunBlock(Rng& rng, uint64_t /*firstTrial*/, uint64_t count)
        {
            for (uint64_t t = 0; t < count; ++t) {
                const int status = RunTrial(rng);
                if (status != kTripleDrawOk)
                    return status;
            }
            return kTripleDrawOk;
        }

        void Merge(const TripleDrawKernel& other)
        {
            for (int h = 0; h < handCount_; ++h) {
                wins_[h] += other.wins_[h];
                losses_[h] += other.losses_[h];
                for (int k = 0; k < kTripleDrawMaxTieSize - 1; ++k)
                    tiesShared_[h][k] += other.tiesShared_[h][k];
            }
        }

        void StoreCounters(TripleDrawSim& sim) const
        {
            for (int h = 0; h < handCount_; ++h) {
                TripleDrawHand& hand = sim.hands[h];
                hand.wins = uint32_t(wins_[h]);
                hand.losses = uint32_t(losses_[h]);
                uint64_t ties = 0;
                for (int k = 0; k < kTripleDrawMaxTieSize - 1; ++k) {
                    hand.tiesShared[k] = uint32_t(tiesShared_[h][k]);
                    ties += tiesShared_[h][k];
                }
                hand.ties = uint32_t(ties);
            }
        }

    private:
        // One trial: deal, draw, showdown, score, return every card dealt. 0 or status 2.
        int RunTrial(Rng& rng)
        {
            int status = DealOpenSlots(rng);
            for (int d = 0; d < laterDraws_ && status == kTripleDrawOk; ++d)
                status = PlayLaterDraw(rng, d);
            if (status == kTripleDrawOk)
                Score();
            for (int i = 0; i < dealtCount_; ++i)
                ReturnCard(deck_, &deck_.cards[dealtList_[i]]);
            dealtCount_ = 0;
            return status;
        }

        // Step 1: the first draw fills the open slots in hand and slot order. The current cards
        // start as the slot cards; thrown cards are simply overwritten and stay out of the Deck.
        int DealOpenSlots(Rng& rng)
        {
            for (int i = 0; i < openCount_; ++i) {
                const int index = Deal(rng);
                if (index < 0)
                    return kTripleDrawDeckOut;
                slots_[openHand_[i]][openPos_[i]] = uint8_t(index);
            }
            std::memcpy(current_, slots_, sizeof current_);
            return kTripleDrawOk;
        }

        // Step 2: every hand chooses its discards before any replacement is dealt, so one
        // hand's replacements never depend on another's choice in the same draw.
        int PlayLaterDraw(Rng& rng, int draw)
        {
            uint8_t refillHand[kMaxOpenSlots];
            uint8_t refillPos[kMaxOpenSlots];
            int refillCount = 0;
            for (int h = 0; h < handCount_; ++h) {
                const Card* cards[kTripleDrawHandSize];
                for (int p = 0; p < kTripleDrawHandSize; ++p)
                    cards[p] = &deck_.cards[current_[h][p]];
                const uint8_t thrown = ChooseDiscards(cards, standards_[h][draw]);
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    if (thrown & (1u << p)) {
                        refillHand[refillCount] = uint8_t(h);
                        refillPos[refillCount] = uint8_t(p);
                        ++refillCount;
                    }
                }
            }
            for (int i = 0; i < refillCount; ++i) {
                const int index = Deal(rng);
                if (index < 0)
                    return kTripleDrawDeckOut;
                current_[refillHand[i]][refillPos[i]] = uint8_t(index);
            }
            return kTripleDrawOk;
        }

        // Steps 3 and 4: the lowest deuce-to-seven value wins; k hands on it share the trial.
        void Score()
        {
            HandValue values[kTripleDrawMaxHands];
            HandValue best = kAboveEveryValue;
            for (int h = 0; h < handCount_; ++h) {
                SuitMasks masks = {};
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    const Card& card = deck_.cards[current_[h][p]];
                    masks.suits[card.suit] = uint16_t(masks.suits[card.suit] | (1u << card.rank));
                }
                values[h] = EvaluateDeuceToSevenMasks(masks);
                if (LowBeats(values[h], best))
                    best = values[h];
            }
            int sharing = 0;
            for (int h = 0; h < handCount_; ++h)
                sharing += values[h] == best;
            for (int h = 0; h < handCount_; ++h) {
                if (values[h] != best)
                    ++losses_[h];
                else if (sharing == 1)
                    ++wins_[h];
                else
                    ++tiesShared_[h][sharing - 2];
            }
        }

        int Deal(Rng& rng)
        {
            Card* card = DealCard(deck_, rng);
            if (card == nullptr)
                return -1;
            const int index = CardIndex(deck_, card);
            dealtList_[dealtCount_++] = uint8_t(index);
            return index;
        }

        Deck deck_;
        int handCount_ = 0;
        int laterDraws_ = 0;
        int openCount_ = 0;
        uint8_t openHand_[kMaxOpenSlots] = {};
        uint8_t openPos_[kMaxOpenSlots] = {};
        TripleDrawStandard standards_[kTripleDrawMaxHands][kTripleDrawLaterDraws] = {};
        uint8_t slots_[kTripleDrawMaxHands][kTripleDrawHandSize] = {}; // slot card indexes
        uint8_t current_[kTripleDrawMaxHands][kTripleDrawHandSize] = {}; // after the draws
        uint8_t dealtList_[kMaxDealtPerTrial] = {};
        int dealtCount_ = 0;
        uint64_t wins_[kTripleDrawMaxHands] = {};
        uint64_t losses_[kTripleDrawMaxHands] = {};
        uint64_t tiesShared_[kTripleDrawMaxHands][kTripleDrawMaxTieSize - 1] = {};
    };

    bool PrepareHands(TripleDrawSim& sim, Deck& deck, Trace& trace)
    {
        for (int h = 0; h < sim.handCount; ++h) {
            TripleDrawHand& hand = sim.hands[h];
            for (CardSlot& slot : hand.slots) {
                if (!PrepareSlot(deck, slot)) {
                    sim.status = kTripleDrawDuplicate;
                    sim.dupRank = slot.rank;
                    sim.dupSuit = slot.suit;
                    return false;
                }
            }
            hand.wins = hand.losses = hand.ties = 0;
            for (uint32_t& tied : hand.tiesShared)
                tied = 0;
            hand.ev = hand.win = hand.lose = hand.tie = 0;
            trace.Print("Hand %d: %s %s %s %s %s\n", h, hand.slots[0].shortText,
                hand.slots[1].shortText, hand.slots[2].shortText, hand.slots[3].shortText,
                hand.slots[4].shortText);
        }
        for (int i = 0; i < sim.deadCount; ++i) {
            CardSlot& slot = sim.dead[i];
            if (!PrepareSlot(deck, slot)) {
                sim.status = kTripleDrawDuplicate;
                sim.dupRank = slot.rank;
                sim.dupSuit = slot.suit;
                return false;
            }
        }
        trace.Print("\nDead cards: ");
        if (sim.deadCount == 0)
            trace.Print("none\n");
        for (int i = 0; i < sim.deadCount; ++i)
            trace.Print("%s ", sim.dead[i].shortText);
        if (sim.deadCount != 0)
            trace.Print("\n");
        return true;
    }

    void ComputePercentages(TripleDrawSim& sim)
    {
        const double trials = double(uint32_t(sim.trials));
        for (int h = 0; h < sim.handCount; ++h) {
            TripleDrawHand& hand = sim.hands[h];
            hand.win = double(hand.wins) * 100 / trials;
            hand.lose = double(hand.losses) * 100 / trials;
            hand.tie = double(hand.ties) * 100 / trials;
            hand.ev = hand.win;
            for (int k = 0; k < kTripleDrawMaxTieSize - 1; ++k)
                hand.ev += double(hand.tiesShared[k]) * kTieShare[k] / trials;
        }
    }

    // The slots point into the engine's Deck, which ends with the call: leave none dangling.
    void ForgetCards(TripleDrawSim& sim)
    {
        for (int h = 0; h < sim.handCount; ++h) {
            for (CardSlot& slot : sim.hands[h].slots)
                slot.card = nullptr;
        }
        for (int i = 0; i < sim.deadCount; ++i)
            sim.dead[i].card = nullptr;
    }

} // namespace

void SimulateTripleDraw(TripleDrawSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables();
    Deck deck;
    BuildDeck(deck);
    trace.Print("----------\nTriple Draw sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    if (!PrepareHands(sim, deck, trace)) {
        ForgetCards(sim);
        return;
    }

    TripleDrawKernel kernel(deck, sim);
    const uint64_t runKey = launchRng.DrawRunKey();
    const int status = RunTrials(kernel, uint64_t(uint32_t(sim.trials)), runKey, control);
    ForgetCards(sim);
    if (status != kTripleDrawOk) {
        sim.status = status;
        return;
    }
    kernel.StoreCounters(sim);
    ComputePercentages(sim);

    trace.Print("----------\nResults:\n");
    for (int h = 0; h < sim.handCount; ++h) {
        const TripleDrawHand& hand = sim.hands[h];
        trace.Print("Hand %d: EV %.1f%% ---- win %.1f%%, lose %.1f%%, tie %.1f%%\n", h, hand.ev,
            hand.win, hand.lose, hand.tie);
    }
}

} // namespace oddsmill
