// The stud high Example through the real command line: the whole plain report against its
// golden file, the forum version's first lines and the JSON figures with the range block.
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

// The golden file pins the whole text, so a change to one character of the report fails here. The
// checks on single lines after it show which part moved: title, dead cards, hand line or range
// breakdown.
TEST(StudHiExample, PlainReportMatchesTheGoldenFile)
{
    const ProcessResult run = RunOddsmill({ "run", "stud-hi", "--example" });
    // ASSERT stops the test here, with the program's error text as the message, because the later
    // checks would only add noise after a failed run.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadGolden("stud_hi_example_plain.txt"));
    const std::vector<std::string> lines = Lines(run.out);
    // This has to be fatal: the checks below index up to lines[9], which would read past the end
    // of a shorter report.
    ASSERT_EQ(lines.size(), 12u) << run.out;
    EXPECT_EQ(lines[0], "7 card stud hi sim, 100000 trials");
    EXPECT_EQ(lines[1], "Dead cards: As 4c ");
    // rfind with position 0 can match only at the start of the string, so a result of 0 means
    // "begins with". The EV figure itself is left to the golden comparison.
    EXPECT_EQ(lines[6].rfind("Hand 0: xx xx 7c 7s Tc -- --: EV ", 0), 0u);
    // 100000 trials over 213 combinations is 469 each in whole numbers, with 103 left over.
    EXPECT_EQ(lines[9], "Range breakdown: 213 hole card combinations (469 trials per combination)");

    // The figures belong to the launch's random sequence, not to the number of threads.
    const ProcessResult single = RunOddsmill({ "run", "stud-hi", "--example", "--threads", "1" });
    EXPECT_EQ(single.out, run.out);
}

TEST(StudHiExample, ForumVersionBeginsWithTheSameRangeDescription)
{
    const ProcessResult plain = RunOddsmill({ "run", "stud-hi", "--example" });
    const ProcessResult forum = RunOddsmill({ "run", "stud-hi", "--example", "--format", "forum" });
    ASSERT_EQ(forum.exitCode, 0) << forum.err;
    const std::vector<std::string> p = Lines(plain.out);
    const std::vector<std::string> f = Lines(forum.out);
    // Equal line counts let the loops below use one index for both reports.
    ASSERT_EQ(f.size(), p.size());
    EXPECT_EQ(f[0], "7 card stud hi sim, 100000 trials");
    EXPECT_EQ(f[1], "Dead cards: A:spade: 4:club: ");
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
    // Only the text up to the bold tag is pinned. An unknown card xx becomes xx-, while a card not
    // yet dealt stays --.
    EXPECT_EQ(f[6].rfind("Hand 0: xx- xx- 7:club: 7:spade: T:club: -- --: EV [b]", 0), 0u) << f[6];
    EXPECT_EQ(
        f[7].rfind("Hand 1: J:spade: J:club: 9:heart: 3:diamond: 3:heart: -- --: EV [b]", 0), 0u)
        << f[7];
    for (size_t i = 8; i < p.size(); ++i)
        EXPECT_EQ(f[i], p[i]) << "line " << i + 1;
}

TEST(StudHiExample, JsonCarriesTheFiguresAndTheRange)
{
    const ProcessResult run = RunOddsmill({ "run", "stud-hi", "--example", "--format", "json" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["game"], "stud-hi");
    EXPECT_EQ(json["trials"], 100000);
    // The trials really run are a whole multiple of the combinations: 213 * 469 = 99897, a little
    // under the 100000 asked for, which "trials" still reports.
    EXPECT_EQ(json["trials_run"], 213 * 469);
    EXPECT_EQ(json["report"]["plain"], ReadGolden("stud_hi_example_plain.txt"));
    const std::vector<std::string> lines = Lines(json["report"]["plain"]);
    // Indexed by hand number, so the order must follow the report: the range hand first, then the
    // typed hand.
    const char* cards[] = { "xx xx 7c 7s Tc -- --", "Js Jc 9h 3d 3h -- --" };
    ASSERT_EQ(json["hands"].size(), 2u);
    double evSum = 0;
    for (size_t h = 0; h < 2; ++h) {
        const nlohmann::json& hand = json["hands"][h];
        EXPECT_EQ(hand["index"], int(h));
        EXPECT_EQ(hand["cards"], cards[h]);
        const double ev = hand["ev"], win = hand["win"], lose = hand["lose"], tie = hand["tie"];
        // The JSON figures are unrounded, so they add up to 100 within floating-point error. The
        // one-decimal figures of the text report could miss it by a tenth.
        EXPECT_NEAR(win + lose + tie, 100, 1e-9);
        evSum += ev;
        char line[256];
        std::snprintf(line, sizeof line,
            "Hand %zu: %s: EV %.1f%% - WIN/LOSE/TIE %%: %.1f/%.1f/%.1f", h, cards[h], ev, win, lose,
            tie);
        EXPECT_EQ(lines[6 + h], line);
    }
    EXPECT_NEAR(evSum, 100, 1e-9);

    const nlohmann::json& range = json["range"];
    EXPECT_EQ(range["combos"], 213);
    EXPECT_EQ(range["per_combo"], 469);
    // The counts add up to the 213 combinations (1 + 51 + 47 + 36 + 41 + 37), so each combination
    // is counted once. Categories with no combinations are still present, with 0.
    const std::pair<const char*, int> counts[] = {
        { "rolled_up", 1 },
        { "split_pair", 51 },
        { "wired_pair", 47 },
        { "three_flush", 36 },
        { "straight_0gap", 41 },
        { "straight_1gap", 0 },
        { "straight_2gap", 0 },
        { "hi_cards", 37 },
        { "three_card_low", 0 },
        { "two_card_low", 0 },
        { "two_card_low_3flush", 0 },
    };
    // With the eleven names checked below, this size also rules out a category missing from the
    // table.
    EXPECT_EQ(range["categories"].size(), 11u);
    for (const auto& [name, count] : counts)
        EXPECT_EQ(range["categories"][name], count) << name;
}

TEST(StudHiExample, ErrorsGoToStandardError)
{
    // The new value replaces the Example's dead cards; otherwise the As would be the duplicate. Js
    // clashes with the second hand. The message writes the card as Js, while the field line quotes
    // the text as typed.
    const ProcessResult dup = RunOddsmill({ "run", "stud-hi", "--example", "--set", "dead=as js" });
    EXPECT_EQ(dup.exitCode, 1);
    EXPECT_EQ(dup.out, "");
    // The message, then the field where the card comes the second time.
    EXPECT_EQ(dup.err, "Error: duplicate card: Js\nfield dead: \"as js\"\n");

    // The option names are not the JSON category names: split_pairs here, split_pair there. After
    // these six no category is left ticked.
    const ProcessResult json = RunOddsmill({ "run", "stud-hi", "--example", "--untick", "rolled_up",
        "--untick", "split_pairs", "--untick", "wired_pairs", "--untick", "three_flushes",
        "--untick", "three_straights", "--untick", "hi_cards", "--format", "json" });
    EXPECT_EQ(json.exitCode, 1);
    // With --format json the error is an object on standard output, and the exit code is still 1.
    // The field has its own key instead of a line in the message.
    const nlohmann::json error = nlohmann::json::parse(json.out);
    EXPECT_EQ(error["game"], "stud-hi");
    EXPECT_EQ(error["error"], "Error: empty range\nNo category is ticked.");
    EXPECT_EQ(error["field"], "rolled_up");

    // --clear after --example empties the fields again, so the run fails for lack of hands and
    // quotes hand1 as empty.
    const ProcessResult cleared = RunOddsmill({ "run", "stud-hi", "--example", "--clear" });
    EXPECT_EQ(cleared.exitCode, 1);
    EXPECT_EQ(cleared.err,
        "Error: need to specify at least 2 hands (including optional range-hand)\n"
        "field hand1: \"\"\n");
}

// The final hands of a run with --detail, whole, against the files written before the trial
// loops took their fast paths: two hands on their one-counter tally with the range hand's
// per-combination table (3286 trials per combination), and six hands evaluated as dealt.
TEST(StudHiExample, DetailReportsMatchTheirGoldenFiles)
{
    struct Case {
        const char* golden;
        std::vector<std::string> args;
    };
    // 700000 trials over the Example's 213 combinations give the 3286 per combination named above.
    // The second case does without --example and fills in every hand itself.
    const Case cases[] = {
        { "stud_hi_example_detail.txt",
            { "run", "stud-hi", "--example", "--set", "trials=700000", "--detail" } },
        { "stud_hi_six_hands_detail.txt",
            { "run", "stud-hi", "--set", "hand1=Ah Kd Qs", "--set", "hand2=2c 2d 9h", "--set",
                "hand3=7s 8s 9s", "--set", "hand4=Tc Jd 4h", "--set", "hand5=3c 3h Kc", "--set",
                "hand6=5d 6d Ad", "--set", "trials=100000", "--detail" } },
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunOddsmill(c.args);
        // A failed run ends the whole test, so later cases are not tried; a mere difference from a
        // golden file lets the loop go on.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, ReadGolden(c.golden)) << c.golden;
    }
}

} // namespace
