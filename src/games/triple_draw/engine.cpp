// The triple draw engine: setup (claims and trace), a trial kernel run by the trial driver,
// then the percentages and the results trace.
#include <cstring>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/discard_rule.h"
#include "games/triple_draw/engine.h"
#include "sim/slot_setup.h"

namespace oddsmill {

namespace {

    constexpr int kMaxOpenSlots = kTripleDrawMaxHands * kTripleDrawHandSize;
    constexpr HandValue kAboveEveryValue = MakeHandValue(10, 0, 0, 0);

    // Rank and suit-mask bit of each card index, so the trial loop never divides by 13.
    struct CardTables {
        uint8_t rank[kDeckSize];
        uint8_t bit[kDeckSize];
    };
    constexpr CardTables MakeCardTables()
    {
        CardTables tables {};
        for (int index = 0; index < kDeckSize; ++index) {
            tables.rank[index] = uint8_t(index % kRankCount);
            tables.bit[index] = uint8_t(index / kRankCount * 16 + index % kRankCount);
        }
        return tables;
    }
    constexpr CardTables kCardTables = MakeCardTables();

    // Worker state of one run. It holds no Card references, only card indexes, ranks and
    // the Deck's free set after the claims, so a copy (a worker) needs no re-pointing.
    class TripleDrawKernel {
    public:
        TripleDrawKernel(const Deck& deck, const TripleDrawSim& sim)
            : freeMask_(deck.freeMask)
            , remaining_(uint32_t(deck.remaining))
        {
            handCount_ = sim.handCount;
            laterDraws_ = sim.draws - 1;
            for (int h = 0; h < handCount_; ++h) {
                const TripleDrawHand& hand = sim.hands[h];
                bool open = false;
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    const CardSlot& slot = hand.slots[p];
                    if (slot.known) {
                        slots_[h].Set(p, CardIndex(slot.rank, slot.suit));
                    } else {
                        openHand_[openCount_] = uint8_t(h);
                        openPos_[openCount_] = uint8_t(p);
                        ++openCount_;
                        open = true;
                    }
                }
                bool draws = false;
                for (int d = 0; d < laterDraws_; ++d) {
                    standards_[h][d] = hand.standards[d];
                    draws = draws || !hand.standards[d].alwaysPat;
                }
                drawing_[h] = draws;
                // A hand that is never dealt a card has the same value in every trial.
                fixed_[h] = !open && !draws;
                if (fixed_[h])
                    fixedValue_[h] = Evaluate(slots_[h]);
            }
        }

        EngineStatus RunBlock(Rng& rng, uint64_t /*firstTrial*/, uint64_t count)
        {
            for (uint64_t t = 0; t < count; ++t) {
                const EngineStatus status = RunTrial(rng);
                if (status != EngineStatus::Ok)
                    return status;
            }
            return EngineStatus::Ok;
        }

        void Merge(const TripleDrawKernel& other)
        {
            for (int h = 0; h < handCount_; ++h)
                outcomes_[h].Add(other.outcomes_[h]);
        }

        const OutcomeCounts& Counts(int hand) const { return outcomes_[hand]; }

    private:
        // Five cards of a hand: their ranks, and their bits in four 16-bit suit masks packed
        // into one word (suit * 16 + rank).
        struct HandCards {
            uint8_t rank[kTripleDrawHandSize];
            uint8_t bit[kTripleDrawHandSize];
            void Set(int position, int cardIndex)
            {
                rank[position] = kCardTables.rank[cardIndex];
                bit[position] = kCardTables.bit[cardIndex];
            }
        };

        // The free cards during one trial. Dealing follows DealCard exactly (r = one random
        // value mod the cards left, then the r-th free card in index order), but on a copy
        // held in registers: the trial starts from the Deck's free set, and dropping the copy
        // at its end returns every card the trial dealt, thrown ones included.
        struct TrialDeck {
            uint64_t freeMask;
            uint32_t remaining;

            int Deal(Rng& rng)
            {
                if (remaining == 0) [[unlikely]]
                    return -1;
                const uint32_t r = ModDeckCount(uint32_t(rng.Next()), remaining);
                const int index = SelectBit(freeMask, int(r));
                freeMask &= ~(uint64_t(1) << index);
                --remaining;
                return index;
            }
        };

        // One trial: deal, draw, showdown, score. Ok or DeckRanOut.
        EngineStatus RunTrial(Rng& rng)
        {
            TrialDeck deck = { freeMask_, remaining_ };
            EngineStatus status = DealOpenSlots(rng, deck);
            for (int d = 0; d < laterDraws_ && status == EngineStatus::Ok; ++d)
                status = PlayLaterDraw(rng, deck, d);
            if (status == EngineStatus::Ok)
                Score();
            return status;
        }

        // Step 1: the first draw fills the open slots in hand and slot order. The current cards
        // start as the slot cards; thrown cards are simply overwritten and stay out of the Deck.
        EngineStatus DealOpenSlots(Rng& rng, TrialDeck& deck)
        {
            for (int i = 0; i < openCount_; ++i) {
                const int index = deck.Deal(rng);
                if (index < 0)
                    return EngineStatus::DeckRanOut;
                slots_[openHand_[i]].Set(openPos_[i], index);
            }
            std::memcpy(current_, slots_, sizeof current_);
            return EngineStatus::Ok;
        }

        // Step 2: every hand chooses its discards before any replacement is dealt; then the
        // thrown positions are refilled in hand and position order.
        EngineStatus PlayLaterDraw(Rng& rng, TrialDeck& deck, int draw)
        {
            uint32_t thrown[kTripleDrawMaxHands];
            for (int h = 0; h < handCount_; ++h)
                thrown[h]
                    = drawing_[h] ? ChooseDiscardsByRank(current_[h].rank, standards_[h][draw]) : 0;
            for (int h = 0; h < handCount_; ++h) {
                for (uint32_t left = thrown[h]; left != 0; left &= left - 1) {
                    const int index = deck.Deal(rng);
                    if (index < 0)
                        return EngineStatus::DeckRanOut;
                    current_[h].Set(__builtin_ctz(left), index);
                }
            }
            return EngineStatus::Ok;
        }

        // Steps 3 and 4: the lowest deuce-to-seven value wins; k hands on it share the trial.
        void Score()
        {
            HandValue values[kTripleDrawMaxHands];
            HandValue best = kAboveEveryValue;
            for (int h = 0; h < handCount_; ++h) {
                values[h] = fixed_[h] ? fixedValue_[h] : Evaluate(current_[h]);
                if (LowBeats(values[h], best))
                    best = values[h];
            }
            int sharing = 0;
            for (int h = 0; h < handCount_; ++h)
                sharing += values[h] == best;
            // One counter per outcome: 0 lost, 1 won alone, k tied among k hands.
            for (int h = 0; h < handCount_; ++h)
                ++outcomes_[h].bySharers[values[h] == best ? sharing : 0];
        }

        static HandValue Evaluate(const HandCards& cards)
        {
            uint64_t packed = 0;
            for (int p = 0; p < kTripleDrawHandSize; ++p)
                packed |= uint64_t(1) << cards.bit[p];
            return EvaluateDeuceToSevenPacked(packed);
        }

        uint64_t freeMask_; // the Deck after the typed and dead cards were claimed
        uint32_t remaining_;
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
    };

} // namespace

EngineStatus RunTripleDrawEngine(
    TripleDrawSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables();
    Deck deck;
    trace.Print("----------\nTriple Draw sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    const SlotLayout layout = LayoutOf(sim, kTripleDrawHandSize);
    sim.status = ClaimSlots(deck, layout, trace, sim.dupRank, sim.dupSuit);
    if (sim.status != EngineStatus::Ok) {
        ForgetSlotCards(layout);
        return sim.status;
    }
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = OutcomeCounts {};
        sim.hands[h].pct = OutcomePercentages {};
    }

    TripleDrawKernel kernel(deck, sim);
    const uint64_t runKey = launchRng.DrawRunKey();
    const uint64_t trials = uint64_t(uint32_t(sim.trials));
    sim.status = RunTrials(kernel, trials, runKey, control);
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;

    trace.Print("----------\nResults:\n");
    for (int h = 0; h < sim.handCount; ++h) {
        TripleDrawHand& hand = sim.hands[h];
        hand.counts = kernel.Counts(h);
        hand.pct = Percentages(hand.counts, trials);
        TraceHandResult(trace, h, hand.pct);
    }
    return sim.status;
}

} // namespace oddsmill
