// The triple draw engine: exact results of fixed hands, failures, a trial-by-trial reference
// replay, and Monte Carlo figures against exact enumeration.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <vector>

#include "eval/evaluators.h"
#include "games/triple_draw/final_hands.h"
#include "games/triple_draw/kernel.h"
#include "games/triple_draw/triple_draw.h"
#include "test_cards.h"

namespace oddsmill {
namespace {

    using test::SetDead;
    using test::SetHand;

    // For hands without a standard of their own. In a one-draw run no choice of discards is made,
    // so the zeros are not used there.
    constexpr TripleDrawStandard kNoStandard = { 0, 0, 0, 0 };
    // `pat` is a rank index, 5 for the seven. The ranks in `extraKeep` are added to those of
    // kWheelKeep, so a caller can widen the kept ranks but not narrow them. Each mask has bit r
    // for rank index r.
    constexpr TripleDrawStandard Standard(int pat, RankMask extraKeep = 0, RankMask straights = 0)
    {
        return { 0, uint8_t(pat), RankMask(kWheelKeep | extraKeep), straights };
    }

    // One engine run in the making. Hands are added first, then dead cards through SetDead, then
    // Go runs the engine, which leaves its results in `sim`.
    struct EngineRun {
        TripleDrawSim sim = {};
        // The engine draws its run key from this generator. A copy taken before Go is therefore
        // enough to replay the run's random numbers.
        Rng launch;
        Trace trace;
        int threads = 2;

        EngineRun(int trials, int draws)
        {
            sim.trials = trials;
            sim.draws = draws;
        }
        TripleDrawHand& Add(const char* cards, TripleDrawStandard second = kNoStandard,
            TripleDrawStandard third = kNoStandard)
        {
            TripleDrawHand& hand = sim.hands[sim.handCount++];
            // A hand typed in full gets the standard that always stands pat, whatever the caller
            // passed. Its cards then stay fixed through all draws, which is what the exact tests
            // build on.
            const bool typedFive = test::CardsOf(cards).size() == kTripleDrawHandSize;
            SetHand(hand, cards, typedFive ? kAlwaysPatStandard : second,
                typedFive ? kAlwaysPatStandard : third);
            return hand;
        }
        void Go()
        {
            RunControl control;
            control.threads = threads;
            RunTripleDrawEngine(sim, launch, control, trace);
        }
    };

    // Every result: each hand's counters cover every trial and the equities share the pot.
    void ExpectInvariants(const TripleDrawSim& sim)
    {
        // Checks what must hold for any finished run, whatever the cards. Each trial hands out one
        // whole pot, so the equities add up to 100, and a trial has at most one sole winner, so
        // all sole wins together cannot exceed the trials.
        double evSum = 0;
        uint64_t soleWins = 0;
        for (int h = 0; h < sim.handCount; ++h) {
            const TripleDrawHand& hand = sim.hands[h];
            EXPECT_EQ(hand.counts.Trials(), uint64_t(sim.trials));
            // The index is the number of hands sharing the pot, so at a table of three the entries
            // from 4 up must be empty.
            for (int k = sim.handCount + 1; k <= kMaxSharers; ++k)
                EXPECT_EQ(hand.counts.bySharers[k], 0u) << k << " sharing";
            EXPECT_NEAR(hand.pct.win + hand.pct.lose + hand.pct.tie, 100.0, 1e-9);
            evSum += hand.pct.ev;
            soleWins += hand.counts.Wins();
        }
        EXPECT_NEAR(evSum, 100.0, 1e-9);
        EXPECT_LE(soleWins, uint64_t(sim.trials));
    }

    // With no open slot each trial has the same outcome, so the counters are known beforehand and
    // the percentages can be compared without a tolerance.
    TEST(TripleDrawEngine, FiveCardHandsOneDrawAreExact)
    {
        EngineRun run(20000, 1);
        run.Add("7c 5d 4h 3s 2c");
        run.Add("8c 6d 4d 3c 2d");
        run.Go();
        ASSERT_EQ(run.sim.status, EngineStatus::Ok);
        const TripleDrawHand& best = run.sim.hands[0];
        const TripleDrawHand& worst = run.sim.hands[1];
        EXPECT_EQ(best.counts.Wins(), 20000u);
        EXPECT_EQ(best.pct.win, 100.0);
        EXPECT_EQ(best.pct.ev, 100.0);
        EXPECT_EQ(best.pct.lose, 0.0);
        EXPECT_EQ(best.pct.tie, 0.0);
        EXPECT_EQ(worst.counts.Losses(), 20000u);
        EXPECT_EQ(worst.pct.lose, 100.0);
        EXPECT_EQ(worst.pct.ev, 0.0);
        ExpectInvariants(run.sim);
    }

    TEST(TripleDrawEngine, EqualRanksTieEveryTrial)
    {
        // Hands of five typed cards stand pat, so later draws change nothing.
        for (int draws : { 1, 3 }) {
            SCOPED_TRACE(draws);
            EngineRun run(20000, draws);
            // The same five ranks in other suits. Neither hand is a flush, so the suits do not
            // matter and both hands have equal value.
            run.Add("7c 5d 4h 3s 2c");
            run.Add("7d 5c 4s 3h 2d");
            run.Go();
            ASSERT_EQ(run.sim.status, EngineStatus::Ok);
            for (int h = 0; h < 2; ++h) {
                EXPECT_EQ(run.sim.hands[h].counts.bySharers[2], 20000u);
                EXPECT_EQ(run.sim.hands[h].pct.tie, 100.0);
                EXPECT_EQ(run.sim.hands[h].pct.ev, 50.0);
            }
            ExpectInvariants(run.sim);
        }
    }

    TEST(TripleDrawEngine, ThreeWayTieEarnsAThirdEach)
    {
        EngineRun run(20000, 1);
        run.Add("7c 5d 4h 3s 2c");
        run.Add("7d 5c 4s 3h 2d");
        run.Add("7h 5s 4c 3d 2h");
        run.Go();
        ASSERT_EQ(run.sim.status, EngineStatus::Ok);
        for (int h = 0; h < 3; ++h) {
            // The index includes the hand itself: 1 + 2 others. A three-way tie must not be
            // counted as a two-way one as well.
            EXPECT_EQ(run.sim.hands[h].counts.bySharers[1 + 2], 20000u);
            EXPECT_EQ(run.sim.hands[h].counts.bySharers[2], 0u);
            // A third of 100 has no exact binary form, so this figure needs a small tolerance
            // where 100 and 50 did not.
            EXPECT_NEAR(run.sim.hands[h].pct.ev, 100.0 / 3, 1e-12);
        }
        ExpectInvariants(run.sim);
    }

    TEST(TripleDrawEngine, DuplicateCardStopsTheRun)
    {
        EngineRun inHands(5000, 1);
        inHands.Add("Ah 2c");
        inHands.Add("3d Ah");
        inHands.Go();
        EXPECT_EQ(inHands.sim.status, EngineStatus::DuplicateCard);
        // Rank index 12 and suit index 2 are the ace of hearts, the card in both hands.
        EXPECT_EQ(inHands.sim.dupRank, 12);
        EXPECT_EQ(inHands.sim.dupSuit, 2);

        EngineRun inDead(5000, 1);
        inDead.Add("Ks 2c");
        inDead.Add("0");
        // The first dead card, Kc, is free and passes. The second is the Ks of hand 0, so the run
        // has to report 11 and 3, not the card it claimed just before.
        SetDead(inDead.sim, "Kc Ks");
        inDead.Go();
        EXPECT_EQ(inDead.sim.status, EngineStatus::DuplicateCard);
        EXPECT_EQ(inDead.sim.dupRank, 11);
        EXPECT_EQ(inDead.sim.dupSuit, 3);
    }

    // All live cards but ten low ones are dead: the two hands of quads throw four each in the
    // 2nd draw, which takes exactly the eight cards left once thrown cards stay out.
    void SetUpQuads(EngineRun& run)
    {
        const TripleDrawStandard sevenPat = Standard(5);
        run.Add("Kc Kd Kh Ks", sevenPat, sevenPat);
        run.Add("Qc Qd Qh Qs", sevenPat, sevenPat);
        std::string dead;
        for (int suit = 0; suit < kSuitCount; ++suit) {
            for (int rank = 0; rank < kRankCount; ++rank) {
                // Live are the 2, 3, 4, 5 and 7 of clubs and diamonds, ten cards. The first draw
                // gives each hand one of them, which leaves the eight for the throws.
                const bool live = suit < 2 && (rank <= 3 || rank == 5);
                // Indexes 10 and 11 are the queens and kings. The hands hold all eight, so listing
                // them as dead would make duplicates. That leaves 52 - 10 - 8 = 34 dead cards.
                if (!live && rank != 10 && rank != 11) {
                    dead += kRankChars[rank];
                    dead += kSuitChars[suit];
                    dead += ' ';
                }
            }
        }
        SetDead(run.sim, dead);
        ASSERT_EQ(run.sim.deadCount, 34);
    }

    // A table with different standards in each hand and each draw. At most 20 cards can be thrown
    // after the first draw, two hands of five in two draws, and 35 are free by then, so the
    // discards are not needed.
    void AddExampleHands(EngineRun& run)
    {
        const RankMask eight = 1u << 6, nine = 1u << 7, ten = 1u << 8;
        run.Add(
            "5h 6c 7c", Standard(8, eight, eight | nine), Standard(8, eight | nine | ten, nine));
        run.Add("2h 3c 4d 7s", Standard(8), Standard(8));
        // Five typed cards, so Add gives this hand the pat standard and it throws nothing.
        run.Add("tc 8d 7h 4s 2c");
        SetDead(run.sim, "ks kc");
    }

    TEST(TripleDrawEngine, AThirdDrawTakesTheSecondDrawsDiscardsBack)
    {
        EngineRun twoDraws(5000, 2);
        SetUpQuads(twoDraws);
        twoDraws.Go();
        EXPECT_EQ(twoDraws.sim.status, EngineStatus::Ok);
        ExpectInvariants(twoDraws.sim);
        EXPECT_EQ(twoDraws.sim.shuffledTrials, 0u); // the eight cards are enough

        // A third draw finds the Deck empty as soon as a hand holds a pair (most trials):
        // the thrown kings and queens come back, and every trial runs to the showdown.
        EngineRun threeDraws(5000, 3);
        SetUpQuads(threeDraws);
        threeDraws.Go();
        ASSERT_EQ(threeDraws.sim.status, EngineStatus::Ok);
        ExpectInvariants(threeDraws.sim);
        // The bounds leave room on both sides: most trials need the discards back, but some reach
        // the showdown without them.
        EXPECT_GT(threeDraws.sim.shuffledTrials, 2500u);
        EXPECT_LT(threeDraws.sim.shuffledTrials, 5000u);
    }

    TEST(TripleDrawEngine, SixRandomHandsRunToTheEnd)
    {
        for (int pat : { 7, 9 }) { // rank indexes of the nine and the jack
            SCOPED_TRACE(pat);
            EngineRun run(20000, 3);
            // Six open hands take 30 cards in the first draw. The 22 left must serve two more
            // draws, so some trials have to take discards back.
            for (int h = 0; h < kTripleDrawMaxHands; ++h)
                run.Add("0", Standard(pat), Standard(pat));
            run.Go();
            ASSERT_EQ(run.sim.status, EngineStatus::Ok);
            ExpectInvariants(run.sim);
            EXPECT_GT(run.sim.shuffledTrials, 0u);
        }
        // A table with cards enough never shuffles.
        EngineRun roomy(20000, 3);
        AddExampleHands(roomy);
        roomy.Go();
        ASSERT_EQ(roomy.sim.status, EngineStatus::Ok);
        EXPECT_EQ(roomy.sim.shuffledTrials, 0u);
    }

    // Every card that is not in `live`, as dead-card text.
    std::string AllCardsBut(const std::string& live)
    {
        // Each card is looked up as a two-character text. The spaces in `live` keep the end of one
        // card and the start of the next from reading as a third. Cards typed in a hand belong in
        // `live` too, or they would be claimed twice.
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            if (live.find(card) == std::string::npos)
                dead += card + " ";
        }
        return dead;
    }

    uint64_t MaskOf(const char* text)
    {
        uint64_t mask = 0;
        for (const auto& [rank, suit] : test::CardsOf(text))
            mask |= uint64_t(1) << CardIndex(rank, suit);
        return mask;
    }

    // Drives one kernel by hand with scripted random numbers, so that each card dealt is known and
    // both returns of discards can be checked card by card.
    TEST(TripleDrawEngine, AnEmptyDeckTakesBackTheEarlierDiscardsButNotTheDrawingHandsOwn)
    {
        // Three open hands standing pat on a seven; 18 live cards, three left after the
        // first draw.
        const std::string live = "2c 3c 4c Kd Qd 2d 3d 4d 5c Jh 2h 3h 4h Th 9h 5h 7c 7d";
        EngineRun run(5000, 3);
        for (int h = 0; h < 3; ++h)
            run.Add("0", Standard(5), Standard(5));
        SetDead(run.sim, AllCardsBut(live));
        // The kernel is used here without RunTripleDrawEngine, so the test itself builds the rank
        // tables and sets up the deck first.
        BuildRankTables();
        Deck deck;
        ASSERT_EQ(SetupTripleDraw(run.sim, deck, run.trace), EngineStatus::Ok);
        ASSERT_EQ(deck.remaining, 18);
        TripleDrawTrials kernel(deck, run.sim);

        // The number that deals `card` next: its place among the free cards in index order.
        uint64_t free = deck.freeMask;
        auto numberFor = [&free](const char* card) {
            const uint64_t bit = MaskOf(card);
            EXPECT_NE(free & bit, 0u) << card;
            // Counts the free cards of lower index. After 2c, 3c and 4c are gone, Kd has 5c, 7c,
            // 2d, 3d, 4d, 7d and Qd below it, so its number is 7. Qd then follows with 6.
            const int r = std::popcount(free & (bit - 1));
            free &= ~bit;
            return r;
        };
        // The order of the script is the order of the draws: five cards for each hand in turn,
        // then the replacements hand by hand and position by position.
        std::vector<int> script;
        for (const char* card : { "2c", "3c", "4c", "Kd", "Qd", "2d", "3d", "4d", "5c", "Jh", "2h",
                 "3h", "4h", "Th", "9h" })
            script.push_back(numberFor(card));
        // The 2nd draw: hand 0 throws Kd Qd and takes 7c 5h, hand 1 throws Jh and takes 7d.
        for (const char* card : { "7c", "5h", "7d" })
            script.push_back(numberFor(card));
        // Hand 2 throws Th 9h and finds the Deck empty: Kd Qd Jh come back, its own Th 9h do
        // not, nor the dead cards or the cards in the hands. In index order: Qd Kd Jh.
        script.push_back(2); // Jh
        // The numbers after the deck ran empty are written by hand, because `free` knows nothing
        // of the returned cards. Of Qd Kd Jh, number 2 took Jh, and now 0 takes Qd.
        script.push_back(0); // Qd
        // The 3rd draw: both 7-5-4-3-2 stand pat; hand 2 throws Jh Qd, takes Kd, the last
        // card, then finds the Deck empty again: its 2nd-draw discards Th 9h come back.
        script.push_back(0); // Kd
        script.push_back(0); // 9h, the first of 9h Th

        // A replacement goes into the position of the card it replaces, so the order matters: in
        // hand 0 the 7c stands where Kd was and the 5h where Qd was.
        const char* finals[3] = { "2c 3c 4c 7c 5h", "2d 3d 4d 5c 7d", "2h 3h 4h Kd 9h" };
        for (int trial = 0; trial < 2; ++trial) {
            SCOPED_TRACE(trial); // the second trial proves the Deck was restored
            Rng rng;
            rng.Script(script.data(), script.size());
            ASSERT_EQ(kernel.RunTrial(rng), EngineStatus::Ok);
            // All 22 numbers are used up, 15 for the first draw, 5 for the second and 2 for the
            // third, so the kernel asked for exactly the draws planned here.
            EXPECT_EQ(rng.ScriptedUsed(), script.size());
            // The count is for the current trial only: it is 2 again after the second trial, not
            // 4.
            ASSERT_EQ(kernel.ShuffleCount(), 2);
            EXPECT_EQ(kernel.ShuffledBack(0), MaskOf("Kd Qd Jh"));
            // The second return holds only hand 2's discards of the 2nd draw. Jh and Qd, thrown in
            // the draw still going on, stay out.
            EXPECT_EQ(kernel.ShuffledBack(1), MaskOf("Th 9h"));
            for (int h = 0; h < 3; ++h) {
                const auto cards = test::CardsOf(finals[h]);
                for (int p = 0; p < kTripleDrawHandSize; ++p)
                    EXPECT_EQ(kernel.FinalCard(h, p), CardIndex(cards[p].first, cards[p].second))
                        << "hand " << h << " position " << p;
            }
        }
        // The two seven-fives tie; the king-high hand loses.
        EXPECT_EQ(kernel.Counts(0).bySharers[2], 2u);
        EXPECT_EQ(kernel.Counts(1).bySharers[2], 2u);
        EXPECT_EQ(kernel.Counts(2).Losses(), 2u);
        // Counts trials and not returns: two trials with two returns each give 2.
        EXPECT_EQ(kernel.ShuffledTrials(), 2u);
    }

    TEST(TripleDrawEngine, DeckRunsOutWhenNoDiscardCanComeBack)
    {
        // A pat hand and an open hand with exactly five live cards: the open hand's throws
        // find the Deck empty, and the only discards are its own.
        EngineRun run(5000, 2);
        // The pat hand's five cards are in the live text below as well, because that text lists
        // all cards that must not be dead.
        run.Add("7c 5d 4h 3s 2c");
        run.Add("0", Standard(5), Standard(5));
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            if (std::string("7c 5d 4h 3s 2c Kc Kd Kh Ks Qs").find(card) == std::string::npos)
                dead += card + " ";
        }
        SetDead(run.sim, dead);
        // The open hand gets the same five cards in each trial, four kings and a queen, so the
        // failure does not depend on the random numbers.
        run.Go();
        EXPECT_EQ(run.sim.status, EngineStatus::DeckRanOut);
    }

    TEST(TripleDrawEngine, DeckRunsOutInTheFirstDraw)
    {
        EngineRun run(5000, 1);
        run.Add("0");
        run.Add("0");
        std::string dead;
        // 43 dead cards leave 9 for the ten open slots, so already the first deal fails, and there
        // is no earlier discard to help out.
        for (int i = 0; i < 43; ++i) {
            dead += kRankChars[i % kRankCount];
            dead += kSuitChars[i / kRankCount];
            dead += ' ';
        }
        SetDead(run.sim, dead);
        run.Go();
        EXPECT_EQ(run.sim.status, EngineStatus::DeckRanOut);
    }

    TEST(TripleDrawEngine, CancelledRunReportsNoFigures)
    {
        EngineRun run(100000, 3);
        run.Add("7c 5d 4h");
        run.Add("8c 6d 4d 3c 2d");
        // The flag is set before the start, so the outcome does not depend on timing. The control
        // is built here because Go makes one without a cancel flag.
        std::atomic<bool> cancel { true };
        RunControl control;
        control.cancel = &cancel;
        RunTripleDrawEngine(run.sim, run.launch, control, run.trace);
        EXPECT_EQ(run.sim.status, EngineStatus::Cancelled);
    }

    // A slow replay of the written trial with the public primitives, block by block, to check
    // the engine's counters exactly (order of random numbers, choices before replacements).
    std::vector<uint32_t> ReplayWins(const TripleDrawSim& input, Rng launch)
    {
        // The replay calls the evaluator directly, so it makes sure of the rank tables itself.
        BuildRankTables();
        // `launch` is a copy taken before the engine ran, so this draw gives the same key that the
        // engine got.
        const uint64_t key = launch.DrawRunKey();
        Deck deck;
        BuildDeck(deck);
        // An open slot stays null here and gets its card anew in each trial, while a typed slot
        // keeps its claimed card.
        const Card* slotCards[kTripleDrawMaxHands][kTripleDrawHandSize] = {};
        for (int h = 0; h < input.handCount; ++h) {
            for (int p = 0; p < kTripleDrawHandSize; ++p) {
                const CardSlot& s = input.hands[h].slots[p];
                if (s.known)
                    slotCards[h][p] = ClaimCard(deck, s.rank, s.suit);
            }
        }
        for (int i = 0; i < input.deadCount; ++i)
            ClaimCard(deck, input.dead[i].rank, input.dead[i].suit);

        std::vector<uint32_t> counts(size_t(input.handCount) * 3, 0); // wins, losses, ties
        for (uint64_t trial = 0; trial < uint64_t(input.trials); ++trial) {
            // Each block has its own random sequence, made from the run key and the block's
            // number. A replay can therefore go through the blocks in order although the engine
            // spreads them over threads.
            if (trial % kBlockTrials == 0)
                launch = Rng(key, trial / kBlockTrials);
            Rng& rng = launch;
            // Holds each card taken in the trial, replaced ones included. Since they go back only
            // at the end, a thrown card cannot be drawn again. The replay has no return of
            // discards, so it suits only tables with cards enough.
            std::vector<Card*> dealt;
            const Card* current[kTripleDrawMaxHands][kTripleDrawHandSize];
            for (int h = 0; h < input.handCount; ++h) {
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    current[h][p] = slotCards[h][p];
                    if (!input.hands[h].slots[p].known) {
                        dealt.push_back(DealCard(deck, rng));
                        current[h][p] = dealt.back();
                    }
                }
            }
            // The first deal counts as a draw. With three draws, d takes 0 and 1, the two
            // standards of a hand; with one draw the loop does not run.
            for (int d = 0; d + 1 < input.draws; ++d) {
                // All hands choose before any card is replaced. Choosing and replacing hand by
                // hand would be a different loop, and the engine's order is what this replay
                // checks.
                uint8_t thrown[kTripleDrawMaxHands];
                for (int h = 0; h < input.handCount; ++h)
                    thrown[h] = ChooseDiscards(current[h], input.hands[h].standards[d]);
                for (int h = 0; h < input.handCount; ++h) {
                    for (int p = 0; p < kTripleDrawHandSize; ++p) {
                        if (thrown[h] & (1 << p)) {
                            dealt.push_back(DealCard(deck, rng));
                            current[h][p] = dealt.back();
                        }
                    }
                }
            }
            std::vector<HandValue> values;
            for (int h = 0; h < input.handCount; ++h)
                values.push_back(EvaluateDeuceToSeven(current[h]));
            // Finds the best low hand and then how many hands equal it. A hand that differs from
            // the best loses; one that equals it wins alone or ties.
            HandValue best = values[0];
            for (HandValue v : values)
                best = LowBeats(v, best) ? v : best;
            int sharing = 0;
            for (HandValue v : values)
                sharing += v == best;
            // Three counters a hand, in the order wins, losses, ties: a tie of hand 1 goes to
            // index 1 x 3 + 2 = 5.
            for (int h = 0; h < input.handCount; ++h)
                ++counts[size_t(h) * 3 + (values[h] != best ? 1 : sharing == 1 ? 0 : 2)];
            // The deck has to be whole again before the next trial, as it is shared by all of
            // them.
            for (Card* card : dealt)
                ReturnCard(deck, card);
        }
        return counts;
    }

    TEST(TripleDrawEngine, MatchesATrialByTrialReplay)
    {
        // Three draws; two and six hands; and one draw, where hands with one or two open
        // positions are valued by a table of their deals, and every other shape (none to five
        // open) by its cards.
        struct Case {
            int draws;
            std::vector<const char*> hands;
            const char* dead;
        };
        const Case cases[] = {
            { 3, {}, "" },
            { 3, { "7c 5d 4h", "0" }, "" },
            { 2,
                { "2c 3c 4c 5c 7d", "Ac Kc Qc Jc 9d", "8h 8s 8d 8c 2h", "6h 6s 6d 6c 3h",
                    "7c 5d 4h 3s", "2d 4d 5h 7h" },
                "" },
            { 1, { "7c 5d 4h 3s", "8h 6c 2d", "0" }, "Kd" },
            { 1, { "Ac 2d 3h 4s 5c", "9s", "2c 3c", "Kh Qh Jh Th", "8d 7d 6d" }, "" },
            { 1, { "7h 4c", "6s 5s 3d 2h", "0", "0", "Ts 9h 8s 6c" }, "2s 3s" },
            // Hands never dealt a card (five typed: pat) between, before and after the drawing
            // ones, tying each other and the drawing hands; and a table of them alone.
            { 3, { "8h 6c 2d", "7c 5d 4h 3s 2c", "0", "7d 5h 4s 3c 2h", "9s 8s" }, "" },
            { 3, { "Kc Qd Jh 9s 8c", "7c 5d 4h", "Kd Qh Js 9c 8d", "0" }, "" },
            { 2, { "6c 4d 3h 2s", "8d 6h 5s 4c 3d", "8c 6d 5h 4s 3c" }, "Ks" },
            { 3, { "9c 8d 7h 4s 2c", "9d 8h 7s 4c 2d", "Tc 6h 5s 3d 2h" }, "" },
            // Two draws, every count of open positions: the 2nd draw is the last, refilled
            // into the suit masks alone, after a first deal by table or by cards.
            { 2, { "7h 4c", "6s 5s 3d 2h", "0", "9d", "8c 5h 2s" }, "" },
            // Two dealt hands, one first dealt by table and one by cards, each draw the last.
            { 2, { "7c 5d 4h", "0", "8d 6h 5s 4c 3d" }, "" },
            { 2, { "0", "6c 4d 3h 2s" }, "" },
            { 1, { "7c 5d 4h 3s 2c", "0", "7d 5h 4s 3c 2h" }, "" },
        };
        // Three threads take the blocks one by one; one thread takes them in pairs, run in
        // lockstep where the Deck holds every throw: the first two blocks of 40,000 trials, or
        // a full block beside a short one.
        struct Split {
            int trials, threads;
        };
        const Split splits[] = { { 40000, 3 }, { 40000, 1 }, { 20000, 1 } };
        for (const Case& c : cases) {
            for (const Split& split : splits) {
                for (const bool finalHands : { false, true }) {
                    SCOPED_TRACE(testing::Message()
                        << c.draws << " draws, " << c.hands.size() << " hands, " << split.trials
                        << " trials on " << split.threads << " threads, final hands "
                        << finalHands);
                    EngineRun run(split.trials, c.draws);
                    if (c.hands.empty()) {
                        AddExampleHands(run);
                        run.Add("0", Standard(9, 1u << 7), Standard(6)); // five, then its standards
                    } else {
                        for (const char* hand : c.hands)
                            run.Add(hand, Standard(9, 1u << 7), Standard(8));
                        SetDead(run.sim, c.dead);
                    }
                    const TripleDrawSim input = run.sim;
                    const Rng launch = run.launch;
                    RunControl control;
                    control.threads = split.threads;
                    control.finalHands = finalHands;
                    RunTripleDrawEngine(run.sim, run.launch, control, run.trace);
                    ASSERT_EQ(run.sim.status, EngineStatus::Ok);
                    ExpectInvariants(run.sim);
                    const std::vector<uint32_t> counts = ReplayWins(input, launch);
                    for (int h = 0; h < run.sim.handCount; ++h) {
                        SCOPED_TRACE(h);
                        EXPECT_EQ(run.sim.hands[h].counts.Wins(), counts[size_t(h) * 3]);
                        EXPECT_EQ(run.sim.hands[h].counts.Losses(), counts[size_t(h) * 3 + 1]);
                        EXPECT_EQ(run.sim.hands[h].counts.Ties(), counts[size_t(h) * 3 + 2]);
                        if (!finalHands)
                            continue;
                        // Each trial counts once in the main rows, its sole wins among them.
                        uint64_t trials = 0, wins = 0;
                        for (int row = 0; row < kTripleDrawFinalRows; ++row) {
                            if (row == kFinalLow75432)
                                continue;
                            trials += run.sim.hands[h].finalHands.rows[row].trials;
                            wins += run.sim.hands[h].finalHands.rows[row].wins;
                        }
                        EXPECT_EQ(trials, uint64_t(input.trials));
                        EXPECT_EQ(wins, counts[size_t(h) * 3]);
                    }
                }
            }
        }
    }

    // Blocks are dealt out to whichever thread is free, but a block's random numbers hang on its
    // own number. The integer counters must therefore agree exactly, not just within a tolerance.
    TEST(TripleDrawEngine, ResultDoesNotDependOnThreads)
    {
        TripleDrawSim results[2];
        const int threads[2] = { 1, 8 };
        for (int i = 0; i < 2; ++i) {
            // Each run starts with a `launch` built the same way, so the number of threads is the
            // only difference between the two.
            EngineRun run(100000, 3);
            AddExampleHands(run);
            run.threads = threads[i];
            run.Go();
            ASSERT_EQ(run.sim.status, EngineStatus::Ok);
            ExpectInvariants(run.sim);
            results[i] = run.sim;
        }
        for (int h = 0; h < 3; ++h) {
            EXPECT_EQ(results[0].hands[h].counts.Wins(), results[1].hands[h].counts.Wins());
            EXPECT_EQ(results[0].hands[h].counts.Losses(), results[1].hands[h].counts.Losses());
            for (int k = 2; k <= kMaxSharers; ++k)
                EXPECT_EQ(results[0].hands[h].counts.bySharers[k],
                    results[1].hands[h].counts.bySharers[k]);
        }
    }

    // Exact one-draw figures of hand 0 by enumerating every way to fill the open slots.
    struct Exact {
        // `evSquare` is the mean of the squared pot share. Together with `ev` it gives the spread
        // of a single trial, which sets the tolerance of the comparison.
        double win = 0, lose = 0, tie = 0, ev = 0, evSquare = 0;
    };

    // Takes the typed cards out of a fresh deck, then fills the open slots from the rest in every
    // possible way and averages the outcome. It covers a single draw: standards and discards play
    // no part.
    Exact Enumerate(const TripleDrawSim& sim)
    {
        BuildRankTables();
        Deck deck;
        BuildDeck(deck);
        std::vector<const Card*> hands[kTripleDrawMaxHands];
        // One entry for each open slot, holding its hand. Hands with two open slots appear twice.
        std::vector<int> openHand;
        for (int h = 0; h < sim.handCount; ++h) {
            for (const CardSlot& s : sim.hands[h].slots) {
                if (s.known)
                    hands[h].push_back(ClaimCard(deck, s.rank, s.suit));
                else
                    openHand.push_back(h);
            }
        }
        for (int i = 0; i < sim.deadCount; ++i)
            ClaimCard(deck, sim.dead[i].rank, sim.dead[i].suit);
        std::vector<const Card*> live;
        for (const Card& card : deck.cards) {
            if (!card.dealt)
                live.push_back(&card);
        }

        Exact exact;
        double outcomes = 0;
        // The cards picked so far, as indexes into `live`. Entry i fills open slot i.
        std::vector<int> chosen;
        // Every ordered choice of distinct live cards for the open slots is equally likely.
        auto visit = [&](auto&& self) -> void {
            // All slots are filled, so this is one complete outcome. The cards are added behind
            // the typed ones, which is enough because a hand's value does not hang on the order of
            // its cards.
            if (chosen.size() == openHand.size()) {
                HandValue values[kTripleDrawMaxHands];
                std::vector<const Card*> full[kTripleDrawMaxHands];
                for (int h = 0; h < sim.handCount; ++h)
                    full[h] = hands[h];
                for (size_t i = 0; i < chosen.size(); ++i)
                    full[openHand[i]].push_back(live[size_t(chosen[i])]);
                // A start value worse than any real hand, so that the first hand replaces it.
                HandValue best = MakeHandValue(10, 0, 0, 0);
                for (int h = 0; h < sim.handCount; ++h) {
                    values[h] = EvaluateDeuceToSeven(full[h].data());
                    best = LowBeats(values[h], best) ? values[h] : best;
                }
                int sharing = 0;
                for (int h = 0; h < sim.handCount; ++h)
                    sharing += values[h] == best;
                // The share of the pot that hand 0 gets: nothing when beaten, 1 alone, 1/2 or 1/3
                // in a tie.
                const double share = values[0] != best ? 0.0 : 1.0 / sharing;
                exact.win += values[0] == best && sharing == 1;
                exact.lose += values[0] != best;
                exact.tie += values[0] == best && sharing > 1;
                exact.ev += share;
                exact.evSquare += share * share;
                outcomes += 1;
                return;
            }
            // Tries each unused live card in the next open slot. With 40 live cards and three open
            // slots this makes 40 x 39 x 38 = 59280 outcomes, which is why the cases leave few
            // slots open.
            for (int c = 0; c < int(live.size()); ++c) {
                bool used = false;
                for (int u : chosen)
                    used = used || u == c;
                if (used)
                    continue;
                chosen.push_back(c);
                // The lambda has no name for itself inside its body, so it is handed on as an
                // argument.
                self(self);
                // Undoes the choice, so that the next card is tried against the same earlier
                // picks.
                chosen.pop_back();
            }
        };
        visit(visit);
        // The sums become averages, as each ordered choice weighs the same. The results are
        // fractions, while the engine reports percentages.
        exact.win /= outcomes;
        exact.lose /= outcomes;
        exact.tie /= outcomes;
        exact.ev /= outcomes;
        exact.evSquare /= outcomes;
        return exact;
    }

    struct MonteCarloCase {
        const char* name;
        // A null entry stands for an unused place, so a case can have two or three hands.
        const char* hands[3];
        const char* dead;
    };

    const MonteCarloCase kMonteCarloCases[] = {
        { "OneCardToCome", { "7c 5d 4h 3s", "8c 6d 4d 3c 2d", nullptr }, "2h 2s" },
        { "OneCardEachOftenTied", { "7c 5d 4h 3s", "7d 5c 4s 3h", nullptr }, "" },
        { "TwoCardsToCome", { "7c 5d 4h", "8c 6d 4d 3c 2d", nullptr }, "9h" },
        { "TwoCardsAgainstOne", { "7c 5d 4h", "8c 6d 4d 3c", "9s 7s 6s 4s 2s" }, "" },
    };

    TEST(TripleDrawEngine, MonteCarloMatchesEnumeration)
    {
        constexpr int kTrials = 200000;
        for (const MonteCarloCase& c : kMonteCarloCases) {
            SCOPED_TRACE(c.name);
            EngineRun run(kTrials, 1);
            for (const char* hand : c.hands) {
                if (hand != nullptr)
                    run.Add(hand);
            }
            SetDead(run.sim, c.dead);
            // Reads only the typed cards and dead cards, so it can work on the simulation before
            // the engine has run.
            const Exact exact = Enumerate(run.sim);
            run.Go();
            ASSERT_EQ(run.sim.status, EngineStatus::Ok);
            ExpectInvariants(run.sim);
            const TripleDrawHand& hand = run.sim.hands[0];
            auto within = [&](double percent, double p, double sd) {
                // Allows four standard errors. With p = 0.5 the spread of one trial is 0.5, and
                // 400 x 0.5 / sqrt(200000) is about 0.45 percentage points. The small constant
                // keeps a certain outcome, with a spread of 0, from demanding bit-equal figures.
                EXPECT_NEAR(percent, 100 * p, 4 * 100 * sd / std::sqrt(double(kTrials)) + 1e-9);
            };
            within(hand.pct.win, exact.win, std::sqrt(exact.win * (1 - exact.win)));
            within(hand.pct.lose, exact.lose, std::sqrt(exact.lose * (1 - exact.lose)));
            within(hand.pct.tie, exact.tie, std::sqrt(exact.tie * (1 - exact.tie)));
            // A pot share can be 1/2 or 1/3, not only 0 or 1, so p(1 - p) does not fit. The
            // variance is the mean square less the squared mean.
            within(hand.pct.ev, exact.ev, std::sqrt(exact.evSquare - exact.ev * exact.ev));
        }
    }

    // Exact figures of hand 0 at a small table by following every deal with its probability:
    // the open slots, then per later draw every hand's choice (ChooseDiscards) and its
    // replacements in turn. When the Deck is empty the pile of discards goes back into it; a
    // hand's discards join the pile once its turn in a draw is over, so it never draws its
    // own. Also the probability that a trial shuffles.
    class ShuffleReference {
    public:
        // Keeps a reference to `sim`, which must outlive this object. The deck's `dealt` marks are
        // left alone, because the walk carries the free cards along as a bit mask.
        explicit ShuffleReference(const TripleDrawSim& sim)
            : sim_(sim)
        {
            BuildRankTables();
            BuildDeck(deck_);
            uint64_t used = 0;
            for (int h = 0; h < sim.handCount; ++h) {
                for (int p = 0; p < kTripleDrawHandSize; ++p) {
                    const CardSlot& slot = sim.hands[h].slots[p];
                    if (slot.known) {
                        cards_[h][p] = &deck_.cards[CardIndex(slot.rank, slot.suit)];
                        used |= uint64_t(1) << CardIndex(slot.rank, slot.suit);
                    }
                }
            }
            for (int i = 0; i < sim.deadCount; ++i)
                used |= uint64_t(1) << CardIndex(sim.dead[i].rank, sim.dead[i].suit);
            // The lowest 52 bits stand for the whole deck. Typed and dead cards are taken out of
            // them.
            free_ = ((uint64_t(1) << kDeckSize) - 1) & ~used;
        }

        Exact Run()
        {
            // The walk starts with weight 1 and adds its results to the members, so Run is meant
            // for one call on each object.
            DealOpen(0, 0, 1.0, free_);
            return exact_;
        }
        double Shuffled() const { return shuffled_; }

    private:
        // Goes through the slots hand by hand. A typed slot passes the weight on unchanged; an
        // open one splits it among the free cards. After the last hand the later draws begin.
        void DealOpen(int h, int p, double weight, uint64_t free)
        {
            if (h == sim_.handCount) {
                Draw(0, weight, free, 0, false);
                return;
            }
            if (p == kTripleDrawHandSize) {
                DealOpen(h + 1, 0, weight, free);
                return;
            }
            if (sim_.hands[h].slots[p].known) {
                DealOpen(h, p + 1, weight, free);
                return;
            }
            Branch(free, weight, [&](int card, double w, uint64_t rest) {
                // No old card needs to be put back: an open slot is written anew on each path
                // before it is read.
                cards_[h][p] = &deck_.cards[card];
                DealOpen(h, p + 1, w, rest);
            });
        }

        // Stops one short of `draws`, since the first deal was the first draw. All choices are
        // fixed before Replace changes a card, and `thrown` lives in this frame for as long as the
        // recursion below uses it.
        void Draw(int d, double weight, uint64_t free, uint64_t pile, bool shuffled)
        {
            if (d == sim_.draws - 1) {
                Showdown(weight, shuffled);
                return;
            }
            uint8_t thrown[kTripleDrawMaxHands];
            for (int h = 0; h < sim_.handCount; ++h)
                thrown[h] = ChooseDiscards(cards_[h], sim_.hands[h].standards[d]);
            Replace(d, 0, 0, thrown, weight, free, pile, 0, shuffled);
        }

        // Handles one position of one hand and calls itself for the next. `pile` holds discards
        // that may come back, `own` those the current hand has thrown in this draw.
        void Replace(int d, int h, int p, const uint8_t* thrown, double weight, uint64_t free,
            uint64_t pile, uint64_t own, bool shuffled)
        {
            if (h == sim_.handCount) {
                Draw(d + 1, weight, free, pile, shuffled);
                return;
            }
            if (p == kTripleDrawHandSize) {
                // The hand's turn is over, so its discards join the pile and the next hand starts
                // with none. From here on they can come back, even to the same hand in a later
                // draw.
                Replace(d, h + 1, 0, thrown, weight, free, pile | own, 0, shuffled);
                return;
            }
            if (((thrown[h] >> p) & 1) == 0) {
                Replace(d, h, p + 1, thrown, weight, free, pile, own, shuffled);
                return;
            }
            // Checked only when a card is needed. Taking the last free card does not count as a
            // shuffle if nobody draws after it.
            if (free == 0) {
                // The assertion leaves only this call, which works because the function returns
                // void. Without a pile there would be no card to branch on.
                ASSERT_NE(pile, 0u) << "the reference table must not run out";
                free = pile;
                pile = 0;
                shuffled = true;
            }
            // Remembered because the loop below overwrites the position, and the discard must be
            // the card held before the draw.
            const Card* old = cards_[h][p];
            const uint64_t discard = uint64_t(1) << CardIndex(old->rank, old->suit);
            Branch(free, weight, [&](int card, double w, uint64_t rest) {
                cards_[h][p] = &deck_.cards[card];
                Replace(d, h, p + 1, thrown, w, rest, pile, own | discard, shuffled);
            });
            // Put back for the callers: other branches of the walk read this position again when
            // they choose or compare their hands.
            cards_[h][p] = old;
        }

        // Calls body(card, weight / n, free without card) for each of the n free cards.
        template <class Body> static void Branch(uint64_t free, double weight, Body&& body)
        {
            const int n = std::popcount(free);
            // Clears the lowest set bit in each step. With free = 1011 in binary it visits cards
            // 0, 1 and 3, each with a third of the weight, so the parts add up to the weight
            // passed in.
            for (uint64_t left = free; left != 0; left &= left - 1) {
                const int card = std::countr_zero(left);
                body(card, weight / n, free & ~(uint64_t(1) << card));
            }
        }

        // The end of one path. The weights of all paths add up to 1, so the sums are probabilities
        // as they stand and need no division.
        void Showdown(double weight, bool shuffled)
        {
            HandValue values[kTripleDrawMaxHands] = {};
            HandValue best = MakeHandValue(10, 0, 0, 0);
            for (int h = 0; h < sim_.handCount; ++h) {
                values[h] = EvaluateDeuceToSeven(cards_[h]);
                best = LowBeats(values[h], best) ? values[h] : best;
            }
            int sharing = 0;
            for (int h = 0; h < sim_.handCount; ++h)
                sharing += values[h] == best;
            const double share = values[0] != best ? 0.0 : 1.0 / sharing;
            exact_.win += weight * (values[0] == best && sharing == 1);
            exact_.lose += weight * (values[0] != best);
            exact_.tie += weight * (values[0] == best && sharing > 1);
            exact_.ev += weight * share;
            exact_.evSquare += weight * share * share;
            // The whole weight counts once, however often the path had to take discards back.
            shuffled_ += shuffled ? weight : 0.0;
        }

        const TripleDrawSim& sim_;
        Deck deck_;
        // Pointers into `deck_`: the typed cards from the constructor and, while the walk runs,
        // the cards of the current path.
        const Card* cards_[kTripleDrawMaxHands][kTripleDrawHandSize] = {};
        uint64_t free_ = 0;
        Exact exact_;
        double shuffled_ = 0;
    };

    TEST(TripleDrawEngine, ShuffledDiscardsMatchEnumeration)
    {
        // Compares the engine with exact probabilities at a table so small that the discards have
        // to come back, including how often that happens.
        constexpr int kTrials = 200000;
        for (int draws : { 2, 3 }) {
            SCOPED_TRACE(draws);
            EngineRun run(kTrials, draws);
            // Six live cards: four in the first draw, two for the throws, the rest from the
            // pile. Each hand keeps its typed ranks, so it throws at most its two dealt cards.
            const RankMask eightSix = (1u << 6) | (1u << 4);
            run.Add("7c 5d 4h", Standard(5), Standard(5));
            run.Add("8c 6d 3s", Standard(6, eightSix), Standard(6, eightSix));
            // The text lists the six typed cards as well as the six free ones. The first draw can
            // run in 6 x 5 x 4 x 3 = 360 ordered ways, few enough to follow each of them through
            // the later draws.
            SetDead(run.sim, AllCardsBut("7c 5d 4h 8c 6d 3s 2s 2h 9c Kd 7h 6s"));
            ShuffleReference reference(run.sim);
            const Exact exact = reference.Run();
            // Guards the test itself: if other cards or standards made a shuffle rare, the
            // comparison would pass without checking much.
            ASSERT_GT(reference.Shuffled(), 0.05); // the case is about the shuffle
            run.Go();
            ASSERT_EQ(run.sim.status, EngineStatus::Ok);
            ExpectInvariants(run.sim);
            const TripleDrawHand& hand = run.sim.hands[0];
            auto within = [&](double percent, double p, double sd) {
                EXPECT_NEAR(percent, 100 * p, 4 * 100 * sd / std::sqrt(double(kTrials)) + 1e-9);
            };
            within(hand.pct.win, exact.win, std::sqrt(exact.win * (1 - exact.win)));
            within(hand.pct.lose, exact.lose, std::sqrt(exact.lose * (1 - exact.lose)));
            within(hand.pct.tie, exact.tie, std::sqrt(exact.tie * (1 - exact.tie)));
            within(hand.pct.ev, exact.ev, std::sqrt(exact.evSquare - exact.ev * exact.ev));
            const double shuffled = reference.Shuffled();
            // Each trial either shuffled or did not, so the spread is that of a yes-or-no outcome,
            // as for the wins.
            within(double(run.sim.shuffledTrials) * 100 / kTrials, shuffled,
                std::sqrt(shuffled * (1 - shuffled)));
        }
    }

} // namespace
} // namespace oddsmill
