// The triple draw Example through the real command line: the whole plain report against its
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
    "2-7 triple draw sim, 100000 trials, 3 draws:",
    "Dead cards: Ks Kc ",
    "",
    "Hand 0: 5h 6c 7c -- --: 2nd draw: stand pat on T, keep 8, str8s to break hi: 89, 3rd "
    "draw: stand pat on T, keep 89T, str8s to break hi: 9",
    "Hand 1: 2h 3c 4d 7s --: 2nd draw: stand pat on T, keep none, str8s to break hi: none, 3rd "
    "draw: stand pat on T, keep none, str8s to break hi: none",
    "Hand 2: Tc 8d 7h 4s 2c: standing pat",
    "",
};

TEST(TripleDrawExample, PlainReportMatchesTheGoldenFile)
{
    const ProcessResult run = RunOddsmill({ "run", "triple-draw", "--example" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Seven head lines plus one line for each of the three hands: the hand lines take indices 7 to
    // 9 and nothing follows them.
    ASSERT_EQ(lines.size(), kExampleHead.size() + 3) << run.out;
    // The head is compared entry by entry so that a failure names the line; the figures are
    // covered by the whole-text comparison after it.
    for (size_t i = 0; i < kExampleHead.size(); ++i)
        EXPECT_EQ(lines[i], kExampleHead[i]) << "line " << i + 1;
    EXPECT_EQ(run.out, ReadGolden("triple_draw_example_plain.txt"));

    // The random sequence is the launch's, never the number of threads'.
    const ProcessResult single
        = RunOddsmill({ "run", "triple-draw", "--example", "--threads", "1" });
    // A second launch with one thread must print the same text, down to the last digit of the
    // figures.
    EXPECT_EQ(single.out, run.out);
}

TEST(TripleDrawExample, ForumVersionSharesTheStandardsSection)
{
    const ProcessResult plain = RunOddsmill({ "run", "triple-draw", "--example" });
    const ProcessResult forum
        = RunOddsmill({ "run", "triple-draw", "--example", "--format", "forum" });
    ASSERT_EQ(forum.exitCode, 0) << forum.err;
    const std::vector<std::string> p = Lines(plain.out);
    const std::vector<std::string> f = Lines(forum.out);
    ASSERT_EQ(f.size(), p.size());
    EXPECT_EQ(f[0], p[0]);
    EXPECT_EQ(f[1], "Dead cards: K:spade: K:club: ");
    // Indices 2 to 6 are the standards section. Its cards stay in plain form, such as 5h 6c 7c,
    // even in the forum version, so the lines match unchanged.
    for (size_t i = 2; i < kExampleHead.size(); ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
    EXPECT_EQ(f[7].rfind("Hand 0: 5:heart: 6:club: 7:club: -- --: EV [b]", 0), 0u) << f[7];
    // The double colon is right: the markup of the last card ends in one, and the separator before
    // EV adds another. Hand 0 ends in -- and so shows a single colon.
    EXPECT_EQ(f[9].rfind("Hand 2: T:club: 8:diamond: 7:heart: 4:spade: 2:club:: EV [b]", 0), 0u)
        << f[9];
}

TEST(TripleDrawExample, JsonCarriesTheFiguresOfTheReport)
{
    const ProcessResult run
        = RunOddsmill({ "run", "triple-draw", "--example", "--format", "json" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["game"], "triple-draw");
    EXPECT_EQ(json["trials"], 100000);
    // All trials asked for are run here; there is no range whose combinations have to share them
    // equally, unlike in the stud simulations.
    EXPECT_EQ(json["trials_run"], 100000);
    const std::string plain = json["report"]["plain"];
    EXPECT_EQ(plain, ReadGolden("triple_draw_example_plain.txt"));
    const std::vector<std::string> lines = Lines(plain);
    const char* cards[] = { "5h 6c 7c -- --", "2h 3c 4d 7s --", "Tc 8d 7h 4s 2c" };
    // Must hold before the loop reads index 2 of the hands and compares up to lines[9].
    ASSERT_EQ(json["hands"].size(), 3u);
    double evSum = 0;
    for (size_t h = 0; h < 3; ++h) {
        const nlohmann::json& hand = json["hands"][h];
        EXPECT_EQ(hand["index"], int(h));
        EXPECT_EQ(hand["cards"], cards[h]);
        const double ev = hand["ev"], win = hand["win"], lose = hand["lose"], tie = hand["tie"];
        // Each trial ends as a win, a loss or a tie for a hand, so the three percentages make 100
        // up to floating-point error.
        EXPECT_NEAR(win + lose + tie, 100, 1e-9);
        evSum += ev;
        char line[256];
        // Formats the unrounded JSON values as the report does, with one decimal, and expects the
        // same text as in the plain report.
        std::snprintf(line, sizeof line,
            "Hand %zu: %s: EV %.1f%% - WIN/LOSE/TIE %%: %.1f/%.1f/%.1f", h, cards[h], ev, win, lose,
            tie);
        EXPECT_EQ(lines[7 + h], line);
    }
    // The three hands play for one pot, so their EVs share 100 percent between them.
    EXPECT_NEAR(evSum, 100, 1e-9);
}

TEST(TripleDrawExample, ErrorsGoToStandardError)
{
    // A pat standard of 6 is refused. Only the first line of the message is compared, which leaves
    // any text after it free to change.
    const ProcessResult help
        = RunOddsmill({ "run", "triple-draw", "--example", "--set", "pat2_1=6" });
    EXPECT_EQ(help.exitCode, 1);
    EXPECT_EQ(help.out, "");
    EXPECT_EQ(help.err.rfind("Error: invalid draw standards\n", 0), 0u) << help.err;

    // Tc is part of Hand 2 in the Example, so it can't be dead as well; ks is already among the
    // Example's dead cards and causes no error.
    const ProcessResult json = RunOddsmill(
        { "run", "triple-draw", "--example", "--set", "dead=ks tc", "--format", "json" });
    EXPECT_EQ(json.exitCode, 1);
    const nlohmann::json error = nlohmann::json::parse(json.out);
    EXPECT_EQ(error["game"], "triple-draw");
    EXPECT_EQ(error["error"], "Error: duplicate card: Tc");
}

// The options count in order: both 2nd-draw values are set before the button is pressed, so the
// copy picks up the new ones and not those of the Example.
TEST(TripleDrawExample, CopyRowButtonFeedsTheThirdDraw)
{
    // Row 2's "->" copies its 2nd-draw pat of 9 over the Example's 3rd-draw T.
    const ProcessResult run = RunOddsmill({ "run", "triple-draw", "--example", "--set", "pat2_2=9",
        "--set", "keep2_2=8", "--press", "copy_row_2", "--set", "trials=5000" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Fields count rows from 1 and the report counts hands from 0, so row 2 is Hand 1, found at
    // index 4. The 3rd draw must show keep 8 as well, where the Example has none.
    EXPECT_EQ(Lines(run.out)[4],
        "Hand 1: 2h 3c 4d 7s --: 2nd draw: stand pat on 9, keep 8, "
        "str8s to break hi: none, 3rd draw: stand pat on 9, keep 8, "
        "str8s to break hi: none");
}

} // namespace
