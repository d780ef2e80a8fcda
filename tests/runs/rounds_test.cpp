// Every game's runs beyond one plain run: towards a target precision, from a chosen seed, and
// cut short by Cancel. Each is checked against plain runs of the trials it ran.
#include <atomic>
#include <string>

#include "games/engine_rounds.h"
#include "launch.h"

namespace oddsmill {
namespace {

    using test::Deal;
    using test::Launch;

    constexpr uint64_t kSeed = 1234;

    // A plain run of `trials` trials of the deal from seed kSeed, in a launch of its own.
    struct PlainRun {
        RunFigures figures;
        std::string plain, forum;
    };
    PlainRun RunPlain(const Deal& deal, uint64_t trials)
    {
        Launch launch(*deal.game);
        deal.Fill(launch);
        launch.Set("trials", std::to_string(trials));
        PlainRun run { launch.Start(kSeed), launch.Plain(), launch.Forum() };
        EXPECT_TRUE(run.figures.valid) << launch.Output();
        return run;
    }

    int ComboCount(const RunFigures& figures)
    {
        return figures.range.has_value() ? figures.range->combos : 0;
    }

    TEST(Precision, StopsAtTheFirstRoundWithinTheTargetAndIsAPlainRunOfItsTrials)
    {
        constexpr uint64_t kMost = 3000000;
        constexpr double kTarget = 0.3;
        for (const Deal& deal : test::Deals()) {
            SCOPED_TRACE(deal.name);
            Launch launch(*deal.game);
            deal.Fill(launch);
            launch.Set("trials", std::to_string(kMost));
            launch.shell().options.precision = kTarget;
            const RunFigures figures = launch.Start(kSeed);
            ASSERT_TRUE(figures.valid) << launch.Output();
            EXPECT_EQ(figures.trials, kMost);
            EXPECT_EQ(figures.precision, kTarget);
            EXPECT_LT(figures.trialsRun, kMost);
            EXPECT_LE(WidestEvHalfWidth(figures), kTarget);

            // The rounds again, each as a plain run: every one before the last falls short.
            const int combos = ComboCount(figures);
            uint64_t trials = FirstRoundTrials(kMost, combos);
            PlainRun round = RunPlain(deal, trials);
            int rounds = 1;
            while (WidestEvHalfWidth(round.figures) > kTarget) {
                trials = NextRoundTrials(
                    trials, WidestEvHalfWidth(round.figures), kTarget, kMost, combos);
                round = RunPlain(deal, trials);
                ++rounds;
            }
            EXPECT_GT(rounds, 1);
            test::ExpectSameFigures(figures, round.figures);
            EXPECT_EQ(launch.Plain(), round.plain);
            EXPECT_EQ(launch.Forum(), round.forum);
        }
    }

    TEST(Precision, OutOfReachRunsTheFormsTrialsAsAPlainRun)
    {
        for (const Deal& deal : test::Deals()) {
            SCOPED_TRACE(deal.name);
            Launch launch(*deal.game);
            deal.Fill(launch);
            launch.Set("trials", "40000");
            launch.shell().options.precision = 0.01;
            const RunFigures figures = launch.Start(kSeed);
            const PlainRun plain = RunPlain(deal, 40000);
            test::ExpectSameFigures(figures, plain.figures);
            EXPECT_EQ(launch.Plain(), plain.plain);
            EXPECT_GT(WidestEvHalfWidth(figures), 0.01);
        }
    }

    TEST(NextRoundTrials, AimsPastTheForetoldCountInWholeBlocksOrCombinations)
    {
        // Twice the half-width needs four times the trials, and a little more.
        EXPECT_EQ(NextRoundTrials(4 * kBlockTrials, 0.2, 0.1, 100000000, 0), 17 * kBlockTrials);
        // A round just short goes on by a block at least, and never past the form's trials.
        EXPECT_EQ(NextRoundTrials(4 * kBlockTrials, 0.1001, 0.1, 100000000, 0), 5 * kBlockTrials);
        EXPECT_EQ(NextRoundTrials(4 * kBlockTrials, 5, 0.1, 1000000, 0), 1000000u);
        // A range hand's round runs afresh: at least twice the last, whole combinations.
        EXPECT_EQ(NextRoundTrials(65391, 0.1001, 0.1, 100000000, 213), 130782u);
        EXPECT_EQ(NextRoundTrials(65391, 0.3, 0.1, 100000000, 213) % 213, 0u);
        EXPECT_EQ(FirstRoundTrials(100000000, 0), kFirstRoundTrials);
        EXPECT_EQ(FirstRoundTrials(100000000, 213), 65604u);
        EXPECT_EQ(FirstRoundTrials(5000, 213), 5000u);
    }

    TEST(Seeds, ChangeTheFiguresAndRepeatThem)
    {
        for (const Deal& deal : test::Deals()) {
            SCOPED_TRACE(deal.name);
            Launch launch(*deal.game);
            deal.Fill(launch);
            const RunFigures fixed = launch.Start(std::nullopt);
            EXPECT_EQ(fixed.seed, 0u);
            EXPECT_EQ(fixed.seedRun, 1u);
            // Without a seed the launch's sequence goes on; seed 0 starts it again.
            const RunFigures next = launch.Start(std::nullopt);
            EXPECT_EQ(next.seedRun, 2u);
            EXPECT_NE(next.hands[0].ev, fixed.hands[0].ev);
            test::ExpectSameFigures(launch.Start(0), fixed);

            const RunFigures seven = launch.Start(7);
            EXPECT_EQ(seven.seed, 7u);
            EXPECT_EQ(seven.seedRun, 1u);
            EXPECT_NE(seven.hands[0].ev, fixed.hands[0].ev);
            test::ExpectSameFigures(launch.Start(7), seven);
            const RunFigures eight = launch.Start(8);
            EXPECT_NE(eight.hands[0].ev, seven.hands[0].ev);
            // A seed gives what a fresh launch given it gives, whatever ran before.
            Launch fresh(*deal.game);
            deal.Fill(fresh);
            test::ExpectSameFigures(fresh.Start(8), eight);
        }
    }

    // A deal's run of two billion trials, cancelled once `blocks` blocks have finished.
    struct CancelledRun {
        RunFigures figures;
        std::string output, plain, forum;
    };
    CancelledRun RunCancelled(const Deal& deal, int threads, uint64_t blocks, double precision = 0)
    {
        Launch launch(*deal.game, threads);
        deal.Fill(launch);
        launch.Set("trials", "2000000000");
        RunOptions& options = launch.shell().options;
        options.precision = precision;
        std::atomic<uint64_t> finished { 0 };
        options.afterBlock = [&](uint64_t) {
            if (++finished >= blocks)
                options.cancel = true;
        };
        CancelledRun run;
        run.figures = launch.Start(kSeed);
        run.output = launch.Output();
        run.plain = launch.Plain();
        run.forum = launch.Forum();
        return run;
    }

    std::string Heading(uint64_t trials)
    {
        return "Run cancelled after " + std::to_string(trials) + " of 2000000000 trials\n";
    }

    TEST(Cancel, KeepsTheFiguresOfTheBlocksFinished)
    {
        for (const Deal& deal : test::Deals()) {
            if (deal.rangeHand)
                continue;
            SCOPED_TRACE(deal.name);
            for (int threads : { 1, 3 }) {
                SCOPED_TRACE(threads);
                const CancelledRun run = RunCancelled(deal, threads, 3);
                ASSERT_TRUE(run.figures.valid) << run.output;
                EXPECT_TRUE(run.figures.cancelled);
                EXPECT_EQ(run.figures.trials, 2000000000u);
                const uint64_t trials = run.figures.trialsRun;
                EXPECT_EQ(trials % kBlockTrials, 0u);
                if (threads == 1) {
                    // The worker finishes what it took when the flag came: the block, or the
                    // pair of blocks that triple draw's Example runs in lockstep (2 and 3).
                    const bool pairs = std::string(deal.game->name) == "triple-draw";
                    EXPECT_EQ(trials, (pairs ? 4 : 3) * kBlockTrials);
                }
                const PlainRun plain = RunPlain(deal, trials);
                test::ExpectSameFigures(run.figures, plain.figures);
                EXPECT_EQ(run.output, Heading(trials) + plain.plain);
                EXPECT_EQ(run.plain, Heading(trials) + plain.plain);
                EXPECT_EQ(run.forum, Heading(trials) + plain.forum);
            }
        }
    }

    TEST(Cancel, BeforeAnyBlockFinishedShowsTheMessageAlone)
    {
        for (const Deal& deal : test::Deals()) {
            SCOPED_TRACE(deal.name);
            Launch launch(*deal.game);
            deal.Fill(launch);
            launch.shell().options.cancel = true;
            EXPECT_FALSE(launch.Start(kSeed).valid);
            EXPECT_EQ(launch.Output(), "Error: run cancelled");
            EXPECT_EQ(launch.Forum(), "Error: run cancelled");
        }
    }

    TEST(Cancel, ARangeHandKeepsOnlyARoundThatFinished)
    {
        for (const Deal& deal : test::Deals()) {
            if (!deal.rangeHand)
                continue;
            SCOPED_TRACE(deal.name);
            // Its trials go through the combinations in order: the first blocks cover a few.
            const CancelledRun plain = RunCancelled(deal, 2, 2);
            EXPECT_FALSE(plain.figures.valid);
            EXPECT_EQ(plain.output, "Error: run cancelled");

            // Towards a precision out of reach: cancelled in the second round, the first stays.
            const int combos = ComboCount(RunPlain(deal, 5000).figures);
            ASSERT_GT(combos, 0);
            const uint64_t first = FirstRoundTrials(2000000000, combos);
            const uint64_t firstBlocks = (first + kBlockTrials - 1) / kBlockTrials;
            const CancelledRun rounds = RunCancelled(deal, 1, firstBlocks + 1, 0.001);
            ASSERT_TRUE(rounds.figures.valid) << rounds.output;
            EXPECT_EQ(rounds.figures.trialsRun, first);
            const PlainRun firstRound = RunPlain(deal, first);
            test::ExpectSameFigures(rounds.figures, firstRound.figures);
            EXPECT_EQ(rounds.output, Heading(rounds.figures.trialsRun) + firstRound.plain);
        }
    }

} // namespace
} // namespace oddsmill
