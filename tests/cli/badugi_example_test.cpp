// The Badugi Example through the real command line: the whole plain report against its
// golden file, the forum version's lines and the JSON figures.
#include <gtest/gtest.h>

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
    "Badugi sim, 100000 trials, 3 draws:",
    "Dead cards: 2s 9h Th ",
    "",
    "Hand 0: Ah 2c -- --: 2nd draw: keep Q badugi, 3 card 8.  3rd draw: keep K badugi, 3 card J",
    "Hand 1: 8h Jc Qd --: 2nd draw: keep K badugi.  3rd draw: keep K badugi",
    "Hand 2: Td Jh Qc Ks: standing pat",
    "",
};

// Indexed by hand number, with "--" for each card not dealt. The JSON test compares these texts
// with the "cards" fields and also builds the expected report lines from them, so the spelling
// must match the report exactly.
const char* const kCards[] = { "Ah 2c -- --", "8h Jc Qd --", "Td Jh Qc Ks" };

TEST(BadugiExample, PlainReportMatchesTheGoldenFile)
{
    const ProcessResult run = RunOddsmill({ "run", "badugi", "--example" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Seven head lines, then one result line for each of the three hands. The count is asserted
    // because the loop below indexes into the lines.
    ASSERT_EQ(lines.size(), kExampleHead.size() + 3) << run.out;
    // Comparing the head line by line first lets a failure name the line, which the whole-text
    // comparison after it does not.
    for (size_t i = 0; i < kExampleHead.size(); ++i)
        EXPECT_EQ(lines[i], kExampleHead[i]) << "line " << i + 1;
    EXPECT_EQ(run.out, ReadGolden("badugi_example_plain.txt"));

    // The random sequence is the launch's, never the number of threads'.
    const ProcessResult single = RunOddsmill({ "run", "badugi", "--example", "--threads", "1" });
    EXPECT_EQ(single.out, run.out);
}

TEST(BadugiExample, ForumVersionSharesTheStandardsSection)
{
    const ProcessResult plain = RunOddsmill({ "run", "badugi", "--example" });
    const ProcessResult forum = RunOddsmill({ "run", "badugi", "--example", "--format", "forum" });
    ASSERT_EQ(forum.exitCode, 0) << forum.err;
    const std::vector<std::string> p = Lines(plain.out);
    const std::vector<std::string> f = Lines(forum.out);
    ASSERT_EQ(f.size(), p.size());
    EXPECT_EQ(f[0], p[0]);
    EXPECT_EQ(f[1], "Dead cards: 2:spade: 9:heart: T:heart: ");
    for (size_t i = 2; i < kExampleHead.size(); ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
    // Searching backwards from position 0 can match only at the start of the line, so a result of
    // 0 means that the line begins with this text.
    EXPECT_EQ(f[7].rfind("Hand 0: A:heart: 2:club: -- -- : EV [b]", 0), 0u) << f[7];
    EXPECT_EQ(f[8].rfind("Hand 1: 8:heart: J:club: Q:diamond: -- : EV [b]", 0), 0u) << f[8];
    EXPECT_EQ(f[9].rfind("Hand 2: T:diamond: J:heart: Q:club: K:spade: : EV [b]", 0), 0u) << f[9];
    // Apart from the cards and the bold EV, the result lines are the plain ones.
    for (size_t i = 7; i < 10; ++i) {
        // Adding 1 steps over the percent sign, so the tail starts at " - WIN/LOSE/TIE". The forum
        // line has "%[/b]" in that place, five characters, so adding 5 there gives the same
        // starting point.
        const std::string tail = p[i].substr(p[i].find("% - WIN/LOSE/TIE") + 1);
        EXPECT_EQ(f[i].substr(f[i].find("%[/b] - WIN/LOSE/TIE") + 5), tail) << f[i];
    }
}

TEST(BadugiExample, JsonCarriesTheFiguresOfTheReport)
{
    const ProcessResult run = RunOddsmill({ "run", "badugi", "--example", "--format", "json" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["game"], "badugi");
    EXPECT_EQ(json["trials"], 100000);
    EXPECT_EQ(json["trials_run"], 100000);
    const std::string plain = json["report"]["plain"];
    // The JSON output embeds the same plain report, so one golden file serves both formats.
    EXPECT_EQ(plain, ReadGolden("badugi_example_plain.txt"));
    const std::vector<std::string> lines = Lines(plain);
    ASSERT_EQ(json["hands"].size(), 3u);
    double evSum = 0;
    for (size_t h = 0; h < 3; ++h) {
        const nlohmann::json& hand = json["hands"][h];
        EXPECT_EQ(hand["index"], int(h));
        EXPECT_EQ(hand["cards"], kCards[h]);
        const double ev = hand["ev"], win = hand["win"], lose = hand["lose"], tie = hand["tie"];
        // The JSON figures are not rounded to the report's one decimal, so the sums need only a
        // tolerance for floating-point error.
        EXPECT_NEAR(win + lose + tie, 100, 1e-9);
        evSum += ev;
        // Grouped by hand size, each group in win, lose, tie order. Entries three apart therefore
        // share an outcome: 0, 3 and 6 add up to the win total. The format string below prints
        // them in this same order.
        const double split[9] = { hand["badugi_win"], hand["badugi_lose"], hand["badugi_tie"],
            hand["three_win"], hand["three_lose"], hand["three_tie"], hand["short_win"],
            hand["short_lose"], hand["short_tie"] };
        EXPECT_NEAR(split[0] + split[3] + split[6], win, 1e-9);
        EXPECT_NEAR(split[1] + split[4] + split[7], lose, 1e-9);
        EXPECT_NEAR(split[2] + split[5] + split[8], tie, 1e-9);
        char line[512];
        // Rebuilds the report line from the JSON figures, rounding to one decimal, so that the two
        // outputs cannot drift apart.
        std::snprintf(line, sizeof line,
            "Hand %zu: %s : EV %.1f%% - WIN/LOSE/TIE %%: total %.1f/%.1f/%.1f - badugi "
            "%.1f/%.1f/%.1f - 3 cards %.1f/%.1f/%.1f - 2 or 1 card %.1f/%.1f/%.1f",
            h, kCards[h], ev, win, lose, tie, split[0], split[1], split[2], split[3], split[4],
            split[5], split[6], split[7], split[8]);
        // The hand lines follow the seven head lines, so hand 0 is at index 7.
        EXPECT_EQ(lines[7 + h], line);
    }
    // The hands share each pot in full, so their EVs add up to 100 percent.
    EXPECT_NEAR(evSum, 100, 1e-9);
}

TEST(BadugiExample, OneDrawWritesNoStandards)
{
    const ProcessResult run
        = RunOddsmill({ "run", "badugi", "--example", "--set", "draws=1", "--set", "trials=5000" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Title, dead cards, a blank line and three hands. With one draw there is no 2nd or 3rd draw
    // to describe, so the standards and the blank line after them are absent.
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0], "Badugi sim, 5000 trials, 1 draw:");
    EXPECT_EQ(lines[1], "Dead cards: 2s 9h Th ");
    EXPECT_EQ(lines[2], "");
    for (size_t h = 0; h < 3; ++h)
        EXPECT_EQ(
            lines[3 + h].rfind("Hand " + std::to_string(h) + ": " + kCards[h] + " : EV ", 0), 0u)
            << lines[3 + h];
}

// In the text format an error leaves standard output empty. With JSON the error is an object on
// standard output, so a program reading it can still parse the result. The exit code is 1 either
// way.
TEST(BadugiExample, ErrorsGoToStandardError)
{
    const ProcessResult help = RunOddsmill({ "run", "badugi", "--example", "--set", "draw2_1=K" });
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.out, "");
    EXPECT_EQ(help.err.rfind("Error: invalid draw standards\n", 0), 0u) << help.err;

    const ProcessResult json
        = RunOddsmill({ "run", "badugi", "--example", "--set", "dead=2s ah", "--format", "json" });
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json error = nlohmann::json::parse(json.out);
    EXPECT_EQ(error["game"], "badugi");
    // The dead "ah" collides with the Ah of hand 0, and the message spells the card in the
    // report's form, not as typed.
    EXPECT_EQ(error["error"], "Error: duplicate card: Ah");
}

TEST(BadugiExample, EvalGivesTheBadugiValue)
{
    const ProcessResult run
        = RunOddsmill({ "eval", "badugi", "ah 2c 3d 4s", "kc kd 2c 3c", "7s 7h 7d 7c" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The low half has one bit per rank with the ace at bit 0: 4-3-2-A gives 0xF, K-2 gives 0x1002
    // and a lone 7 gives 0x40. The high half is 5 minus the number of cards, so a smaller value is
    // a better hand. The second hand has only clubs and a diamond, so at most two cards count, the
    // diamond king and the 2; four sevens share a rank, so one counts.
    EXPECT_EQ(run.out,
        "0x0001000F 4-card badugi 4-3-2-A\n"
        "0x00031002 2-card K-2\n"
        "0x00040040 1-card 7\n");
}

} // namespace
