// The triple draw engine: setup (claims and trace), a trial kernel run by the trial driver,
// then the percentages and the results trace.
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/draw_exact.h"
#include "games/triple_draw/discard_rule.h"
#include "games/triple_draw/engine.h"
#include "games/triple_draw/final_hands.h"
#include "games/triple_draw/kernel.h"
#include "sim/slot_setup.h"

namespace oddsmill {

namespace {

    constexpr int kMaxOpenSlots = kTripleDrawMaxHands * kTripleDrawHandSize;
    constexpr HandValue kAboveEveryValue = MakeHandValue(10, 0, 0, 0);

    // The trial loops hold cards by their code, suit * 16 + rank, the bit each has in the
    // packed suit masks: the free cards are a mask of codes, so the card a deal selects is
    // already the bit its hand's masks take. Codes run in the order of the card indexes.
    constexpr int CardCode(int rank, int suit) { return suit * 16 + rank; }
    constexpr int kCodeCount = 64;
    constexpr uint64_t kEveryCode = 0x1FFF1FFF1FFF1FFF;

    // A mask of card indexes as a mask of card codes, and back.
    constexpr uint64_t CodesOfIndexes(uint64_t indexes)
    {
        uint64_t codes = 0;
        for (int suit = 0; suit < kSuitCount; ++suit)
            codes |= ((indexes >> (suit * kRankCount)) & 0x1FFF) << (suit * 16);
        return codes;
    }
    constexpr uint64_t IndexesOfCodes(uint64_t codes)
    {
        uint64_t indexes = 0;
        for (int suit = 0; suit < kSuitCount; ++suit)
            indexes |= ((codes >> (suit * 16)) & 0x1FFF) << (suit * kRankCount);
        return indexes;
    }

    // The most cards a trial can deal: every open slot, then five per drawing hand and later
    // draw. A Deck that holds them never runs out.
    bool HoldsEveryThrow(const Deck& deck, const TripleDrawSim& sim)
    {
        int mostDealt = 0;
        for (int h = 0; h < sim.handCount; ++h) {
            for (const CardSlot& slot : sim.hands[h].slots)
                mostDealt += slot.known ? 0 : 1;
            for (int d = 0; d + 1 < sim.draws; ++d)
                mostDealt += sim.hands[h].standards[d].alwaysPat ? 0 : kTripleDrawHandSize;
        }
        return deck.remaining >= mostDealt;
    }

    // No card is ever dealt to a hand with no open position that stands pat in every draw.
    bool NeverDealt(const TripleDrawHand& hand, int laterDraws)
    {
        for (const CardSlot& slot : hand.slots) {
            if (!slot.known)
                return false;
        }
        for (int d = 0; d < laterDraws; ++d) {
            if (!hand.standards[d].alwaysPat)
                return false;
        }
        return true;
    }

    // A mask of every hand's positions holds position p of hand h at bit 8h + p: the bit's
    // index gives both by a shift and a mask, with no table to keep in a register.
    constexpr int kSlotStride = 8;
    constexpr int HandOfSlot(int bit) { return bit / kSlotStride; }
    constexpr int PositionOfSlot(int bit) { return bit % kSlotStride; }

    constexpr int kShufflesKept = 8; // the shuffles of a trial a kernel keeps for the tests

    // Worker state of one run. It holds no Card references, only card codes and the free
    // set after the claims (a mask of codes), so a copy (a worker) needs no re-pointing. The
    // rule for a Deck that runs empty is TripleDrawTrials' (kernel.h). kRoomy: the Deck
    // holds every throw of every draw (HoldsEveryThrow), so it cannot run out and the trial
    // keeps nothing for a shuffle; the other kind plays any table with the same numbers.
    // kFinalHands: also count each hand's final hand (a run that asks for them); the plain
    // instance does nothing more than before.
    template <bool kRoomy, bool kFinalHands = false> class TripleDrawKernel {
    public:
        // valueTables: hands with one or two cards to come are valued (one draw, the cards
        // they end with then not kept for FinalCard) or choose their 2nd draw's throws by a
        // table of their first deals; with later draws, the hands never dealt a card score as one
        // constant.
        TripleDrawKernel(const Deck& deck, const TripleDrawSim& sim, bool valueTables = true)
            : freeMask_(CodesOfIndexes(deck.freeMask))
            , remaining_(uint32_t(deck.remaining))
        {
            handCount_ = sim.handCount;
            laterDraws_ = sim.draws - 1;
            // The hands that are dealt cards come first, in their order, so the trial loops
            // stop before the hands that never are: those deal no card, so the numbers go to
            // the same cards as in table order.
            int order[kTripleDrawMaxHands];
            for (int h = 0; h < handCount_; ++h)
                order[h] = h;
            if (valueTables && laterDraws_ > 0) {
                std::stable_partition(order, order + handCount_,
                    [&](int h) { return !NeverDealt(sim.hands[h], laterDraws_); });
            }
            activeCount_ = handCount_;
            for (int h = 0; h < handCount_; ++h) {
                const TripleDrawHand& hand = sim.hands[order[h]];
                internalOf_[order[h]] = uint8_t(h);
                if (valueTables && laterDraws_ > 0 && NeverDealt(hand, laterDraws_)
                    && activeCount_ == handCount_)
                    activeCount_ = h;
                bool open = false;
                openOf_[h] = 0;
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    const CardSlot& slot = hand.slots[p];
                    if (slot.known) {
                        slots_[h].Set(p, CardCode(slot.rank, slot.suit));
                    } else {
                        openHand_[openCount_] = uint8_t(h);
                        openPos_[openCount_] = uint8_t(p);
                        ++openCount_;
                        ++openOf_[h];
                        openMask_[h] = uint8_t(openMask_[h] | (1u << p));
                        open = true;
                    }
                }
                bool draws = false;
                for (int d = 0; d < laterDraws_; ++d) {
                    choosers_[h][d] = DiscardChooser(hand.standards[d]);
                    draws = draws || !hand.standards[d].alwaysPat;
                }
                // A hand that is never dealt a card has the same value in every trial.
                fixed_[h] = !open && !draws;
                current_[h] = slots_[h];
                if (fixed_[h])
                    fixedValue_[h] = Evaluate(slots_[h]);
            }
            // The hands after the dealt ones score as one constant: their best value and the
            // set of them on it.
            for (int h = activeCount_; h < handCount_; ++h) {
                if (LowBeats(fixedValue_[h], fixedBest_)) {
                    fixedBest_ = fixedValue_[h];
                    fixedWinners_ = 0;
                }
                fixedWinners_ |= uint32_t(fixedValue_[h] == fixedBest_) << h;
            }
            for (int h = 0; h < handCount_; ++h)
                firstDealKeys_[h] = FirstDealKey::Of(openMask_[h]);
            for (int i = 0; i < sim.deadCount; ++i)
                deadCards_ |= uint64_t(1) << CardCode(sim.dead[i].rank, sim.dead[i].suit);
            assert(!kRoomy || HoldsEveryThrow(deck, sim));
            if (valueTables && laterDraws_ == 0) {
                dealValues_ = std::make_shared<const DealValues>(slots_, openMask_, handCount_);
                for (int h = 0; h < handCount_; ++h)
                    byDeal_[h] = dealValues_->byDeal[h].data();
            }
            if (valueTables && laterDraws_ > 0) {
                firstThrows_ = std::make_shared<const FirstThrows>(*this);
                for (int h = 0; h < handCount_; ++h) {
                    if (!firstThrows_->byDeal[h].empty())
                        firstThrowsByDeal_[h] = firstThrows_->byDeal[h].data();
                    if (!firstThrows_->thrownByDeal[h].empty()) {
                        firstThrownByDeal_[h] = firstThrows_->thrownByDeal[h].data();
                        firstThrown_ = firstThrownByDeal_[h];
                    }
                }
            }
        }

        EngineStatus RunBlock(Rng& blockRng, uint64_t /*firstTrial*/, uint64_t count)
        {
            // A local generator whose address never escapes stays in registers: through the
            // reference, every byte stored into a hand could alias its state and force a
            // reload before the next number.
            // A generator with no scripted values left stays so for the whole block: its
            // trials skip the check on every number.
            Rng rng = blockRng;
            EngineStatus status = EngineStatus::Ok;
            if (rng.Scripted()) {
                for (uint64_t t = 0; t < count && status == EngineStatus::Ok; ++t)
                    status = Trial<false>(rng);
            } else {
                static constexpr std::array<PlainTrialsByLater, kTripleDrawMaxHands + 1> kByShape
                    = { PlainTrialsByDraws<0>(), PlainTrialsByDraws<1>(), PlainTrialsByDraws<2>(),
                          PlainTrialsByDraws<3>(), PlainTrialsByDraws<4>(), PlainTrialsByDraws<5>(),
                          PlainTrialsByDraws<6>() };
                status = (this->*kByShape[size_t(activeCount_)][size_t(laterDraws_)])(rng, count);
            }
            blockRng = rng;
            return status;
        }

        // The trials of a block whose generator has no scripted value left; kHands: the hand
        // count, fixed so the loops over the hands unroll (0: the run's, however many), and
        // kLater the later draws, so their loop unrolls and each draw knows its tables. One
        // function per shape, so the compiler inlines the whole trial into each.
        template <int kHands, int kLater>
        [[gnu::noinline]] EngineStatus PlainTrials(Rng& rng, uint64_t count)
        {
            Rng local = rng; // in registers, as in RunBlock
            EngineStatus status = EngineStatus::Ok;
            for (uint64_t t = 0; t < count && status == EngineStatus::Ok; ++t)
                status = Trial<true, kHands, kLater>(local);
            rng = local;
            return status;
        }

        // Two blocks' trials in lockstep pays where a trial is one chain of dependent steps
        // broken by mispredicted loop exits: every draw's refill ends after a random count of
        // cards. With a second block's step between a step and the branch that waits on it,
        // the branch is decided sooner and the core has independent work after a flush. Only
        // the roomy Deck whose first deal plays by the throw tables, the Example's kind: the
        // others keep their own loops.
        bool PairsBlocks() const
        {
            if constexpr (kRoomy)
                return firstThrown_ != nullptr && laterDraws_ > 0;
            return false;
        }

        void RunBlockPair(Rng& rngA, uint64_t firstA, uint64_t countA, Rng& rngB, uint64_t firstB,
            uint64_t countB, EngineStatus status[2])
        {
            if constexpr (kRoomy) {
                if (PairsBlocks() && !rngA.Scripted() && !rngB.Scripted()) {
                    static constexpr std::array<PairedTrialsByLater, kTripleDrawMaxHands + 1>
                        kByShape = { PairedTrialsByDraws<0>(), PairedTrialsByDraws<1>(),
                            PairedTrialsByDraws<2>(), PairedTrialsByDraws<3>(),
                            PairedTrialsByDraws<4>(), PairedTrialsByDraws<5>(),
                            PairedTrialsByDraws<6>() };
                    const uint64_t both = std::min(countA, countB);
                    (this->*kByShape[size_t(activeCount_)][size_t(laterDraws_)])(rngA, rngB, both);
                    // The longer block's last trials on their own (a run's last block is short).
                    status[0] = RunBlock(rngA, firstA + both, countA - both);
                    status[1] = RunBlock(rngB, firstB + both, countB - both);
                    return;
                }
            }
            status[0] = RunBlock(rngA, firstA, countA);
            status[1] = RunBlock(rngB, firstB, countB);
        }

        // The trials of two blocks on a roomy Deck with throw tables, a trial of each in turn
        // step by step; they cannot run out of cards.
        template <int kHands, int kLater>
        [[gnu::noinline]] void PairedTrials(Rng& rngA, Rng& rngB, uint64_t count)
        {
            static_assert(kRoomy && kLater > 0);
            Rng a = rngA, b = rngB;
            HandCards handsA[kTripleDrawMaxHands], handsB[kTripleDrawMaxHands];
            const TrialDeck start = { freeMask_, remaining_ };
            for (uint64_t t = 0; t < count; ++t) {
                TrialDeck deckA = start;
                TrialDeck deckB = start;
                uint32_t thrownA[kTripleDrawMaxHands], thrownB[kTripleDrawMaxHands];
                DealFirstAndThrow<true, kHands>(a, deckA, handsA, thrownA);
                DealFirstAndThrow<true, kHands>(b, deckB, handsB, thrownB);
                Refill<true, kHands, kLater == 1>(a, deckA, handsA, thrownA);
                Refill<true, kHands, kLater == 1>(b, deckB, handsB, thrownB);
                if constexpr (kLater == 2) {
                    PlayLaterDraw<true, kHands, 1, true>(a, deckA, handsA, 1);
                    PlayLaterDraw<true, kHands, 1, true>(b, deckB, handsB, 1);
                }
                HandValue valuesA[kTripleDrawMaxHands], valuesB[kTripleDrawMaxHands];
                // With later draws the hands never dealt a card come after these.
                for (int h = 0; h < Hands<kHands>(); ++h) {
                    valuesA[h] = Evaluate(handsA[h]);
                    valuesB[h] = Evaluate(handsB[h]);
                }
                Score<kHands, true>(valuesA);
                Score<kHands, true>(valuesB);
            }
            rngA = a;
            rngB = b;
        }

        using PairedTrialsOf = void (TripleDrawKernel::*)(Rng&, Rng&, uint64_t);
        using PairedTrialsByLater = std::array<PairedTrialsOf, kTripleDrawLaterDraws + 1>;
        template <int kHands> static constexpr PairedTrialsByLater PairedTrialsByDraws()
        {
            static_assert(kTripleDrawLaterDraws == 2);
            return PairedTrialsByLater {
                nullptr,
                &TripleDrawKernel::PairedTrials<kHands, 1>,
                &TripleDrawKernel::PairedTrials<kHands, 2>,
            };
        }

        using PlainTrialsOf = EngineStatus (TripleDrawKernel::*)(Rng&, uint64_t);
        using PlainTrialsByLater = std::array<PlainTrialsOf, kTripleDrawLaterDraws + 1>;
        // The trial loops of one hand count, by the later draws.
        template <int kHands> static constexpr PlainTrialsByLater PlainTrialsByDraws()
        {
            static_assert(kTripleDrawLaterDraws == 2);
            return PlainTrialsByLater {
                &TripleDrawKernel::PlainTrials<kHands, 0>,
                &TripleDrawKernel::PlainTrials<kHands, 1>,
                &TripleDrawKernel::PlainTrials<kHands, 2>,
            };
        }

        void Merge(const TripleDrawKernel& other)
        {
            for (size_t winners = 0; winners < std::size(byWinners_); ++winners)
                byWinners_[winners] += other.byWinners_[winners];
            if constexpr (kFinalHands) {
                for (int h = 0; h < handCount_; ++h)
                    finalHands_[h].Add(other.finalHands_[h]);
            }
            shuffledTrials_ += other.shuffledTrials_;
        }

        // One trial: deal, draw, showdown, score. Ok or DeckRanOut.
        EngineStatus RunTrial(Rng& rng) { return Trial<false>(rng); }

        // kPlain: the generator has no scripted values left; kLater: the later draws (-1: the
        // run's, however many).
        template <bool kPlain, int kHands = 0, int kLater = -1>
        [[gnu::always_inline]] EngineStatus Trial(Rng& rng)
        {
            if constexpr (!kRoomy)
                shuffleCount_ = 0;
            TrialDeck deck = { freeMask_, remaining_ };
            HandValue values[kTripleDrawMaxHands];
            // Later draws never have deal tables.
            if (kLater <= 0 && dealValues_ != nullptr) {
                const EngineStatus status = DealAndValue<kPlain>(rng, deck, values);
                if (status == EngineStatus::Ok)
                    Score<kHands, false>(values);
                return status;
            }
            EngineStatus status = EngineStatus::Ok;
            bool thrownFirst = false; // the hands left their first deal with their throws made
            if constexpr (kRoomy && kLater != 0) {
                if (firstThrown_ != nullptr) {
                    uint32_t thrown[kTripleDrawMaxHands];
                    DealFirstAndThrow<kPlain, kHands>(rng, deck, current_, thrown);
                    Refill<kPlain, kHands, kLater == 1>(rng, deck, current_, thrown);
                    LaterDraws<kPlain, kHands, kLater, 1>(rng, deck, current_, status);
                    thrownFirst = true;
                }
            }
            if (!thrownFirst) {
                status = DealOpenSlots<kPlain, kHands>(rng, deck);
                LaterDraws<kPlain, kHands, kLater, 0>(rng, deck, current_, status);
            }
            if (status == EngineStatus::Ok) {
                for (int h = 0; h < Hands<kHands>(); ++h)
                    values[h] = fixed_[h] ? fixedValue_[h] : Evaluate(current_[h]);
                Score<kHands, kLater != 0>(values);
                if constexpr (!kRoomy)
                    shuffledTrials_ += shuffleCount_ > 0 ? 1 : 0;
            }
            return status;
        }

        // 0 lost, 1 won alone, k tied among k hands.
        OutcomeCounts Counts(int hand) const
        {
            OutcomeCounts counts[kTripleDrawMaxHands];
            AddTalliesBySharing(byWinners_, handCount_, counts);
            return counts[internalOf_[hand]];
        }
        const FinalHandCounts& FinalHands(int hand) const { return finalHands_[internalOf_[hand]]; }
        uint64_t ShuffledTrials() const { return shuffledTrials_; }
        int FinalCard(int hand, int position) const
        {
            return current_[internalOf_[hand]].CardAt(position);
        }
        int ShuffleCount() const { return shuffleCount_; }
        uint64_t ShuffledBack(int i) const { return IndexesOfCodes(shuffledBack_[i]); }

    private:
        // Five cards of a hand in two words: byte p of `bits` the card at position p as
        // suit * 16 + rank, and `packed` its four 16-bit suit masks, kept up to date card by
        // card so neither a valuation nor a discard choice reads single bytes. A position
        // not dealt yet holds kNoCard, which no suit mask holds.
        struct HandCards {
            static constexpr uint64_t kNoCard = kNoCardCode;
            uint64_t bits = kNoCard * 0x0101010101;
            uint64_t packed = 0;
            [[gnu::always_inline]] void Set(int position, int code)
            {
                const int shift = 8 * position;
                const uint64_t bit = uint64_t(code);
                const uint64_t old = (bits >> shift) & 0xFF;
                packed = (packed & ~(uint64_t(1) << old)) | (uint64_t(1) << bit);
                bits = (bits & ~(uint64_t(0xFF) << shift)) | (bit << shift);
            }
            // Set for a hand whose `bits` no one reads again: the card (its suit-mask bit)
            // replaces the one at `position` in `packed` only. A position is set once so.
            [[gnu::always_inline]] void SetLast(int position, uint64_t bit)
            {
                const uint64_t old = (bits >> (8 * position)) & 0xFF;
                packed = (packed & ~(uint64_t(1) << old)) | bit;
            }
            int CodeAt(int position) const { return int(bits >> (8 * position)) & 0xFF; }
            int CardAt(int position) const
            {
                const int code = CodeAt(position);
                return CardIndex(code & 15, code >> 4);
            }
        };

        // The free cards during one trial. Dealing follows DealCard exactly (r = one random
        // value mod the cards left, then the r-th free card in index order), but on a copy
        // held in registers: the trial starts from the Deck's free set, and dropping the copy
        // at its end returns every card the trial dealt, thrown ones included.
        struct TrialDeck {
            uint64_t freeMask;
            uint32_t remaining;

            template <bool kPlain> [[gnu::always_inline]] int Deal(Rng& rng)
            {
                // A roomy Deck holds every card a trial can deal: no test per card.
                if (!kRoomy && remaining == 0) [[unlikely]]
                    return -1;
                return std::countr_zero(DealBit<kPlain>(rng));
            }
            // Deal's card as its bit in the free mask (a card code's bit), the Deck not empty.
            template <bool kPlain> [[gnu::always_inline]] uint64_t DealBit(Rng& rng)
            {
                const int value = kPlain ? rng.NextPlain() : rng.Next();
                const uint32_t r = ModDeckCountByProduct(uint32_t(value), remaining);
                const uint64_t bit = SelectBitMask(freeMask, int(r));
                freeMask &= ~bit;
                --remaining;
                return bit;
            }
        };

        // Step 1: the first draw fills the open slots in hand and slot order. The current cards
        // start as the slot cards; thrown cards are simply overwritten and stay out of the Deck.
        // Nothing has been thrown yet, so a Deck that runs out here cannot be refilled.
        //
        // The known cards are copied before the open slots are dealt straight into the current
        // cards, which also clears the suit masks of the last trial's dealt cards.
        template <bool kPlain, int kHands>
        [[gnu::always_inline]] EngineStatus DealOpenSlots(Rng& rng, TrialDeck& deck)
        {
            std::memcpy(current_, slots_, sizeof current_[0] * size_t(Hands<kHands>()));
            for (int i = 0; i < openCount_; ++i) {
                const int index = deck.template Deal<kPlain>(rng);
                if (index < 0)
                    return EngineStatus::DeckRanOut;
                current_[openHand_[i]].Set(openPos_[i], index);
            }
            return EngineStatus::Ok;
        }

        // The value of every deal of a hand's one or two open positions by the card codes
        // dealt: first * 64 + second, or the one card. Built once per run and shared by its
        // workers.
        struct DealValues {
            std::vector<HandValue> byDeal[kTripleDrawMaxHands];
            DealValues(const HandCards slots[], const uint8_t openMask[], int handCount)
            {
                for (int h = 0; h < handCount; ++h) {
                    const int first = std::countr_zero(openMask[h]);
                    const int last = 31 - std::countl_zero(uint32_t(openMask[h]));
                    const auto code
                        = [](int card) { return CardCode(card % kRankCount, card / kRankCount); };
                    if (std::popcount(openMask[h]) == 1) {
                        byDeal[h].resize(kCodeCount);
                        for (int c = 0; c < kDeckSize; ++c) {
                            HandCards hand = slots[h];
                            hand.Set(first, code(c));
                            byDeal[h][size_t(code(c))] = Evaluate(hand);
                        }
                    } else if (std::popcount(openMask[h]) == 2) {
                        byDeal[h].resize(kCodeCount * kCodeCount);
                        for (int a = 0; a < kDeckSize; ++a) {
                            for (int b = 0; b < kDeckSize; ++b) {
                                if (b == a)
                                    continue;
                                HandCards hand = slots[h];
                                hand.Set(first, code(a));
                                hand.Set(last, code(b));
                                byDeal[h][size_t(code(a) * kCodeCount + code(b))] = Evaluate(hand);
                            }
                        }
                    }
                }
            }
        };

        // The 2nd draw's throws of each hand with one or two open positions: for a roomy Deck
        // the hands they leave (FirstThrownHands), else the positions (FirstThrowTable). Built
        // once per run and shared by its workers.
        struct FirstThrows {
            std::vector<uint8_t> byDeal[kTripleDrawMaxHands];
            std::vector<ThrownHand> thrownByDeal[kTripleDrawMaxHands];
            explicit FirstThrows(const TripleDrawKernel& kernel)
            {
                for (int h = 0; h < kernel.handCount_; ++h) {
                    const HandCards& slots = kernel.slots_[h];
                    const DiscardChooser& chooser = kernel.choosers_[h][0];
                    if constexpr (kRoomy)
                        thrownByDeal[h] = FirstThrownHands(
                            slots.bits, slots.packed, kernel.openMask_[h], chooser);
                    else
                        byDeal[h] = FirstThrowTable(
                            slots.bits, slots.packed, kernel.openMask_[h], chooser);
                }
            }
        };

        // One draw with the deal tables: the open positions are dealt in hand and position
        // order as in DealOpenSlots; a hand with one or two of them is valued by its table,
        // one with more is dealt into its cards and evaluated.
        template <bool kPlain>
        [[gnu::always_inline]] EngineStatus DealAndValue(
            Rng& rng, TrialDeck& deck, HandValue values[kTripleDrawMaxHands])
        {
            const HandValue* const* const byDeal = byDeal_;
            for (int h = 0; h < activeCount_; ++h) {
                const int open = openOf_[h];
                if (open == 0) {
                    values[h] = fixedValue_[h];
                } else if (open == 1) {
                    const int card = deck.template Deal<kPlain>(rng);
                    if (card < 0)
                        return EngineStatus::DeckRanOut;
                    values[h] = byDeal[h][card];
                } else if (open == 2) {
                    const int first = deck.template Deal<kPlain>(rng);
                    if (first < 0)
                        return EngineStatus::DeckRanOut;
                    const int second = deck.template Deal<kPlain>(rng);
                    if (second < 0)
                        return EngineStatus::DeckRanOut;
                    values[h] = byDeal[h][first * kCodeCount + second];
                } else {
                    HandCards hand = slots_[h];
                    for (uint32_t left = openMask_[h]; left != 0; left &= left - 1) {
                        const int card = deck.template Deal<kPlain>(rng);
                        if (card < 0)
                            return EngineStatus::DeckRanOut;
                        hand.Set(std::countr_zero(left), card);
                    }
                    values[h] = Evaluate(hand);
                }
            }
            return EngineStatus::Ok;
        }

        // The later draws from kFrom on, while the status stays Ok; kLater: their count when
        // the trial loop knows it (-1: the run's).
        template <bool kPlain, int kHands, int kLater, int kFrom>
        [[gnu::always_inline]] void LaterDraws(
            Rng& rng, TrialDeck& deck, HandCards* hands, EngineStatus& status)
        {
            if constexpr (kLater >= 0) {
                // Each draw in its own copy, which knows which of its tables it reads.
                [&]<int... kDraw>(std::integer_sequence<int, kDraw...>)
                {
                    ((status = status == EngineStatus::Ok && kDraw >= kFrom
                             ? PlayLaterDraw<kPlain, kHands, kDraw, kDraw + 1 == kLater>(
                                 rng, deck, hands, kDraw)
                             : status),
                        ...);
                }
                (std::make_integer_sequence<int, kLater> {});
            } else {
                for (int d = kFrom; d < laterDraws_ && status == EngineStatus::Ok; ++d)
                    status = PlayLaterDraw<kPlain, kHands>(rng, deck, hands, d);
            }
        }

        // Step 1 and the choice of step 2 in the 2nd draw, for a roomy Deck: the open
        // positions are dealt in hand and position order as in DealOpenSlots; a hand with one
        // or two of them takes its cards, the throws made, from its table by the codes dealt,
        // and any other is dealt into its cards and chooses.
        template <bool kPlain, int kHands>
        [[gnu::always_inline]] void DealFirstAndThrow(
            Rng& rng, TrialDeck& deck, HandCards* hands, uint32_t thrown[kTripleDrawMaxHands])
        {
            static_assert(kRoomy);
            for (int h = 0; h < Hands<kHands>(); ++h) {
                const ThrownHand* const table = firstThrownByDeal_[h];
                if (table != nullptr) {
                    uint32_t deal = uint32_t(deck.template Deal<kPlain>(rng));
                    if (openOf_[h] == 2)
                        deal = (deal << 6) | uint32_t(deck.template Deal<kPlain>(rng));
                    const ThrownHand hand = table[deal];
                    hands[h].bits = hand.bits; // its byte 7, the throws, is never read
                    hands[h].packed = hand.packed;
                    thrown[h] = uint32_t(hand.bits >> kThrownShift);
                } else {
                    HandCards hand = slots_[h];
                    for (uint32_t left = openMask_[h]; left != 0; left &= left - 1)
                        hand.Set(std::countr_zero(left), deck.template Deal<kPlain>(rng));
                    hands[h] = hand;
                    thrown[h] = choosers_[h][0].Choose(hand.bits, hand.packed);
                }
            }
        }

        // Step 2: every hand chooses its discards before any replacement is dealt; then the
        // kDraw: the draw when the trial loop knows it (-1: runDraw's); kLast: it is the last.
        // kDraw: the draw when the trial loop knows it (-1: runDraw's).
        template <bool kPlain, int kHands, int kDraw = -1, bool kLast = false>
        [[gnu::always_inline]] EngineStatus PlayLaterDraw(
            Rng& rng, TrialDeck& deck, HandCards* hands, int runDraw)
        {
            const int draw = kDraw >= 0 ? kDraw : runDraw;
            uint32_t thrown[kTripleDrawMaxHands];
            for (int h = 0; h < Hands<kHands>(); ++h) {
                if (draw == 0 && firstThrowsByDeal_[h] != nullptr)
                    thrown[h] = firstThrowsByDeal_[h][firstDealKeys_[h](hands[h].bits)];
                else
                    thrown[h] = choosers_[h][draw].Choose(hands[h].bits, hands[h].packed);
            }
            return Refill<kPlain, kHands, kLast>(rng, deck, hands, thrown);
        }

        // The refill of step 2: the thrown positions in hand and position order. kLast: the
        // trial's last draw, after which only the valuation reads the hands: in a roomy Deck
        // each dealt card goes into the suit masks alone, its code never written to `bits`.
        template <bool kPlain, int kHands, bool kLast = false>
        [[gnu::always_inline]] EngineStatus Refill(
            Rng& rng, TrialDeck& deck, HandCards* hands, const uint32_t thrown[kTripleDrawMaxHands])
        {
            if constexpr (kRoomy) {
                // One loop over every hand's thrown positions (kSlotStride): its end is one
                // mispredicted branch a draw instead of one a hand.
                uint64_t all = 0;
                for (int h = 0; h < Hands<kHands>(); ++h)
                    all |= uint64_t(thrown[h]) << (kSlotStride * h);
                if constexpr (kLast && kHands == 2) {
                    // Both hands' suit masks in registers, not through memory card by card: a
                    // dealt card and the one it replaces flip their bits in the hand a mask
                    // picks. The cards' bytes stay as they were, for the loop to read; two
                    // later draws or one.
                    uint64_t packed0 = hands[0].packed;
                    uint64_t packed1 = hands[1].packed;
                    for (; all != 0; all &= all - 1) {
                        const int slot = std::countr_zero(all);
                        const int hand = HandOfSlot(slot);
                        const uint64_t second = 0 - uint64_t(hand);
                        const uint64_t flip
                            = (uint64_t(1) << hands[hand].CodeAt(PositionOfSlot(slot)))
                            | deck.template DealBit<kPlain>(rng);
                        packed0 ^= flip & ~second;
                        packed1 ^= flip & second;
                    }
                    // A position the 2nd draw's table emptied held kNoCard, whose flipped bit
                    // lies outside every suit mask.
                    hands[0].packed = packed0 & kEveryCode;
                    hands[1].packed = packed1 & kEveryCode;
                    return EngineStatus::Ok;
                }
                for (; all != 0; all &= all - 1) {
                    const int slot = std::countr_zero(all);
                    HandCards& hand = hands[HandOfSlot(slot)];
                    if constexpr (kLast)
                        hand.SetLast(PositionOfSlot(slot), deck.template DealBit<kPlain>(rng));
                    else
                        hand.Set(PositionOfSlot(slot), deck.template Deal<kPlain>(rng));
                }
                return EngineStatus::Ok;
            }
            for (int h = 0; h < Hands<kHands>(); ++h) {
                // The hand as its turn begins: its own discards, should the Deck run out.
                HandCards before;
                if constexpr (!kRoomy)
                    before = hands[h];
                for (uint32_t left = thrown[h]; left != 0; left &= left - 1) {
                    int index = deck.template Deal<kPlain>(rng);
                    if (index < 0) {
                        if constexpr (kRoomy)
                            return EngineStatus::DeckRanOut; // not reached: cards enough
                        else {
                            // Step 2b. The discards go back into the empty Deck.
                            deck.freeMask
                                = ShuffleDiscardsBack(deck.freeMask, hands, before, thrown[h]);
                            deck.remaining = uint32_t(std::popcount(deck.freeMask));
                            index = deck.template Deal<kPlain>(rng);
                            if (index < 0)
                                return EngineStatus::DeckRanOut;
                        }
                    }
                    hands[h].Set(__builtin_ctz(left), index);
                }
            }
            return EngineStatus::Ok;
        }

        // The free cards once the discards went back: every card out of the Deck that is not
        // dead, not in a hand and not one of the drawing hand's `thrown` positions of
        // `before`, its cards as its turn began.
        [[gnu::noinline]] uint64_t ShuffleDiscardsBack(
            uint64_t freeMask, const HandCards* hands, const HandCards& before, uint32_t thrown)
        {
            uint64_t stayOut = deadCards_;
            for (int h = 0; h < handCount_; ++h) {
                for (int p = 0; p < kTripleDrawHandSize; ++p)
                    stayOut |= uint64_t(1) << hands[h].CodeAt(p);
            }
            for (int p = 0; p < kTripleDrawHandSize; ++p) {
                if ((thrown >> p) & 1u)
                    stayOut |= uint64_t(1) << before.CodeAt(p);
            }
            const uint64_t back = kEveryCode & ~freeMask & ~stayOut;
            if (shuffleCount_ < kShufflesKept)
                shuffledBack_[shuffleCount_] = back;
            ++shuffleCount_;
            return freeMask | back;
        }

        // Steps 3 and 4: the lowest deuce-to-seven value wins; k hands on it share the trial.
        // A trial bumps one counter, that of its set of hands on the best value; Counts reads
        // each hand's outcomes off them.
        // kFixed: some hands may come after activeCount_ (with later draws only: one draw
        // values its hands of no open position from fixedValue_ as it deals).
        template <int kHands, bool kFixed>
        [[gnu::always_inline]] void Score(const HandValue values[kTripleDrawMaxHands])
        {
            // The dealt hands' best first, begun from a constant as without fixed hands: begun
            // from fixedBest_, a two-hand one-draw run ran at 0.65x.
            HandValue best = kAboveEveryValue;
            for (int h = 0; h < Hands<kHands>(); ++h)
                best = LowBeats(values[h], best) ? values[h] : best;
            uint32_t winners = 0;
            if constexpr (kFixed) {
                best = LowBeats(fixedBest_, best) ? fixedBest_ : best;
                // A mask, not a branch: whether a fixed hand is on the best value is random.
                winners = fixedWinners_ & (0u - uint32_t(best == fixedBest_));
            }
            for (int h = 0; h < Hands<kHands>(); ++h)
                winners |= uint32_t(values[h] == best) << h;
            ++byWinners_[winners];
            if constexpr (kFinalHands) {
                const int sharing = std::popcount(winners);
                auto count = [&](int h, HandValue value) {
                    const int sharers = value == best ? sharing : 0;
                    FinalHandCounts& finals = finalHands_[h];
                    const uint64_t units = PotUnits(sharers);
                    finals.Count(TripleDrawFinalRowOf(value), sharers == 1, units);
                    if (value == kNumberOne) [[unlikely]]
                        finals.Count(kFinalLow75432, sharers == 1, units);
                };
                for (int h = 0; h < Hands<kHands>(); ++h)
                    count(h, values[h]);
                for (int h = activeCount_; kFixed && h < handCount_; ++h)
                    count(h, fixedValue_[h]);
            }
        }

        template <int kHands> int Hands() const { return kHands != 0 ? kHands : activeCount_; }

        [[gnu::always_inline]] static HandValue Evaluate(const HandCards& cards)
        {
            return EvaluateDeuceToSevenPacked(cards.packed);
        }

        uint64_t freeMask_; // the Deck after the typed and dead cards were claimed
        uint32_t remaining_;
        int handCount_ = 0;
        int activeCount_ = 0; // the hands dealt cards, before those never dealt one
        uint8_t internalOf_[kTripleDrawMaxHands] = {}; // a table hand's place in the arrays below
        HandValue fixedBest_ = kAboveEveryValue; // of the hands never dealt a card
        uint32_t fixedWinners_ = 0; // those of them on fixedBest_, by their places
        int laterDraws_ = 0;
        int openCount_ = 0;
        uint8_t openHand_[kMaxOpenSlots] = {};
        uint8_t openPos_[kMaxOpenSlots] = {};
        DiscardChooser choosers_[kTripleDrawMaxHands][kTripleDrawLaterDraws];
        uint8_t openOf_[kTripleDrawMaxHands] = {}; // open positions of each hand
        uint8_t openMask_[kTripleDrawMaxHands] = {}; // bit p: position p is open
        std::shared_ptr<const DealValues> dealValues_; // one draw only, when asked for
        const HandValue* byDeal_[kTripleDrawMaxHands] = {}; // into *dealValues_
        std::shared_ptr<const FirstThrows> firstThrows_; // later draws only, when asked for
        const uint8_t* firstThrowsByDeal_[kTripleDrawMaxHands] = {}; // into *firstThrows_
        const ThrownHand* firstThrownByDeal_[kTripleDrawMaxHands] = {}; // into *firstThrows_
        const ThrownHand* firstThrown_ = nullptr; // some hand's: the first draw plays by them
        FirstDealKey firstDealKeys_[kTripleDrawMaxHands] = {};
        bool fixed_[kTripleDrawMaxHands] = {}; // no card is ever dealt to it
        HandValue fixedValue_[kTripleDrawMaxHands] = {};
        HandCards slots_[kTripleDrawMaxHands] = {}; // the known cards of the first draw
        HandCards current_[kTripleDrawMaxHands] = {}; // after the later draws
        uint64_t byWinners_[1 << kTripleDrawMaxHands] = {}; // trials by the hands on the best value
        FinalHandCounts finalHands_[kTripleDrawMaxHands] = {}; // only with kFinalHands
        uint64_t deadCards_ = 0; // the dead cards by their codes: they never come back
        uint64_t shuffledTrials_ = 0;
        int shuffleCount_ = 0; // of the last trial
        uint64_t shuffledBack_[kShufflesKept] = {}; // by card code
    };

} // namespace

struct TripleDrawTrials::Kernel {
    TripleDrawKernel<false> kernel;
};

TripleDrawTrials::TripleDrawTrials(const Deck& deck, const TripleDrawSim& sim)
    : kernel_(std::make_unique<Kernel>(Kernel { TripleDrawKernel<false>(deck, sim, false) }))
{
}

TripleDrawTrials::~TripleDrawTrials() = default;

// The kind that can shuffle discards back plays any table.
EngineStatus TripleDrawTrials::RunTrial(Rng& rng) { return kernel_->kernel.RunTrial(rng); }

OutcomeCounts TripleDrawTrials::Counts(int hand) const { return kernel_->kernel.Counts(hand); }

uint64_t TripleDrawTrials::ShuffledTrials() const { return kernel_->kernel.ShuffledTrials(); }

int TripleDrawTrials::FinalCard(int hand, int position) const
{
    return kernel_->kernel.FinalCard(hand, position);
}

int TripleDrawTrials::ShuffleCount() const { return kernel_->kernel.ShuffleCount(); }

uint64_t TripleDrawTrials::ShuffledBack(int i) const
{
    return i < kShufflesKept ? kernel_->kernel.ShuffledBack(i) : 0;
}

namespace {

    // The trials on the kernel of the table's kind; with Ok, the merged counts into sim.
    template <bool kRoomy, bool kFinalHands>
    EngineStatus PlayTrials(TripleDrawSim& sim, const Deck& deck, uint64_t trials, uint64_t runKey,
        const RunControl& control)
    {
        TripleDrawKernel<kRoomy, kFinalHands> kernel(deck, sim);
        const EngineStatus status = RunTrials(kernel, trials, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h) {
            sim.hands[h].counts = kernel.Counts(h);
            if constexpr (kFinalHands)
                sim.hands[h].finalHands = kernel.FinalHands(h);
        }
        sim.shuffledTrials = kernel.ShuffledTrials();
        sim.countedFinalHands = kFinalHands;
        return status;
    }

    template <bool kRoomy>
    EngineStatus PlayTrials(TripleDrawSim& sim, const Deck& deck, uint64_t trials, uint64_t runKey,
        const RunControl& control)
    {
        return control.finalHands ? PlayTrials<kRoomy, true>(sim, deck, trials, runKey, control)
                                  : PlayTrials<kRoomy, false>(sim, deck, trials, runKey, control);
    }

} // namespace

namespace {

    // Exact mode, one draw: every deal of the open positions by its deuce-to-seven value.
    // The number one counts under its row apart, which no other value reaches.
    EngineStatus EnumerateDeals(TripleDrawSim& sim, const Deck& deck, const RunControl& control)
    {
        auto score = [](uint64_t cards) {
            const HandValue value = EvaluateDeuceToSevenPacked(CodesOfIndexes(cards));
            const int row = value == kNumberOne ? kFinalLow75432 : TripleDrawFinalRowOf(value);
            return std::pair<uint32_t, int> { value, row };
        };
        DrawExactCounts counts[kDrawExactMaxHands];
        const EngineStatus status = EnumerateDrawRecord(sim, deck.freeMask, control, score, counts);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h) {
            TripleDrawHand& hand = sim.hands[h];
            hand.counts = counts[h].Outcomes();
            if (control.finalHands) {
                for (int row = 0; row < kTripleDrawFinalRows; ++row) {
                    if (row != kFinalLow75432)
                        AddFinalHandRow(hand.finalHands, row, counts[h], row);
                }
                AddFinalHandRow(hand.finalHands, kFinalLow7, counts[h], kFinalLow75432);
                AddFinalHandRow(hand.finalHands, kFinalLow75432, counts[h], kFinalLow75432);
            }
        }
        sim.countedFinalHands = control.finalHands;
        return status;
    }

} // namespace

EngineStatus SetupTripleDraw(TripleDrawSim& sim, Deck& deck, Trace& trace)
{
    trace.Print("----------\nTriple Draw sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    sim.shuffledTrials = 0;
    sim.exactDeals = 0;
    sim.countedFinalHands = false;
    const SlotLayout layout = LayoutOf(sim, kTripleDrawHandSize);
    const EngineStatus status = ClaimSlots(deck, layout, trace, sim.dupRank, sim.dupSuit);
    if (status != EngineStatus::Ok)
        return status;
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = OutcomeCounts {};
        sim.hands[h].finalHands = FinalHandCounts {};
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

    if (control.exact) {
        sim.status
            = sim.draws == 1 ? EnumerateDeals(sim, deck, control) : EngineStatus::NoExactMode;
    } else {
        const uint64_t runKey = launchRng.DrawRunKey();
        const uint64_t trials = uint64_t(uint32_t(sim.trials));
        sim.status = HoldsEveryThrow(deck, sim)
            ? PlayTrials<true>(sim, deck, trials, runKey, control)
            : PlayTrials<false>(sim, deck, trials, runKey, control);
    }
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;

    trace.Print("----------\nResults:\n");
    for (int h = 0; h < sim.handCount; ++h) {
        TripleDrawHand& hand = sim.hands[h];
        hand.pct = Percentages(hand.counts, TrialsRun(sim));
        TraceHandResult(trace, h, hand.pct);
    }
    return sim.status;
}

} // namespace oddsmill
