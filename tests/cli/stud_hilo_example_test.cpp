// The stud high-low Example through the real command line: the whole plain report against
// its golden file, the forum version's lines, the JSON figures and the error path.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using oddsmill::testing::Lines;
using oddsmill::testing::ProcessResult;
using oddsmill::testing::ReadGolden;
using oddsmill::testing::RunOddsmill;

// The lines every run of the Example begins with, whatever its figures.
const std::vector<std::string> kExampleHead = {
    "7 card stud/8 sim, 100000 trials",
    "Dead cards: Ks Kc ",
    "",
    "Hand 0 range: 3 card low, range: rainbow 8x654A 7x543A 6* 5* 2-flush 8x654A 7* 6* 5* "
    "3-flush *  | 3-flush 2 card low (any) | ",
    "rolled | split 44, kickers: offsuit 235678A, 2-flush 235678A | wired pairs, offsuit: "
    "235678QKA, 2-flush: 235678JQKA",
    "Exclude card ranks: none",
    "",
};
// Counted from 0 and equal to the size of kExampleHead, so the two must change together when a
// line is added above the hands.
constexpr size_t kHandLine = 7; // the first hand line
// Seven head lines, two hand lines, a blank line and four more.
constexpr size_t kExampleLines = 14;

TEST(StudHiLoExample, PlainReportMatchesTheGoldenFile)
{
    const ProcessResult run = RunOddsmill({ "run", "stud-hilo", "--example" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Fatal, since the indexes below reach kHandLine + 2. A report of another length would
    // otherwise be read past its end or compared line against wrong line.
    ASSERT_EQ(lines.size(), kExampleLines) << run.out;
    // Checking the head line by line first makes a failure name the line; the golden comparison at
    // the end then covers the figures and the rest.
    for (size_t i = 0; i < kExampleHead.size(); ++i)
        EXPECT_EQ(lines[i], kExampleHead[i]) << "line " << i + 1;
    EXPECT_EQ(lines[kHandLine].rfind("Hand 0: xx xx 4c 5s 6c -- --: EV ", 0), 0u);
    EXPECT_EQ(lines[kHandLine + 1].rfind("Hand 1: As Ac 9h 3d 2h -- --: EV ", 0), 0u);
    EXPECT_EQ(lines[kHandLine + 2], "");
    EXPECT_EQ(run.out, ReadGolden("stud_hilo_example_plain.txt"));

    // The random sequence is the launch's, never the number of threads'.
    const ProcessResult single = RunOddsmill({ "run", "stud-hilo", "--example", "--threads", "1" });
    // The first run names no thread count and this one forces a single thread, so equal text means
    // that the split of work among threads does not reach the figures.
    EXPECT_EQ(single.out, run.out);
}

TEST(StudHiLoExample, ForumVersionSharesTheRangeDescription)
{
    const ProcessResult plain = RunOddsmill({ "run", "stud-hilo", "--example" });
    const ProcessResult forum
        = RunOddsmill({ "run", "stud-hilo", "--example", "--format", "forum" });
    ASSERT_EQ(forum.exitCode, 0) << forum.err;
    const std::vector<std::string> p = Lines(plain.out);
    const std::vector<std::string> f = Lines(forum.out);
    ASSERT_EQ(f.size(), p.size());
    EXPECT_EQ(f[0], p[0]);
    // The dead cards are one of three lines that differ between the versions; the two hand lines
    // are the others. The title and everything else must be the same text.
    EXPECT_EQ(f[1], "Dead cards: K:spade: K:club: ");
    // Starts at 2 because the title and dead cards are checked above, and stops before the hand
    // lines, whose cards and EV carry forum markup.
    for (size_t i = 2; i < kHandLine; ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
    EXPECT_EQ(f[kHandLine].rfind("Hand 0: xx- xx- 4:club: 5:spade: 6:club: -- --: EV [b]", 0), 0u)
        << f[kHandLine];
    EXPECT_EQ(f[kHandLine + 1].rfind(
                  "Hand 1: A:spade: A:club: 9:heart: 3:diamond: 2:heart: -- --: EV [b]", 0),
        0u)
        << f[kHandLine + 1];
    for (size_t i = kHandLine + 2; i < p.size(); ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
}

TEST(StudHiLoExample, JsonCarriesTheFiguresOfTheReport)
{
    const ProcessResult run = RunOddsmill({ "run", "stud-hilo", "--example", "--format", "json" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["game"], "stud-hilo");
    EXPECT_EQ(json["trials"], 100000);
    const std::string plain = json["report"]["plain"];
    EXPECT_EQ(plain, ReadGolden("stud_hilo_example_plain.txt"));
    const std::vector<std::string> lines = Lines(plain);

    const nlohmann::json& range = json["range"];
    const int combos = range["combos"];
    // Derived from the reported number of combinations, not fixed. Integer division drops the
    // remainder: with 304 combinations, 100000 / 304 is 328.
    EXPECT_EQ(range["per_combo"], 100000 / combos);
    // The division must come first. With 304 combinations this gives 328 * 304 = 99712, the trials
    // really run; multiplying first would give 100000 back.
    EXPECT_EQ(json["trials_run"], 100000 / combos * combos);
    int counted = 0;
    for (const char* name :
        { "rolled_up", "split_pair", "wired_pair", "three_flush", "straight_0gap", "straight_1gap",
            "straight_2gap", "hi_cards", "three_card_low", "two_card_low", "two_card_low_3flush" })
        counted += int(range["categories"][name]);
    // The categories must split the range with no overlap and no gap: a combination counted twice
    // or left out would make the sum differ from combos.
    EXPECT_EQ(counted, combos);

    const char* cards[] = { "xx xx 4c 5s 6c -- --", "As Ac 9h 3d 2h -- --" };
    ASSERT_EQ(json["hands"].size(), 2u);
    double evSum = 0;
    for (size_t h = 0; h < 2; ++h) {
        const nlohmann::json& hand = json["hands"][h];
        EXPECT_EQ(hand["index"], int(h));
        EXPECT_EQ(hand["cards"], cards[h]);
        // The plain win, lose and tie keys repeat the high-half figures, so a reader of the JSON
        // that knows only the high game's keys gets the high result here, not the scoop or the
        // low.
        EXPECT_EQ(hand["win"], hand["hi_win"]);
        EXPECT_EQ(hand["lose"], hand["hi_lose"]);
        EXPECT_EQ(hand["tie"], hand["hi_tie"]);
        const double ev = hand["ev"], scoop = hand["scoop"], hiWin = hand["hi_win"],
                     hiLose = hand["hi_lose"], hiTie = hand["hi_tie"], loWin = hand["lo_win"],
                     loLose = hand["lo_lose"], loTie = hand["lo_tie"];
        // Only the high half is held to a sum of 100. In stud/8 a low hand has to qualify, so a
        // deal can end with no low winner, and no sum is claimed for the lo figures.
        EXPECT_NEAR(hiWin + hiLose + hiTie, 100, 1e-9);
        evSum += ev;
        char line[256];
        // The arguments must keep the order of the report line: EV, scoop, the three high figures,
        // then the three low ones. Rounding to one decimal happens here, so the JSON values must
        // be precise enough to give the same digits.
        std::snprintf(line, sizeof line,
            "Hand %zu: %s: EV %.1f%% - scoop %.1f%%, WIN/LOSE/TIE %% hi: %.1f/%.1f/%.1f, lo: "
            "%.1f/%.1f/%.1f",
            h, cards[h], ev, scoop, hiWin, hiLose, hiTie, loWin, loLose, loTie);
        EXPECT_EQ(lines[kHandLine + h], line);
    }
    // The two EVs are shares of the same pot, so together they make 100 whatever the high and low
    // halves do.
    EXPECT_NEAR(evSum, 100, 1e-9);
}

TEST(StudHiLoExample, ErrorsGoToStandardError)
{
    const ProcessResult help
        = RunOddsmill({ "run", "stud-hilo", "--example", "--set", "low_3flush=8x7" });
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.out, "");
    // After the message and the refused field comes a blank line and then help on the notation.
    // Only the opening words of the help are pinned, so the rest of it can be reworded without
    // failing this test.
    EXPECT_EQ(help.err.rfind("Error: invalid low hand range\nfield low_3flush: \"8x7\"\n\n"
                             "Enter a * on its own",
                  0),
        0u)
        << help.err;

    // 4c is already an up card of the range hand, so the clash is reported for hand2, the field
    // set here. In JSON format the report of it goes to standard output.
    const ProcessResult json = RunOddsmill(
        { "run", "stud-hilo", "--example", "--set", "hand2=4c 7d", "--format", "json" });
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json error = nlohmann::json::parse(json.out);
    EXPECT_EQ(error["game"], "stud-hilo");
    EXPECT_EQ(error["error"], "Error: duplicate card: 4c");
    EXPECT_EQ(error["field"], "hand2");
}

TEST(StudHiLoExample, PresetsAndExclusiveBoxesActThroughTheCommandLine)
{
    // "only with ace" unticks the Example's "all"; "Tight" narrows the three-card lows.
    const ProcessResult run = RunOddsmill({ "run", "stud-hilo", "--example", "--press", "tight",
        "--tick", "flush_low_ace", "--set", "exclude=8", "--set", "trials=5000" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 6u);
    // The preset changes the three-card part, for example rainbow 8x654A to 8x6A. Excluding rank 8
    // does not rewrite this text, which still shows 8x6A; the exclusion appears only on its own
    // line.
    EXPECT_EQ(lines[3],
        "Hand 0 range: 3 card low, range: rainbow 8x6A 7x54A 6* 5* 2-flush 8x65A 7x543A 6* 5* "
        "3-flush *  | 3-flush 2 card low with ace | ");
    EXPECT_EQ(lines[5], "Exclude card ranks: 8");
}

// The final hands of a run with --detail, whole, against the files written before the trial
// loops took their fast paths: the range hand's per-combination table (3289 trials per
// combination), and two typed hands, one with a value table, the other evaluated as dealt.
TEST(StudHiLoExample, DetailReportsMatchTheirGoldenFiles)
{
    struct Case {
        const char* golden;
        std::vector<std::string> args;
    };
    // 1000000 trials give the 3289 per combination named above when the range holds 304
    // combinations. The second case types the Example's up cards as a three-card hand with the
    // same dead cards, so it has no range hand.
    const Case cases[] = {
        { "stud_hilo_example_detail.txt",
            { "run", "stud-hilo", "--example", "--set", "trials=1000000", "--detail" } },
        { "stud_hilo_two_hands_detail.txt",
            { "run", "stud-hilo", "--set", "hand1=As Ac 9h 3d 2h", "--set", "hand2=4c 5s 6c",
                "--set", "dead=Ks Kc", "--set", "trials=200000", "--detail" } },
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunOddsmill(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The file name in the message tells which of the two cases differs, since both use this
        // same check.
        EXPECT_EQ(run.out, ReadGolden(c.golden)) << c.golden;
    }
}

} // namespace
