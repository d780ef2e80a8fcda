// The triple draw engine: setup (claims and trace), a trial kernel run by the trial driver,
// then the percentages and the results trace.
#include <bit>
#include <cstring>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/discard_rule.h"
#include "games/triple_draw/engine.h"
#include "games/triple_draw/kernel.h"
#include "sim/slot_setup.h"

namespace oddsmill {

namespace {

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

} // namespace

inline void TripleDrawKernel::HandCards::Set(int position, int cardIndex)
{
    rank[position] = kCardTables.rank[cardIndex];
    bit[position] = kCardTables.bit[cardIndex];
}

int TripleDrawKernel::HandCards::CardAt(int position) const
{
    // The suit-mask bit is suit * 16 + rank.
    return CardIndex(bit[position] & 15, bit[position] >> 4);
}

inline int TripleDrawKernel::TrialDeck::Deal(Rng& rng)
{
    if (remaining == 0) [[unlikely]]
        return -1;
    const uint32_t r = ModDeckCount(uint32_t(rng.Next()), remaining);
    const int index = SelectBit(freeMask, int(r));
    freeMask &= ~(uint64_t(1) << index);
    --remaining;
    return index;
}

TripleDrawKernel::TripleDrawKernel(const Deck& deck, const TripleDrawSim& sim)
    : freeMask_(deck.freeMask)
    , remaining_(uint32_t(deck.remaining))
{
    handCount_ = sim.handCount;
    laterDraws_ = sim.draws - 1;
    int drawingHands = 0;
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
        drawingHands += draws ? 1 : 0;
        // A hand that is never dealt a card has the same value in every trial.
        fixed_[h] = !open && !draws;
        if (fixed_[h])
            fixedValue_[h] = Evaluate(slots_[h]);
    }
    for (int i = 0; i < sim.deadCount; ++i)
        deadCards_ |= uint64_t(1) << CardIndex(sim.dead[i].rank, sim.dead[i].suit);
    // The most a trial can deal: every open slot, then five cards per drawing hand and draw.
    const int mostDealt
        = openCount_ + (laterDraws_ > 0 ? laterDraws_ : 0) * drawingHands * kTripleDrawHandSize;
    roomy_ = int(remaining_) >= mostDealt;
}

EngineStatus TripleDrawKernel::RunBlock(Rng& rng, uint64_t /*firstTrial*/, uint64_t count)
{
    if (roomy_) {
        for (uint64_t t = 0; t < count; ++t) {
            const EngineStatus status = Trial<true>(rng);
            if (status != EngineStatus::Ok)
                return status;
        }
        return EngineStatus::Ok;
    }
    for (uint64_t t = 0; t < count; ++t) {
        const EngineStatus status = Trial<false>(rng);
        if (status != EngineStatus::Ok)
            return status;
    }
    return EngineStatus::Ok;
}

// The path that can shuffle discards back plays any table; the roomy one is the run's
// shortcut.
EngineStatus TripleDrawKernel::RunTrial(Rng& rng) { return Trial<false>(rng); }

void TripleDrawKernel::Merge(const TripleDrawKernel& other)
{
    for (int h = 0; h < handCount_; ++h)
        outcomes_[h].Add(other.outcomes_[h]);
    shuffledTrials_ += other.shuffledTrials_;
}

int TripleDrawKernel::FinalCard(int hand, int position) const
{
    return current_[hand].CardAt(position);
}

// One trial: deal, draw, showdown, score. Ok or DeckRanOut.
template <bool kRoomy> inline EngineStatus TripleDrawKernel::Trial(Rng& rng)
{
    if constexpr (!kRoomy)
        shuffleCount_ = 0;
    TrialDeck deck = { freeMask_, remaining_ };
    EngineStatus status = DealOpenSlots(rng, deck);
    for (int d = 0; d < laterDraws_ && status == EngineStatus::Ok; ++d)
        status = PlayLaterDraw<kRoomy>(rng, deck, d);
    if (status == EngineStatus::Ok) {
        Score();
        if constexpr (!kRoomy)
            shuffledTrials_ += shuffleCount_ > 0 ? 1 : 0;
    }
    return status;
}

// Step 1: the first draw fills the open slots in hand and slot order. The current cards
// start as the slot cards; thrown cards are simply overwritten and stay out of the Deck.
// Nothing has been thrown yet, so a Deck that runs out here cannot be refilled.
inline EngineStatus TripleDrawKernel::DealOpenSlots(Rng& rng, TrialDeck& deck)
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

// Step 2: every hand chooses its discards before any replacement is dealt; then the thrown
// positions are refilled in hand and position order, each hand in its turn.
template <bool kRoomy>
inline EngineStatus TripleDrawKernel::PlayLaterDraw(Rng& rng, TrialDeck& deck, int draw)
{
    uint32_t thrown[kTripleDrawMaxHands];
    for (int h = 0; h < handCount_; ++h)
        thrown[h] = drawing_[h] ? ChooseDiscardsByRank(current_[h].rank, standards_[h][draw]) : 0;
    for (int h = 0; h < handCount_; ++h) {
        // The hand as its turn begins: its own discards, should the Deck run out meanwhile.
        HandCards before;
        if constexpr (!kRoomy)
            before = current_[h];
        for (uint32_t left = thrown[h]; left != 0; left &= left - 1) {
            int index = deck.Deal(rng);
            if (index < 0) {
                if constexpr (kRoomy)
                    return EngineStatus::DeckRanOut; // not reached: the Deck holds enough
                else {
                    // Step 2b. The discards go back into the empty Deck.
                    deck.freeMask = ShuffleDiscardsBack(deck.freeMask, before, thrown[h]);
                    deck.remaining = uint32_t(std::popcount(deck.freeMask));
                    index = deck.Deal(rng);
                    if (index < 0)
                        return EngineStatus::DeckRanOut;
                }
            }
            current_[h].Set(__builtin_ctz(left), index);
        }
    }
    return EngineStatus::Ok;
}

uint64_t TripleDrawKernel::ShuffleDiscardsBack(
    uint64_t freeMask, const HandCards& before, uint32_t thrown)
{
    uint64_t stayOut = deadCards_;
    for (int h = 0; h < handCount_; ++h) {
        for (int p = 0; p < kTripleDrawHandSize; ++p)
            stayOut |= uint64_t(1) << current_[h].CardAt(p);
    }
    for (int p = 0; p < kTripleDrawHandSize; ++p) {
        if ((thrown >> p) & 1u)
            stayOut |= uint64_t(1) << before.CardAt(p);
    }
    constexpr uint64_t kEveryCard = (uint64_t(1) << kDeckSize) - 1;
    const uint64_t back = kEveryCard & ~freeMask & ~stayOut;
    if (shuffleCount_ < kShufflesKept)
        shuffledBack_[shuffleCount_] = back;
    ++shuffleCount_;
    return freeMask | back;
}

// Steps 3 and 4: the lowest deuce-to-seven value wins; k hands on it share the trial.
inline void TripleDrawKernel::Score()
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

inline HandValue TripleDrawKernel::Evaluate(const HandCards& cards)
{
    uint64_t packed = 0;
    for (int p = 0; p < kTripleDrawHandSize; ++p)
        packed |= uint64_t(1) << cards.bit[p];
    return EvaluateDeuceToSevenPacked(packed);
}

EngineStatus SetupTripleDraw(TripleDrawSim& sim, Deck& deck, Trace& trace)
{
    trace.Print("----------\nTriple Draw sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    sim.shuffledTrials = 0;
    const SlotLayout layout = LayoutOf(sim, kTripleDrawHandSize);
    const EngineStatus status = ClaimSlots(deck, layout, trace, sim.dupRank, sim.dupSuit);
    if (status != EngineStatus::Ok)
        return status;
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = OutcomeCounts {};
        sim.hands[h].pct = OutcomePercentages {};
    }
    return EngineStatus::Ok;
}

EngineStatus RunTripleDrawEngine(
    TripleDrawSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables();
    Deck deck;
    const SlotLayout layout = LayoutOf(sim, kTripleDrawHandSize);
    sim.status = SetupTripleDraw(sim, deck, trace);
    if (sim.status != EngineStatus::Ok) {
        ForgetSlotCards(layout);
        return sim.status;
    }

    TripleDrawKernel kernel(deck, sim);
    const uint64_t runKey = launchRng.DrawRunKey();
    const uint64_t trials = uint64_t(uint32_t(sim.trials));
    sim.status = RunTrials(kernel, trials, runKey, control);
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;

    sim.shuffledTrials = kernel.ShuffledTrials();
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
