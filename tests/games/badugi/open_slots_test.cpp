// The open-slot tables against the evaluator and PackDiscards they stand in for: for every
// deal of the open slots of every hand shape, under draw standards that stand pat, keep and
// break, the same value, the same numbers drawn and the same positions thrown.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "badugi_test_util.h"
#include "games/badugi/evaluate_cases.h"
#include "games/badugi/kernel.h"
#include "games/badugi/open_slots.h"

namespace oddsmill {
namespace {

    // Numbers 0..11 cover both parities, every value mod 3 and every two lowest bits; the
    // second, half the first, makes all four parity pairs for the cases that draw twice.
    constexpr int kFirstNumbers = 12;

    // Compares one deal under every script. Returns false on the first difference.
    bool SameAsEvaluator(
        const OpenSlotTable& table, const uint8_t cards[kBadugiHandSize], const KeepLimits& limits)
    {
        const OpenSlotEntry entry
            = table.entries.at(OpenSlotKey(table, badugi_cases::PackHand(cards)));
        for (int first = 0; first < kFirstNumbers; ++first) {
            const int script[2] = { first, first >> 1 };
            Rng plain, looked;
            plain.Script(script, 2);
            looked.Script(script, 2);
            KeepList keep = 0;
            const BadugiValue value = EvaluateBadugiIndexes(cards, keep, plain);
            int count = 0;
            const uint32_t list = PackDiscards(keep, value & 0x1FFF, limits, count);

            const uint32_t outcome
                = OpenSlotOutcome(OpenSlotChoice(entry), [&looked] { return looked.Next(); });
            int tableCount = -1;
            const uint32_t tableList = OpenSlotDiscards(entry, outcome, tableCount);
            const uint32_t used = count == 0 ? 0 : uint32_t(~uint64_t(0) >> (64 - 8 * count));
            const bool same = OpenSlotValue(entry) == value
                && looked.ScriptedUsed() == plain.ScriptedUsed() && tableCount == count
                && (tableList & used) == (list & used);
            EXPECT_TRUE(same) << "cards " << int(cards[0]) << ' ' << int(cards[1]) << ' '
                              << int(cards[2]) << ' ' << int(cards[3]) << " first number " << first
                              << std::hex << ": value " << OpenSlotValue(entry) << '/' << value
                              << " thrown " << tableList << '/' << list << std::dec << " count "
                              << tableCount << '/' << count << " drawn " << looked.ScriptedUsed()
                              << '/' << plain.ScriptedUsed();
            if (!same)
                return false;
        }
        return true;
    }

    // Typed cards of every hand shape a table serves: pairs, trips, shared and different suits.
    const char* const kTwoTyped[] = { "Ah 2c", "7c 7d", "2c 5c", "Kd Qd" };
    const char* const kThreeTyped[]
        = { "8h Jc Qd", "7h 7d 7s", "4c 4d 9c", "2s 5s 9s", "Ac 2c 2d" };
    // Standards that never reject, reject a rough badugi, break most three-card hands, keep
    // only the best cards, and every limit at the ace.
    const char* const kStandards[] = { "", "Q8", "K76", "5432", "J", "AAAA" };

    // Every placement of `typed` (in order) around the open positions `openMask`, every
    // standard, every deal of the open slots from the cards left.
    void CompareShape(const char* typed, uint32_t openMask, int& deals)
    {
        const auto typedCards = test::CardsOf(typed);
        uint8_t start[kBadugiHandSize] = {};
        bool open[kBadugiHandSize] = {};
        uint64_t free = (uint64_t(1) << kDeckSize) - 1;
        std::vector<int> positions;
        size_t next = 0;
        for (int p = 0; p < kBadugiHandSize; ++p) {
            open[p] = ((openMask >> p) & 1) != 0;
            if (open[p]) {
                positions.push_back(p);
                continue;
            }
            const auto& [rank, suit] = typedCards.at(next++);
            start[p] = uint8_t(CardIndex(rank, suit));
            free &= ~(uint64_t(1) << start[p]);
        }
        ASSERT_EQ(next, typedCards.size());
        // A dead card as well: the table must leave out every card the slots cannot get.
        free &= ~(uint64_t(1) << test::IndexOf("Ks"));
        for (const char* standardText : kStandards) {
            const KeepLimits limits = LimitsOf(test::StandardOf(standardText));
            const OpenSlotTable table = BuildOpenSlotTable(start, open, limits, free);
            ASSERT_EQ(table.openCount, int(positions.size()));
            uint8_t cards[kBadugiHandSize] = { start[0], start[1], start[2], start[3] };
            for (int a = 0; a < kDeckSize; ++a) {
                if (((free >> a) & 1) == 0)
                    continue;
                cards[positions[0]] = uint8_t(a);
                if (positions.size() == 1) {
                    ++deals;
                    if (!SameAsEvaluator(table, cards, limits))
                        return;
                    continue;
                }
                for (int b = 0; b < kDeckSize; ++b) {
                    if (b == a || ((free >> b) & 1) == 0)
                        continue;
                    cards[positions[1]] = uint8_t(b);
                    ++deals;
                    if (!SameAsEvaluator(table, cards, limits))
                        return;
                }
            }
        }
    }

    TEST(BadugiOpenSlot, EveryDealOfOneOpenSlotMatchesTheEvaluator)
    {
        int deals = 0;
        for (const char* typed : kThreeTyped) {
            for (int p = 0; p < kBadugiHandSize; ++p)
                CompareShape(typed, 1u << p, deals);
        }
        // 5 hands, 4 places of the open slot, 6 standards, 48 cards.
        EXPECT_EQ(deals, 5 * 4 * 6 * 48);
    }

    TEST(BadugiOpenSlot, EveryDealOfTwoOpenSlotsMatchesTheEvaluator)
    {
        int deals = 0;
        for (const char* typed : kTwoTyped) {
            for (uint32_t mask = 0; mask < 16; ++mask) {
                if (std::popcount(mask) == 2)
                    CompareShape(typed, mask, deals);
            }
        }
        // 4 hands, 6 places of the open slots, 6 standards, 49 * 48 ordered deals.
        EXPECT_EQ(deals, 4 * 6 * 6 * 49 * 48);
    }

    TEST(BadugiOpenSlot, HandsWithNoOrManyOpenSlotsHaveNoTable)
    {
        const uint8_t start[kBadugiHandSize] = { 0, 14, 28, 42 };
        const KeepLimits limits = LimitsOf(kKingStandard);
        const uint64_t free = (uint64_t(1) << kDeckSize) - 1;
        for (const uint32_t mask : { 0u, 7u, 11u, 15u }) {
            bool open[kBadugiHandSize];
            for (int p = 0; p < kBadugiHandSize; ++p)
                open[p] = ((mask >> p) & 1) != 0;
            const OpenSlotTable table = BuildOpenSlotTable(start, open, limits, free);
            EXPECT_EQ(table.openCount, 0) << mask;
            EXPECT_TRUE(table.entries.empty()) << mask;
        }
    }

    // Each way a choice reads its numbers, pinned by hand: the comparisons above are only as
    // good as the evaluator's reading, so each kind of choice must really occur.
    TEST(BadugiOpenSlot, EveryKindOfChoiceOccurs)
    {
        struct Case {
            const char* typed; // two cards at positions 0 and 1
            const char* dealt; // the open positions 2 and 3
            BadugiChoiceDraw choice;
        };
        const Case kCases[] = {
            { "Ah 2c", "3d 4s", kChoiceFixed },
            { "2c 2d", "5h 7s", kChoiceParity }, // a pair and two singles in four suits
            { "7c 7d", "7h 2s", kChoiceThird }, // trips and an odd card in four suits
            { "7c 7d", "7h 7s", kChoiceQuarter }, // four of a kind
            { "7c 7d", "9h 9s", kChoiceTwoParities }, // two pairs in four suits
        };
        const bool open[kBadugiHandSize] = { false, false, true, true };
        for (const Case& c : kCases) {
            const auto typed = test::CardsOf(c.typed);
            const auto dealt = test::CardsOf(c.dealt);
            const uint8_t start[kBadugiHandSize]
                = { uint8_t(CardIndex(typed[0].first, typed[0].second)),
                      uint8_t(CardIndex(typed[1].first, typed[1].second)), 0, 0 };
            const uint64_t free = (uint64_t(1) << kDeckSize) - 1 - (uint64_t(1) << start[0])
                - (uint64_t(1) << start[1]);
            const OpenSlotTable table
                = BuildOpenSlotTable(start, open, LimitsOf(kKingStandard), free);
            const uint32_t key = uint32_t(CardIndex(dealt[0].first, dealt[0].second))
                | uint32_t(CardIndex(dealt[1].first, dealt[1].second)) << kOpenSlotKeyBits;
            EXPECT_EQ(OpenSlotChoice(table.entries.at(key)), c.choice) << c.typed << ' ' << c.dealt;
        }
    }

    // The counts of two kernels, hand by hand.
    template <class Kernel>
    void ExpectSameCounts(const Kernel& looked, const Kernel& evaluated, int hands)
    {
        EXPECT_EQ(looked.ShuffledTrials(), evaluated.ShuffledTrials());
        for (int h = 0; h < hands; ++h) {
            const BadugiCounters& x = looked.Counters(h);
            const BadugiCounters& y = evaluated.Counters(h);
            for (int o = 0; o < kOutcomes; ++o) {
                for (int c = 0; c < kSizeClasses; ++c)
                    EXPECT_EQ(x.byOutcome[o][c], y.byOutcome[o][c]) << "hand " << h;
            }
            for (int k = 0; k <= kMaxSharers; ++k)
                EXPECT_EQ(x.shares.bySharers[k], y.shares.bySharers[k]) << "hand " << h;
            for (int r = 0; r < kMaxFinalHandRows; ++r) {
                const FinalHandTally& p = looked.FinalHands(h).rows[r];
                const FinalHandTally& q = evaluated.FinalHands(h).rows[r];
                EXPECT_EQ(p.trials, q.trials) << "hand " << h << " row " << r;
                EXPECT_EQ(p.wins, q.wins) << "hand " << h << " row " << r;
                EXPECT_EQ(p.units, q.units) << "hand " << h << " row " << r;
            }
        }
    }

    constexpr uint64_t kTrials = 3000;

    // Three blocks of kTrials of run key `key`: whole blocks on `whole` and `other`, the same
    // trials one by one on `stepped`; the three generators must end each block alike.
    template <class Whole, class Other, class Stepped>
    void RunSideBySide(Whole& whole, Other& other, Stepped& stepped, uint64_t key)
    {
        for (uint64_t block = 0; block < 3; ++block) {
            Rng a(key, block), b(key, block), c(key, block);
            ASSERT_EQ(whole.RunBlock(a, block * kTrials, kTrials), EngineStatus::Ok);
            ASSERT_EQ(other.RunBlock(b, block * kTrials, kTrials), EngineStatus::Ok);
            for (uint64_t t = 0; t < kTrials; ++t)
                ASSERT_EQ(stepped.RunTrial(c), EngineStatus::Ok);
            EXPECT_TRUE(a.SameState(b)) << "block " << block;
            EXPECT_TRUE(a.SameState(c)) << "block " << block;
        }
    }

    // Whole blocks with the tables against the same blocks evaluating every hand, and against
    // the same trials run one by one on the general trial: the same counts, final hands,
    // shuffles and numbers drawn.
    template <class Kernel>
    void ExpectSameBlocks(const BadugiPlan& plan, const Deck& deck, int hands, uint64_t& shuffled)
    {
        BadugiPlan reference = plan;
        reference.evaluateEveryHand = true;
        Kernel looked(plan, deck), evaluated(reference, deck), stepped(reference, deck);
        ASSERT_NO_FATAL_FAILURE(RunSideBySide(looked, evaluated, stepped, 12345));
        ExpectSameCounts(looked, evaluated, hands);
        ExpectSameCounts(looked, stepped, hands);
        shuffled += looked.ShuffledTrials();
    }

    // The plain instance's tally (one counter a trial by the set of hands holding the best)
    // against the final-hands instance's, which tallies hand by hand: the same outcomes by
    // size and ties by sharers on the same blocks, whole and trial by trial.
    void ExpectPlainTallyAsFinalHands(
        const BadugiPlan& plan, const Deck& deck, int hands, uint64_t& tiesSeen)
    {
        BadugiKernel plainBlocks(plan, deck), plainSteps(plan, deck);
        BadugiFinalHandsKernel counted(plan, deck);
        ASSERT_NO_FATAL_FAILURE(RunSideBySide(plainBlocks, counted, plainSteps, 777));
        uint64_t ties = 0;
        for (int h = 0; h < hands; ++h) {
            const BadugiCounters x = plainBlocks.Counters(h);
            const BadugiCounters y = plainSteps.Counters(h);
            const BadugiCounters z = counted.Counters(h);
            uint64_t trials = 0;
            for (int o = 0; o < kOutcomes; ++o) {
                for (int c = 0; c < kSizeClasses; ++c) {
                    EXPECT_EQ(x.byOutcome[o][c], z.byOutcome[o][c]) << "hand " << h;
                    EXPECT_EQ(y.byOutcome[o][c], z.byOutcome[o][c]) << "hand " << h;
                    trials += x.byOutcome[o][c];
                    ties += o == kOutcomeTie ? x.byOutcome[o][c] : 0;
                }
            }
            EXPECT_EQ(trials, 3 * kTrials) << "hand " << h;
            for (int k = 0; k <= kMaxSharers; ++k) {
                EXPECT_EQ(x.shares.bySharers[k], z.shares.bySharers[k]) << "hand " << h;
                EXPECT_EQ(y.shares.bySharers[k], z.shares.bySharers[k]) << "hand " << h;
            }
        }
        EXPECT_EQ(plainBlocks.ShuffledTrials(), counted.ShuffledTrials());
        EXPECT_EQ(plainSteps.ShuffledTrials(), counted.ShuffledTrials());
        tiesSeen += ties;
    }

    TEST(BadugiOpenSlots, RunsCountAsEvaluatingEveryHand)
    {
        using test::HandInput;
        struct Deal {
            std::vector<HandInput> hands;
            const char* dead;
            int draws;
        };
        // One and two open slots beside hands with none or more, standards that stand pat,
        // keep and break (so that typed cards are thrown too), pairs and trips typed, and six
        // hands whose later draws run the Deck out and shuffle the discards back.
        const Deal kDeals[] = {
            { { { "Ah 2c", "Q8", "KJ" }, { "8h Jc Qd", "K", "K" }, { "Td Jh Qc Ks", "", "" } }, "",
                3 },
            { { { "Ac 3d 5h", "", "" }, { "2s 4c", "", "" } }, "Kd", 1 },
            { { { "7c 7d", "KK", "K9" }, { "4h 4d 4s", "9", "8" }, { "", "KKKK", "KKKK" } }, "Qd",
                3 },
            { { { "2d 3d", "98", "76" }, { "Kc Qh Js", "5", "5" }, { "6c", "K87", "765" } }, "As",
                2 },
            { { { "Ac 2d", "AAAA", "AAAA" }, { "3c 4d", "KK", "K8" }, { "5c 6d", "AAAA", "AAAA" },
                  { "7c 8d", "KK", "KK" }, { "9c Td", "AAAA", "AAAA" }, { "Jc Qd", "KK", "KK" } },
                "", 3 },
        };
        uint64_t shuffled = 0, ties = 0;
        for (const Deal& deal : kDeals) {
            SCOPED_TRACE(deal.hands[0].cards + " draws " + std::to_string(deal.draws));
            BadugiSim sim;
            test::FillSim(sim, deal.hands, deal.dead, 9000, deal.draws);
            Deck deck;
            BadugiPlan plan;
            Trace silent;
            ASSERT_EQ(SetupBadugi(sim, deck, plan, silent), EngineStatus::Ok);
            ExpectSameBlocks<BadugiKernel>(plan, deck, sim.handCount, shuffled);
            ExpectSameBlocks<BadugiFinalHandsKernel>(plan, deck, sim.handCount, shuffled);
            ExpectPlainTallyAsFinalHands(plan, deck, sim.handCount, ties);
        }
        // The six-hand deal shuffles: the tables are checked on that path as well.
        EXPECT_GT(shuffled, 0u);
        EXPECT_GT(ties, 0u);
    }

    // The plain blocks come one per hand count and number of draws: each, with its final-hands
    // twin, against the general trial, with every hand shape (typed cards 0 to 4) in every
    // seat. Without dead cards only five or six hands over three draws can run the Deck out,
    // so every other pair runs on its plain block.
    TEST(BadugiOpenSlots, EveryPlainBlockCountsAsTheGeneralTrial)
    {
        // Typed cards are taken in this order, so the hands mix pairs, suits and ranks.
        const std::vector<std::string> kCards
            = { "Ah", "2c", "3d", "7s", "5h", "5c", "Kd", "9s", "4h", "Tc", "Jd", "4s", "8h", "Qc",
                  "2d", "Ks", "6h", "8c", "9d", "Js", "3h", "Ac", "6d", "Ts" };
        const std::string kDraw2 = "K976", kDraw3 = "Q865";
        uint64_t shuffled = 0, ties = 0;
        for (int hands = 1; hands <= kBadugiMaxHands; ++hands) {
            for (int draws = 1; draws <= kBadugiMaxDraws; ++draws) {
                for (int rotation = 0; rotation <= kBadugiHandSize; ++rotation) {
                    std::vector<test::HandInput> inputs;
                    size_t next = 0;
                    for (int h = 0; h < hands; ++h) {
                        const int typed = (h + rotation) % (kBadugiHandSize + 1);
                        const int open = kBadugiHandSize - typed;
                        std::string cards;
                        for (int k = 0; k < typed; ++k)
                            cards += (k != 0 ? " " : "") + kCards[next++];
                        inputs.push_back({ cards, kDraw2.substr(0, size_t(open)),
                            kDraw3.substr(0, size_t(open)) });
                    }
                    SCOPED_TRACE(std::to_string(hands) + " hands, " + std::to_string(draws)
                        + " draws, rotation " + std::to_string(rotation));
                    BadugiSim sim;
                    test::FillSim(sim, inputs, "", 9000, draws);
                    Deck deck;
                    BadugiPlan plan;
                    Trace silent;
                    ASSERT_EQ(SetupBadugi(sim, deck, plan, silent), EngineStatus::Ok);
                    ExpectSameBlocks<BadugiKernel>(plan, deck, hands, shuffled);
                    ExpectSameBlocks<BadugiFinalHandsKernel>(plan, deck, hands, shuffled);
                    ExpectPlainTallyAsFinalHands(plan, deck, hands, ties);
                }
            }
        }
        EXPECT_GT(ties, 0u);
    }

} // namespace
} // namespace oddsmill
