// The Badugi engine: the order of random numbers in a trial, the setup's failures and trace,
// fixed outcomes, and invariants of whole runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "badugi_test_util.h"
#include "games/badugi/kernel.h"

namespace oddsmill {
namespace {

    using test::FillSim;
    using test::HandInput;
    using test::IndexOf;

    // Collects what the engine traces.
    class TraceCapture {
    public:
        TraceCapture()
            : file_(open_memstream(&buffer_, &size_))
            , trace_(file_)
        {
        }
        ~TraceCapture()
        {
            std::fclose(file_);
            std::free(buffer_);
        }
        Trace& trace() { return trace_; }
        std::string Text()
        {
            std::fflush(file_);
            return std::string(buffer_, size_);
        }

    private:
        char* buffer_ = nullptr;
        size_t size_ = 0;
        std::FILE* file_;
        Trace trace_;
    };

    // The free cards of the engine's Deck as the test sees them: gives the number that makes
    // the next deal produce a chosen card (the r-th free card in index order).
    class DeckMirror {
    public:
        explicit DeckMirror(const std::string& claimed)
        {
            for (bool& f : free_)
                f = true;
            for (const auto& [rank, suit] : test::CardsOf(claimed))
                free_[CardIndex(rank, suit)] = false;
        }
        int NumberFor(const char* card)
        {
            const int index = IndexOf(card);
            EXPECT_TRUE(free_[index]) << card;
            int r = 0;
            for (int i = 0; i < index; ++i)
                r += free_[i] ? 1 : 0;
            free_[index] = false;
            return r;
        }

    private:
        bool free_[kDeckSize];
    };

    std::vector<int> Indexes(const char* text)
    {
        std::vector<int> out;
        for (const auto& [rank, suit] : test::CardsOf(text))
            out.push_back(CardIndex(rank, suit));
        return out;
    }

    uint64_t MaskOf(const char* text)
    {
        uint64_t mask = 0;
        for (int index : Indexes(text))
            mask |= uint64_t(1) << index;
        return mask;
    }

    // Every card that is not in `live` (nor typed): the dead cards of a small Deck.
    std::string AllCardsBut(const std::string& live)
    {
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            if (live.find(card) == std::string::npos)
                dead += card + " ";
        }
        return dead;
    }

    std::vector<int> FinalOf(const BadugiKernel& kernel, int hand)
    {
        const uint8_t* cards = kernel.FinalCards(hand);
        return { cards[0], cards[1], cards[2], cards[3] };
    }

    TEST(BadugiEngine, TwoDrawTrialUsesNumbersInTheWrittenOrder)
    {
        BadugiSim sim;
        FillSim(sim, { { "Ah 2c", "Q8", "" }, { "8h Jc Qd", "K", "" } }, "", 5000, 2);
        Deck deck;
        BadugiPlan plan;
        Trace silent;
        ASSERT_EQ(SetupBadugi(sim, deck, plan, silent), EngineStatus::Ok);
        BadugiKernel kernel(plan, deck);

        DeckMirror mirror("Ah 2c 8h Jc Qd");
        std::vector<int> script;
        // The first draw: every open slot in hand and slot order.
        script.push_back(mirror.NumberFor("7d")); // hand 0, slot 2
        script.push_back(mirror.NumberFor("7s")); // hand 0, slot 3
        script.push_back(mirror.NumberFor("8s")); // hand 1, slot 3
        // The 2nd draw: the evaluator's numbers of every hand, then the replacements.
        script.push_back(1); // Ah 2c 7d 7s: odd keeps 7d, throws 7s
        script.push_back(0); // 8h Jc Qd 8s: even keeps 8s, throws 8h
        script.push_back(mirror.NumberFor("3s")); // hand 0, slot 3
        script.push_back(mirror.NumberFor("5h")); // hand 1, slot 0

        for (int trial = 0; trial < 2; ++trial) {
            SCOPED_TRACE(trial); // the second trial proves the Deck was restored
            Rng rng;
            rng.Script(script.data(), script.size());
            ASSERT_EQ(kernel.RunTrial(rng), EngineStatus::Ok);
            EXPECT_EQ(rng.ScriptedUsed(), script.size());
            EXPECT_EQ(FinalOf(kernel, 0), Indexes("Ah 2c 7d 3s"));
            EXPECT_EQ(FinalOf(kernel, 1), Indexes("5h Jc Qd 8s"));
            EXPECT_EQ(kernel.FinalValue(0), 0x10047u);
            EXPECT_EQ(kernel.FinalValue(1), 0x10C90u);
        }
        EXPECT_EQ(kernel.Counters(0).byOutcome[kOutcomeWin][kSizeBadugi], 2u);
        EXPECT_EQ(kernel.Counters(1).byOutcome[kOutcomeLose][kSizeBadugi], 2u);
    }

    TEST(BadugiEngine, OneDrawTrialUsesOnlyTheDeals)
    {
        BadugiSim sim;
        // Non-badugi typed hands: with one draw they never reach the evaluator's choices.
        FillSim(sim, { { "Kh Kd Ks", "", "" }, { "2h 2d 3h 3d", "", "" } }, "", 5000, 1);
        Deck deck;
        BadugiPlan plan;
        Trace silent;
        ASSERT_EQ(SetupBadugi(sim, deck, plan, silent), EngineStatus::Ok);
        BadugiKernel kernel(plan, deck);
        DeckMirror mirror("Kh Kd Ks 2h 2d 3h 3d");
        const int script[] = { mirror.NumberFor("Kc"), 5, 6, 7 };
        Rng rng;
        rng.Script(script, 4);
        ASSERT_EQ(kernel.RunTrial(rng), EngineStatus::Ok);
        EXPECT_EQ(rng.ScriptedUsed(), 1u);
        EXPECT_EQ(FinalOf(kernel, 0), Indexes("Kh Kd Ks Kc"));
        EXPECT_EQ(kernel.FinalValue(0), 0x41000u);
        EXPECT_EQ(kernel.FinalValue(1), 0x30006u);
    }

    TEST(BadugiEngine, SetupTraceAndDuplicates)
    {
        struct Case {
            std::vector<HandInput> hands;
            const char* dead;
            EngineStatus status;
            const char* duplicate;
            const char* trace;
        };
        const Case cases[] = {
            { { { "Ah 2c", "", "" }, { "", "", "" } }, "", EngineStatus::Ok, "",
                "----------\nBadigu sim - 2 hands, 5000 sims\n\nHand 0: Ah 2c -- --\n"
                "Hand 1: -- -- -- --\n\nDead cards: none\n" },
            { { { "Ah 2c", "", "" }, { "3d", "", "" } }, "2s 9h Th", EngineStatus::Ok, "",
                "----------\nBadigu sim - 2 hands, 5000 sims\n\nHand 0: Ah 2c -- --\n"
                "Hand 1: 3d -- -- --\n\nDead cards: 2s 9h Th \n" },
            // In a hand and among the dead cards: found while preparing the dead cards.
            { { { "Ah 2c", "", "" }, { "3d", "", "" } }, "Kd 2c", EngineStatus::DuplicateCard, "2c",
                "----------\nBadigu sim - 2 hands, 5000 sims\n\nHand 0: Ah 2c -- --\n"
                "Hand 1: 3d -- -- --\n" },
            // In hand 1 and hand 3: the setup stops while preparing hand 3.
            { { { "Ah 2c", "", "" }, { "3d", "", "" }, { "4h Ah", "", "" } }, "",
                EngineStatus::DuplicateCard, "Ah",
                "----------\nBadigu sim - 3 hands, 5000 sims\n\nHand 0: Ah 2c -- --\n"
                "Hand 1: 3d -- -- --\n" },
            // Twice in one hand.
            { { { "5s 5s", "", "" }, { "3d", "", "" } }, "", EngineStatus::DuplicateCard, "5s",
                "----------\nBadigu sim - 2 hands, 5000 sims\n\n" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.trace);
            BadugiSim sim;
            FillSim(sim, c.hands, c.dead, 5000, 1);
            Deck deck;
            BadugiPlan plan;
            TraceCapture capture;
            EXPECT_EQ(SetupBadugi(sim, deck, plan, capture.trace()), c.status);
            EXPECT_EQ(capture.Text(), c.trace);
            if (c.status == EngineStatus::DuplicateCard) {
                char card[kShortTextSize];
                CardShortText(sim.dupRank, sim.dupSuit, card);
                EXPECT_STREQ(card, c.duplicate);
            }
        }
    }

    // Runs a whole simulation on `threads` threads from a fresh launch generator.
    void Simulate(BadugiSim& sim, int threads = 2, Trace* trace = nullptr)
    {
        Rng launch;
        RunControl control;
        control.threads = threads;
        Trace silent;
        RunBadugiEngine(sim, launch, control, trace != nullptr ? *trace : silent);
    }

    void ExpectInvariants(const BadugiSim& sim)
    {
        double evSum = 0;
        for (int h = 0; h < sim.handCount; ++h) {
            const BadugiHand& hand = sim.hands[h];
            EXPECT_EQ(hand.counts.Trials(), uint64_t(sim.trials));
            EXPECT_NEAR(hand.pct.win + hand.pct.lose + hand.pct.tie, 100.0, 1e-9);
            EXPECT_EQ(hand.counts.Wins(), hand.winsBadugi + hand.winsThree + hand.winsShort);
            EXPECT_EQ(
                hand.counts.Losses(), hand.lossesBadugi + hand.lossesThree + hand.lossesShort);
            EXPECT_EQ(hand.counts.Ties(), hand.tiesBadugi + hand.tiesThree + hand.tiesShort);
            for (int k = sim.handCount + 1; k <= kMaxSharers; ++k)
                EXPECT_EQ(hand.counts.bySharers[k], 0u) << k << " sharing";
            evSum += hand.pct.ev;
        }
        EXPECT_NEAR(evSum, 100.0, 1e-9);
    }

    TEST(BadugiEngine, TypedHandsGiveFixedOutcomes)
    {
        BadugiSim sim;
        FillSim(sim, { { "Ah 2c 3d 4s", "", "" }, { "Kh Kd Ks Kc", "", "" } }, "", 5000, 1);
        Simulate(sim);
        ASSERT_EQ(sim.status, EngineStatus::Ok);
        EXPECT_EQ(sim.hands[0].winsBadugi, 5000u);
        EXPECT_EQ(sim.hands[1].lossesShort, 5000u);
        EXPECT_EQ(sim.hands[0].pct.win, 100.0);
        EXPECT_EQ(sim.hands[0].pct.ev, 100.0);
        EXPECT_EQ(sim.hands[1].pct.lose, 100.0);
        EXPECT_EQ(sim.hands[1].pct.ev, 0.0);
        ExpectInvariants(sim);

        // Equal values whatever the suits: every trial is a two-way tie.
        FillSim(sim, { { "Ah 2c 3d 4s", "", "" }, { "As 2d 3h 4c", "", "" } }, "", 5000, 1);
        Simulate(sim);
        ASSERT_EQ(sim.status, EngineStatus::Ok);
        for (int h = 0; h < 2; ++h) {
            EXPECT_EQ(sim.hands[h].pct.tie, 100.0);
            EXPECT_EQ(sim.hands[h].badugiTiePct, 100.0);
            EXPECT_EQ(sim.hands[h].counts.bySharers[1 + 1], 5000u);
            EXPECT_EQ(sim.hands[h].pct.ev, 50.0);
        }
        ExpectInvariants(sim);

        // A three-way tie is a third of the pot each.
        FillSim(sim,
            { { "Ah 2c 3d 4s", "", "" }, { "As 2d 3h 4c", "", "" }, { "Ac 2h 3s 4d", "", "" } }, "",
            5000, 1);
        Simulate(sim);
        ASSERT_EQ(sim.status, EngineStatus::Ok);
        for (int h = 0; h < 3; ++h) {
            EXPECT_EQ(sim.hands[h].counts.bySharers[2 + 1], 5000u);
            EXPECT_NEAR(sim.hands[h].pct.ev, 100.0 / 3, 1e-9);
        }
        ExpectInvariants(sim);
    }

    TEST(BadugiEngine, TypedNonBadugiThrowsOutsideItsBestSubHand)
    {
        // Ah Ac 2d 3s has no standard, yet before the 2nd draw it throws one ace; with two
        // draws it finishes with four cards more often than with one.
        BadugiSim one, two;
        FillSim(one, { { "Ah Ac 2d 3s", "", "" }, { "Kh Kd", "KK", "KK" } }, "", 20000, 1);
        FillSim(two, { { "Ah Ac 2d 3s", "", "" }, { "Kh Kd", "KK", "KK" } }, "", 20000, 2);
        Simulate(one);
        Simulate(two);
        ASSERT_EQ(one.status, EngineStatus::Ok);
        ASSERT_EQ(two.status, EngineStatus::Ok);
        EXPECT_EQ(
            one.hands[0].winsBadugi + one.hands[0].tiesBadugi + one.hands[0].lossesBadugi, 0u);
        EXPECT_GT(two.hands[0].winsBadugi, 0u);
        ExpectInvariants(two);
    }

    TEST(BadugiEngine, ResultDoesNotDependOnThreads)
    {
        BadugiSim a, b;
        const std::vector<HandInput> hands
            = { { "Ah 2c", "Q8", "KJ" }, { "8h Jc Qd", "K", "K" }, { "Td Jh Qc Ks", "", "" } };
        FillSim(a, hands, "2s 9h Th", 50000, 3);
        FillSim(b, hands, "2s 9h Th", 50000, 3);
        Simulate(a, 1);
        Simulate(b, 4);
        ASSERT_EQ(a.status, EngineStatus::Ok);
        for (int h = 0; h < 3; ++h) {
            EXPECT_EQ(a.hands[h].counts.Wins(), b.hands[h].counts.Wins());
            EXPECT_EQ(a.hands[h].counts.Losses(), b.hands[h].counts.Losses());
            EXPECT_EQ(a.hands[h].counts.Ties(), b.hands[h].counts.Ties());
            EXPECT_EQ(a.hands[h].winsThree, b.hands[h].winsThree);
            EXPECT_EQ(a.hands[h].pct.ev, b.hands[h].pct.ev);
        }
        ExpectInvariants(a);
    }

    TEST(BadugiEngine, ResultsTraceAndSlotsAfterARun)
    {
        BadugiSim sim;
        FillSim(sim, { { "Ah 2c 3d 4s", "", "" }, { "Kh Kd Ks Kc", "", "" } }, "", 5000, 1);
        TraceCapture capture;
        Simulate(sim, 2, &capture.trace());
        ASSERT_EQ(sim.status, EngineStatus::Ok);
        const std::string text = capture.Text();
        EXPECT_NE(text.find("Dead cards: none\n----------\nResults:\n"
                            "Hand 0: EV 100.0% ---- win 100.0%, lose 0.0%, tie 0.0%\n"
                            "Hand 1: EV 0.0% ---- win 0.0%, lose 100.0%, tie 0.0%\n"),
            std::string::npos)
            << text;
        // The engine's Deck is gone: no slot may keep pointing into it.
        for (int h = 0; h < 2; ++h) {
            for (const CardSlot& slot : sim.hands[h].slots)
                EXPECT_EQ(slot.card, nullptr);
        }
    }

    TEST(BadugiEngine, ACancelledRunReportsItsStatus)
    {
        BadugiSim sim;
        FillSim(sim, { { "Ah 2c", "", "" }, { "3d", "", "" } }, "", 100000, 1);
        std::atomic<bool> cancel { true };
        Rng launch;
        RunControl control;
        control.threads = 2;
        control.cancel = &cancel;
        Trace silent;
        RunBadugiEngine(sim, launch, control, silent);
        EXPECT_EQ(sim.status, EngineStatus::Cancelled);
    }

    TEST(BadugiEngine, AnEmptyDeckTakesBackTheEarlierDiscardsButNotTheDrawingHandsOwn)
    {
        // Three hands of four open slots, 14 live cards: the first draw leaves two.
        const std::string live = "Ac 2d 3h Kh 4c 5c 6d 7s 8c 9c Td Jd Qs 2h";
        BadugiSim sim;
        const HandInput open = { "", "KKKK", "KKKK" };
        FillSim(sim, { open, open, open }, AllCardsBut(live), 5000, 3);
        Deck deck;
        BadugiPlan plan;
        Trace silent;
        ASSERT_EQ(SetupBadugi(sim, deck, plan, silent), EngineStatus::Ok);
        ASSERT_EQ(deck.remaining, 14);
        BadugiKernel kernel(plan, deck);

        DeckMirror mirror(AllCardsBut(live));
        std::vector<int> script;
        for (const char* card :
            { "Ac", "2d", "3h", "Kh", "4c", "5c", "6d", "7s", "8c", "9c", "Td", "Jd" })
            script.push_back(mirror.NumberFor(card));
        // The 2nd draw (no hand has a pair, so the evaluator draws nothing): hand 0 throws Kh,
        // hand 1 5c, hand 2 9c and Jd. Qs and 2h are left for hands 0 and 1.
        script.push_back(1); // Qs, the second of 2h Qs
        script.push_back(0); // 2h, the last card
        // Hand 2 finds the Deck empty: Kh and 5c come back, its own 9c and Jd do not, nor the
        // dead cards or the cards in the hands. In index order: 5c Kh.
        script.push_back(1); // Kh
        script.push_back(0); // 5c
        // The 3rd draw: A-2-3-Q and 7-6-4-2 stand pat; 8c Kh Td 5c throws 8c and finds the
        // Deck empty again: 9c and Jd, its discards of the 2nd draw, come back; 8c does not.
        script.push_back(0); // 9c, the first of 9c Jd

        for (int trial = 0; trial < 2; ++trial) {
            SCOPED_TRACE(trial); // the second trial proves the Deck was restored
            Rng rng;
            rng.Script(script.data(), script.size());
            ASSERT_EQ(kernel.RunTrial(rng), EngineStatus::Ok);
            EXPECT_EQ(rng.ScriptedUsed(), script.size());
            ASSERT_EQ(kernel.ShuffleCount(), 2);
            EXPECT_EQ(kernel.ShuffledBack(0), MaskOf("Kh 5c"));
            EXPECT_EQ(kernel.ShuffledBack(1), MaskOf("9c Jd"));
            EXPECT_EQ(FinalOf(kernel, 0), Indexes("Ac 2d 3h Qs"));
            EXPECT_EQ(FinalOf(kernel, 1), Indexes("4c 2h 6d 7s"));
            EXPECT_EQ(FinalOf(kernel, 2), Indexes("9c Kh Td 5c"));
        }
        // 7-6-4-2 beats A-2-3-Q and the three-card K-T-5.
        EXPECT_EQ(kernel.Counters(1).byOutcome[kOutcomeWin][kSizeBadugi], 2u);
        EXPECT_EQ(kernel.Counters(0).byOutcome[kOutcomeLose][kSizeBadugi], 2u);
        EXPECT_EQ(kernel.Counters(2).byOutcome[kOutcomeLose][kSizeThree], 2u);
        EXPECT_EQ(kernel.ShuffledTrials(), 2u);
    }

    TEST(BadugiEngine, SixOpenHandsWithStandardsRunToTheEnd)
    {
        // 24 cards in the first draw and up to 24 in each later one: most trials shuffle the
        // discards back, and every figure still adds up.
        for (const char* standard : { "8765", "2222" }) {
            SCOPED_TRACE(standard);
            BadugiSim sim;
            const HandInput open = { "", standard, standard };
            FillSim(sim, { open, open, open, open, open, open }, "", 20000, 3);
            Simulate(sim, 3);
            ASSERT_EQ(sim.status, EngineStatus::Ok);
            ExpectInvariants(sim);
            EXPECT_GT(sim.shuffledTrials, 0u);
            EXPECT_LE(sim.shuffledTrials, uint64_t(sim.trials));
        }
        // A roomy table never shuffles.
        BadugiSim roomy;
        FillSim(roomy, { { "Ah 2c", "Q8", "KJ" }, { "8h Jc Qd", "K", "K" } }, "2s 9h Th", 20000, 3);
        Simulate(roomy);
        ASSERT_EQ(roomy.status, EngineStatus::Ok);
        EXPECT_EQ(roomy.shuffledTrials, 0u);
    }

    TEST(BadugiEngine, DeckOutStopsTheBlockAtTheTrialItHappens)
    {
        // Every card but 4h and 4s is typed or dead, so the two open slots take both and any
        // replacement finds the Deck empty. Ah 2c 3d 4s and 5c 6d 7s 4h stand pat; the other
        // way round both hands throw, and no discard can come back to hand 0: its own stay
        // out, and hand 1 has not thrown yet.
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            const char card[]
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount], ' ', '\0' };
            const std::string text(card, 2);
            if (std::string("Ah 2c 3d 5c 6d 7s 4h 4s").find(text) == std::string::npos)
                dead += card;
        }
        BadugiSim sim;
        FillSim(sim, { { "Ah 2c 3d", "K", "" }, { "5c 6d 7s", "K", "" } }, dead, 5000, 2);
        Deck deck;
        BadugiPlan plan;
        Trace silent;
        ASSERT_EQ(SetupBadugi(sim, deck, plan, silent), EngineStatus::Ok);
        ASSERT_EQ(deck.remaining, 2);
        BadugiKernel kernel(plan, deck);
        // Two trials that stand pat (4s to hand 0), then one that does not (4h to hand 0).
        const int script[] = { 1, 0, 1, 0, 0, 0 };
        Rng rng;
        rng.Script(script, 6);
        EXPECT_EQ(kernel.RunBlock(rng, 0, 10), EngineStatus::DeckRanOut);
        EXPECT_EQ(rng.ScriptedUsed(), 6u);
        EXPECT_EQ(kernel.Counters(0).byOutcome[kOutcomeWin][kSizeBadugi], 2u);
        EXPECT_EQ(kernel.Counters(1).byOutcome[kOutcomeLose][kSizeBadugi], 2u);
    }

} // namespace
} // namespace oddsmill
