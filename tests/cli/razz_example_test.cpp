// The razz Example through the real command line: the whole plain report against its golden
// file, the forum version's lines, the JSON figures with the range block, the Example's
// equity against its exact value, and the error path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using oddsmill::testing::Lines;
using oddsmill::testing::ProcessResult;
using oddsmill::testing::ReadGolden;
using oddsmill::testing::RunOddsmill;

// Starts the real binary once or more per test and compares the exit code and captured text with
// fixed expectations. The first three tests look at the same Example run as plain, forum and JSON
// output, tied together by the golden file and by line positions in the split text. The other
// tests cover refused ranges, form actions and the eval command. No test leaves state for another.
// Positions count from 0, so the two hand rows sit at kHandLine and kHandLine + 1, which are 6 and
// 7.
constexpr size_t kHandLine = 6; // the first hand line

TEST(RazzExample, PlainReportMatchesTheGoldenFile)
{
    const ProcessResult run = RunOddsmill({ "run", "razz", "--example" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadGolden("razz_example_plain.txt"));
    const std::vector<std::string> lines = Lines(run.out);
    // A fatal check, because the fixed positions below reach lines[10]. Blank lines count here,
    // while the final line break adds no extra entry.
    ASSERT_EQ(lines.size(), 11u) << run.out;
    EXPECT_EQ(lines[0], "7 card razz sim, 100000 trials");
    EXPECT_EQ(lines[1], "Dead cards: Kc Qd 9s Jh ");
    EXPECT_EQ(lines[3],
        "Hand 0 range: 3 card low, range: rainbow 8x654A 7x543A 6* 5* 2-flush 8x654A 7* 6* 5* "
        "3-flush *  | ");
    EXPECT_EQ(lines[4], "Exclude card ranks: none");
    // rfind with position 0 can only match at the start, so this is a prefix test; the figures
    // after EV are left to the golden file.
    EXPECT_EQ(lines[kHandLine].rfind("Hand 0: xx xx 5s 6h 8c -- --: EV ", 0), 0u);
    EXPECT_EQ(lines[kHandLine + 1].rfind("Hand 1: As 2d 7c 4h Kd -- --: EV ", 0), 0u);
    // 100000 trials over 185 combinations is 540.54, rounded down to 540 so that each combination
    // gets the same number.
    EXPECT_EQ(lines[9], "Range breakdown: 185 hole card combinations (540 trials per combination)");
    EXPECT_EQ(
        lines[10], "3 card low: 185 (100%), 2 card low: 0 (0%), 2 card low with 3 flush: 0 (0%)");

    // The figures belong to the launch's random sequence, not to the number of threads.
    const ProcessResult single = RunOddsmill({ "run", "razz", "--example", "--threads", "1" });
    EXPECT_EQ(single.out, run.out);
}

// Only rows with cards may differ from the plain report: row 1 and the two hand rows are checked
// on their own, the rest must be equal.
TEST(RazzExample, ForumVersionSharesTheRangeDescription)
{
    const ProcessResult plain = RunOddsmill({ "run", "razz", "--example" });
    const ProcessResult forum = RunOddsmill({ "run", "razz", "--example", "--format", "forum" });
    ASSERT_EQ(forum.exitCode, 0) << forum.err;
    const std::vector<std::string> p = Lines(plain.out);
    const std::vector<std::string> f = Lines(forum.out);
    ASSERT_EQ(f.size(), p.size());
    EXPECT_EQ(f[0], p[0]);
    EXPECT_EQ(f[1], "Dead cards: K:club: Q:diamond: 9:spade: J:heart: ");
    for (size_t i = 2; i < kHandLine; ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
    EXPECT_EQ(f[kHandLine].rfind("Hand 0: xx- xx- 5:spade: 6:heart: 8:club: -- --: EV [b]", 0), 0u)
        << f[kHandLine];
    EXPECT_EQ(f[kHandLine + 1].rfind(
                  "Hand 1: A:spade: 2:diamond: 7:club: 4:heart: K:diamond: -- --: EV [b]", 0),
        0u)
        << f[kHandLine + 1];
    for (size_t i = kHandLine + 2; i < p.size(); ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
}

TEST(RazzExample, JsonCarriesTheFiguresOfTheReportNearTheExactEquity)
{
    const ProcessResult run = RunOddsmill({ "run", "razz", "--example", "--format", "json" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["game"], "razz");
    EXPECT_EQ(json["trials"], 100000);
    // The trials played are 99900, fewer than the 100000 asked for, since the 100 left over cannot
    // be shared evenly.
    EXPECT_EQ(json["trials_run"], 185 * 540);
    EXPECT_EQ(json["report"]["plain"], ReadGolden("razz_example_plain.txt"));
    const std::vector<std::string> lines = Lines(json["report"]["plain"]);

    const nlohmann::json& range = json["range"];
    EXPECT_EQ(range["combos"], 185);
    EXPECT_EQ(range["per_combo"], 540);
    EXPECT_EQ(range["categories"],
        nlohmann::json(
            { { "three_card_low", 185 }, { "two_card_low", 0 }, { "two_card_low_3flush", 0 } }));

    const char* cards[] = { "xx xx 5s 6h 8c -- --", "As 2d 7c 4h Kd -- --" };
    ASSERT_EQ(json["hands"].size(), 2u);
    double evSum = 0;
    for (size_t h = 0; h < 2; ++h) {
        const nlohmann::json& hand = json["hands"][h];
        EXPECT_EQ(hand["index"], int(h));
        EXPECT_EQ(hand["cards"], cards[h]);
        const double ev = hand["ev"], win = hand["win"], lose = hand["lose"], tie = hand["tie"];
        EXPECT_NEAR(win + lose + tie, 100, 1e-9);
        evSum += ev;
        char line[256];
        // Rebuilds the hand row from the JSON numbers, rounded to one decimal, so a report row
        // that shows other figures fails the test.
        std::snprintf(line, sizeof line,
            "Hand %zu: %s: EV %.1f%% - WIN/LOSE/TIE %%: %.1f/%.1f/%.1f", h, cards[h], ev, win, lose,
            tie);
        EXPECT_EQ(lines[kHandLine + h], line);
    }
    EXPECT_NEAR(evSum, 100, 1e-9);
    // The range hand's exact equity, by every deal of each of its combinations (checked by
    // tests/games/razz/run_test.cpp), lies within four standard errors of the run's: a
    // share's spread is at most 0.5, so one standard error is at most 50 / sqrt(trials run).
    const double ev = json["hands"][0]["ev"];
    // With 99900 trials the tolerance is 200 / 316.07, about 0.63, so EVs from about 50.32 to
    // 51.58 pass.
    EXPECT_NEAR(ev, 50.9484, 4 * 50 / std::sqrt(185.0 * 540));
}

TEST(RazzExample, ErrorsGoToStandardError)
{
    const ProcessResult help
        = RunOddsmill({ "run", "razz", "--example", "--set", "low_rainbow=8x7" });
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.out, "");
    EXPECT_EQ(help.err.rfind("Error: invalid low hand range\nfield low_rainbow: \"8x7\"\n\n"
                             "Enter a * on its own",
                  0),
        0u)
        << help.err;

    // An empty value after = clears a box. With all three cleared the run has no range; in JSON
    // format the error goes to standard output and names the first box.
    const ProcessResult json = RunOddsmill({ "run", "razz", "--example", "--set",
        "low_rainbow=", "--set", "low_2flush=", "--set", "low_3flush=", "--format", "json" });
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json error = nlohmann::json::parse(json.out);
    EXPECT_EQ(error["game"], "razz");
    EXPECT_EQ(error["error"],
        "Error: empty range\nNo category is ticked and the 3 card low range boxes are empty.");
    EXPECT_EQ(error["field"], "low_rainbow");
}

TEST(RazzExample, PresetsAndExclusiveBoxesActThroughTheCommandLine)
{
    // "only with ace" unticks "all"; "Loose" takes every three-card low.
    const ProcessResult run
        = RunOddsmill({ "run", "razz", "--example", "--press", "loose", "--tick", "two_low_all",
            "--tick", "two_low_ace", "--set", "exclude=Q", "--set", "trials=5000" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Only rows 3 and 4 are read, so five lines are enough here.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3],
        "Hand 0 range: 3 card low, range: rainbow * 2-flush * 3-flush *  | 2 card low with ace | ");
    EXPECT_EQ(lines[4], "Exclude card ranks: Q");
}

TEST(RazzExample, EvalValuesTheBestLowOfFiveToSevenCards)
{
    // Straights and flushes do not count against a low, so the five hearts rank as 5-4-3-2-A. The
    // second hand drops its kings. The third has only three ranks, so five cards must pair, and
    // two pair with a king beats keeping three kings.
    const ProcessResult run = RunOddsmill(
        { "eval", "razz", "Ah 2h 3h 4h 5h", "8c 6d 4s 3d 2d Kc Kh", "Ks Kd Kc 2c 2d 3c 3d" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
        "0x0100001F 5-4-3-2-A low\n0x010000AE 8-6-4-3-2 low\n0x03211000 two pair, threes and "
        "deuces, K\n");
    const ProcessResult four = RunOddsmill({ "eval", "razz", "Ah 2h 3h 4h" });
    EXPECT_EQ(four.exitCode, 1);
    EXPECT_NE(four.err.find("4 cards, razz takes 5 to 7"), std::string::npos) << four.err;
}

} // namespace
