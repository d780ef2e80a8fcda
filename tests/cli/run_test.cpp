// `oddsmill run` through the real binary. Tests that need a game skip while its form has not
// landed, and turn on by themselves when it does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/dialog.h"
#include "app/games.h"
#include "registry/games.h"
#include "resources/templates.h"
#include "run_binary.h"

namespace oddsmill {
namespace {

    using testing::ProcessResult;
    using testing::RunOddsmill;

    // A whole argument for --set, so it goes right after a "--set" element. Tests below compare
    // against the number itself (20000 in the JSON, "20000 trials" in the report), so changing it
    // means changing those too.
    constexpr const char* kSmallTrials = "trials=20000";

    // A game counts as available once its registry entry has a form procedure. The result of
    // FindGame is dereferenced directly, so the name must be one the registry knows.
    bool Available(const char* game)
    {
        return FindGame(std::string_view(game))->formProc != nullptr;
    }

    // Names come back as copies in the order of AllGames, and the loops below run the games in
    // that order. An empty result means there is nothing to run, which REQUIRE_ANY_GAME turns into
    // a skip.
    std::vector<std::string> AvailableGames()
    {
        std::vector<std::string> names;
        for (const GameInfo& game : AllGames()) {
            if (game.formProc != nullptr)
                names.push_back(game.name);
        }
        return names;
    }

// Tests over every available game skip while there is none.
#define REQUIRE_ANY_GAME()                                                                         \
    if (AvailableGames().empty())                                                                  \
    GTEST_SKIP() << "no game is available yet"

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body, not
// in a helper or lambda. Placed halfway through a test, it skips only what follows; checks made
// before it still count.
#define REQUIRE_GAME(name)                                                                         \
    if (!Available(name))                                                                          \
    GTEST_SKIP() << name << " is not available yet"

    // Takes the arguments by value because it changes them: { "razz", "--example" } becomes "run
    // razz --example", and RunOddsmill puts the binary's path in front. Tests that need to watch
    // standard error while the process runs call RunOddsmill themselves and must write "run" out.
    ProcessResult RunArgs(std::vector<std::string> args)
    {
        args.insert(args.begin(), "run");
        return RunOddsmill(args);
    }

    // The counterpart of the tests that skip: it covers just the games without a form, and passes
    // without checking anything once they all have one.
    TEST(RunCommand, GamesNotAvailableYetAreRefused)
    {
        for (const GameInfo& game : AllGames()) {
            if (game.formProc != nullptr)
                continue;
            const ProcessResult result = RunArgs({ game.name, "--example" });
            EXPECT_EQ(result.exitCode, 2) << game.name;
            EXPECT_EQ(result.out, "");
            // rfind with position 0 can match only at the very start, so a result of 0 means
            // "starts with". The same idiom is used for prefixes throughout these tests.
            EXPECT_EQ(result.err.rfind(std::string(game.name) + " is not available yet\n", 0), 0u)
                << result.err;
        }
    }

    // Exit status 2 means the command line was refused, while 1, in later tests, means the
    // arguments were accepted but the run gave an error. Standard output must stay empty, so that
    // a caller reading a report from it never gets half of one.
    TEST(RunCommand, UsageErrorsExitWithTwoAndPrintNothing)
    {
        // These cases need no form. An unavailable game is refused with status 2 as well, so the
        // stud-hi ones hold whether or not that game can run.
        std::vector<std::vector<std::string>> cases = {
            { "holdem" },
            {},
            { "stud-hi", "--format", "xml" },
            { "stud-hi", "--set" },
            { "stud-hi", "--threads", "-1" },
            { "stud-hi", "--progress", "--no-progress" },
        };
        // Naming a field or button is checked against the game's form, so these cases are added
        // only for games that have one. Each list breaks a single rule: an unknown name, a
        // malformed pair, or a control of the wrong kind.
        for (const std::string& game : AvailableGames()) {
            cases.push_back({ game, "--set", "no_such_field=1" });
            cases.push_back({ game, "--set", "trials" }); // no '='
            cases.push_back({ game, "--set", "=100" }); // no name
            cases.push_back({ game, "--press", "no_such_button" });
            cases.push_back({ game, "--press", "trials" }); // not a button
            cases.push_back({ game, "--tick", "hand1" }); // not a check box
            cases.push_back({ game, "--set", "start=1" }); // not a text field
            cases.push_back({ game, "--set", "9999=1" }); // no such id
        }
        // A field can exist and still be refused because the form has it disabled. Example comes
        // first, so the form is filled in when the --set reaches it.
        for (const char* stud : { "stud-hi", "stud-hilo", "razz" }) {
            if (Available(stud))
                cases.push_back({ stud, "--example", "--set", "hand7=ah kh" }); // disabled
        }
        // The checks are EXPECT, not ASSERT, so one failing case does not hide the rest; the
        // joined arguments in the message tell which case it was.
        for (const auto& args : cases) {
            std::string joined;
            for (const auto& a : args)
                joined += a + " ";
            const ProcessResult result = RunArgs(args);
            EXPECT_EQ(result.exitCode, 2) << joined << "\n" << result.err;
            EXPECT_EQ(result.out, "") << joined;
            EXPECT_FALSE(result.err.empty()) << joined;
        }
    }

    // A smoke test of the plain report. Standard error must be empty too: it is a pipe here, and
    // without --progress no bar is drawn on it.
    TEST(RunCommand, ExampleReportsOfEveryGame)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult result = RunArgs({ game, "--example", "--set", kSmallTrials });
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            // Must stop the test on failure, because back() on an empty string is undefined.
            ASSERT_FALSE(result.out.empty());
            EXPECT_EQ(result.out.back(), '\n');
            EXPECT_NE(result.out.find("20000 trials"), std::string::npos) << result.out;
            EXPECT_NE(result.out.find("Hand 1"), std::string::npos) << result.out;
        }
    }

    // Compares complete outputs byte for byte, so even a last digit that depended on how the
    // threads' partial sums were combined would fail the test.
    TEST(RunCommand, ResultsDoNotDependOnTheThreadCount)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            // Several blocks, so the threads really share the work.
            const std::vector<std::string> base { game, "--example", "--set", "trials=70000" };
            auto one = base;
            one.insert(one.end(), { "--threads", "1" });
            auto many = base;
            many.insert(many.end(), { "--threads", "5" });
            const ProcessResult a = RunArgs(one);
            const ProcessResult b = RunArgs(many);
            EXPECT_EQ(a.exitCode, 0);
            EXPECT_EQ(a.out, b.out);
            // Every figure, the range categories' too.
            one.insert(one.end(), { "--format", "json" });
            // The lists are extended rather than rebuilt, so the JSON runs differ from the text
            // runs in the format alone, and from each other in the thread count alone.
            many.insert(many.end(), { "--format", "json" });
            EXPECT_EQ(RunArgs(one).out, RunArgs(many).out);
        }
    }

    // Checks that the breakdown by category adds up to the totals: combinations, trials and EVs.
    // Games whose JSON has no "range" are passed over.
    TEST(RunCommand, TheRangeCategoriesEvsAverageToEachHandsEv)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult result
                = RunArgs({ game, "--example", "--set", kSmallTrials, "--format", "json" });
            // Stops before parsing, because parse throws on text that is not JSON, and the message
            // with standard error is more use than the exception.
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const auto root = nlohmann::json::parse(result.out);
            if (!root.contains("range"))
                continue;
            const auto& range = root["range"];
            const auto& categories = range["by_category"];
            // With no categories the combination count would stay 0 and the mean below would
            // divide by it.
            ASSERT_FALSE(categories.empty());
            int combos = 0;
            uint64_t trials = 0;
            for (const auto& category : categories) {
                const int count = category["combos"];
                // The same count is given in two places, as a number under the category's name in
                // "categories" and inside its "by_category" entry. The two must agree.
                EXPECT_EQ(range["categories"][category["category"].get<std::string>()], count);
                // Each combination gets the same number of trials, so a category's trials are its
                // combinations times "per_combo". That equal share is also what makes weighting by
                // combinations correct further down.
                EXPECT_EQ(category["trials"], uint64_t(count) * range["per_combo"].get<uint64_t>());
                // The loop over the hands indexes this array by hand number. On a const JSON value
                // an index past the end is undefined rather than an error, so the size has to be
                // checked first.
                ASSERT_EQ(category["ev"].size(), root["hands"].size());
                combos += count;
                trials += category["trials"].get<uint64_t>();
            }
            EXPECT_EQ(combos, range["combos"]);
            EXPECT_EQ(trials, root["trials_run"]);
            // The combination-weighted mean of a hand's category EVs is its EV.
            for (size_t h = 0; h < root["hands"].size(); ++h) {
                // For example, categories of 6 and 4 combinations with EVs 50 and 40 give (6 * 50
                // + 4 * 40) / 10 = 46. A plain average would give 45, which is why the weights
                // matter.
                double weighted = 0;
                for (const auto& category : categories)
                    weighted += category["combos"].get<double>() * category["ev"][h].get<double>();
                // The tolerance covers only floating-point rounding in the sums; both sides come
                // from the same trials, so there is no sampling noise to allow for.
                EXPECT_NEAR(weighted / combos, root["hands"][h]["ev"].get<double>(), 1e-9) << h;
            }
        }
    }

    // The options --set, --example and --clear act on the form one after another, as a user would
    // work it, so the same options in a different order give a different run.
    TEST(RunCommand, ActionsApplyInCommandLineOrder)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            // Example writes the trials, so a --set before it is overwritten...
            const ProcessResult before = RunArgs({ game, "--set", kSmallTrials, "--example",
                "--format", "json", "--set", "trials=30000" });
            ASSERT_EQ(before.exitCode, 0) << before.out << before.err;
            // The trials field is written three times here: 20000, then Example's own count, then
            // 30000. The last write is what the run uses.
            EXPECT_EQ(nlohmann::json::parse(before.out)["trials"], 30000);
            // ... and one after it stands.
            const ProcessResult after
                = RunArgs({ game, "--set", "trials=30000", "--example", "--format", "json" });
            ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
            // 100000 is the count Example itself writes, so it has replaced the 30000 set before
            // it.
            EXPECT_EQ(nlohmann::json::parse(after.out)["trials"], 100000);

            // Clear after Example leaves no hands; Example after Clear fills them again.
            const ProcessResult cleared = RunArgs({ game, "--example", "--clear" });
            // Status 1, not 2: the command line is well formed, and it is the run that has no
            // hands to work with.
            EXPECT_EQ(cleared.exitCode, 1);
            EXPECT_EQ(cleared.out, "");
            // The message, then the line naming the empty box where the next hand would go.
            EXPECT_EQ(cleared.err.rfind("Error: ", 0), 0u) << cleared.err;
            // Everything from the first line break on is compared, so the error message has to be
            // a single line and nothing may follow the field line.
            EXPECT_EQ(cleared.err.substr(cleared.err.find('\n')), "\nfield hand1: \"\"\n")
                << cleared.err;
            const ProcessResult refilled
                = RunArgs({ game, "--clear", "--example", "--set", kSmallTrials });
            EXPECT_EQ(refilled.exitCode, 0) << refilled.err;

            // The same set twice: the last one stands.
            const ProcessResult twice = RunArgs({ game, "--example", "--set", "trials=25000",
                "--set", kSmallTrials, "--format", "json" });
            EXPECT_EQ(nlohmann::json::parse(twice.out)["trials"], 20000);
        }
    }

    // Checks the shape of the JSON and the sums its figures must keep, then ties its two reports
    // to what the text formats print.
    TEST(RunCommand, JsonCarriesTheFiguresAndBothReports)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult json
                = RunArgs({ game, "--example", "--set", kSmallTrials, "--format", "json" });
            ASSERT_EQ(json.exitCode, 0) << json.err;
            const auto root = nlohmann::json::parse(json.out);
            EXPECT_EQ(root["game"], game);
            EXPECT_EQ(root["trials"], 20000);
            ASSERT_TRUE(root["trials_run"].is_number_unsigned());
            EXPECT_GT(root["trials_run"].get<uint64_t>(), 0u);
            // Fewer trials than asked are allowed, since a range hand gives each combination the
            // same whole number of them. The stud-hi Example has 213 combinations (116796420 deals
            // at 548340 each, in the exact test), and the largest multiple of 213 within 20000 is
            // 19809.
            EXPECT_LE(root["trials_run"].get<uint64_t>(), 20000u);
            ASSERT_TRUE(root["hands"].is_array());
            ASSERT_GE(root["hands"].size(), 2u);
            // EVs are percentages that the hands share between them, so they add up to 100 over
            // the table. Win, lose and tie add up to 100 within one hand instead.
            double evSum = 0;
            for (size_t i = 0; i < root["hands"].size(); ++i) {
                const auto& hand = root["hands"][i];
                EXPECT_EQ(hand["index"], i);
                EXPECT_TRUE(hand["cards"].is_string());
                for (const char* key : { "ev", "win", "lose", "tie" })
                    ASSERT_TRUE(hand[key].is_number()) << key;
                evSum += hand["ev"].get<double>();
                EXPECT_NEAR(hand["win"].get<double>() + hand["lose"].get<double>()
                        + hand["tie"].get<double>(),
                    100.0, 1e-6);
            }
            EXPECT_NEAR(evSum, 100.0, 1e-6);
            // Only the split game has separate figures for the high and low halves and for the
            // scoop.
            if (game == "stud-hilo") {
                for (const char* key :
                    { "scoop", "hi_win", "hi_lose", "hi_tie", "lo_win", "lo_lose", "lo_tie" })
                    EXPECT_TRUE(root["hands"][0][key].is_number()) << key;
            }
            // The Examples' tables have cards enough: no dealer's rule was needed.
            EXPECT_FALSE(root.contains("discards_shuffled"));
            // The two shares are left out when they do not apply, rather than given as 0, so a
            // reader of the JSON must test for the key.
            EXPECT_FALSE(root.contains("community_card"));
            if (game == "stud-hi" || game == "stud-hilo" || game == "razz") {
                ASSERT_TRUE(root["range"].is_object());
                EXPECT_GT(root["range"]["combos"].get<int>(), 0);
                // A razz range has only the low categories.
                EXPECT_EQ(root["range"]["categories"].size(), game == "razz" ? 3u : 11u);
            }

            // The report in the JSON is the one the plain and forum formats print.
            const ProcessResult plain = RunArgs({ game, "--example", "--set", kSmallTrials });
            const ProcessResult forum
                = RunArgs({ game, "--example", "--set", kSmallTrials, "--format", "forum" });
            // The reports come from separate processes, so equality also relies on runs without
            // --seed repeating the same sequence.
            EXPECT_EQ(root["report"]["plain"], plain.out);
            EXPECT_EQ(root["report"]["forum"], forum.out);
            EXPECT_NE(forum.out.find("[b]"), std::string::npos);
        }
    }

    // Covers tables that can run out of cards. The share of trials in which that happened must
    // appear in the JSON and, rounded, as a line of its own in both reports.
    TEST(RunCommand, AFullTableCarriesItsShareInTheJsonAndTheReport)
    {
        // "key" is the share's name in the JSON; "words" is the text that comes before the
        // percentage in the reports.
        struct Case {
            const char* game;
            std::vector<std::string> args;
            const char* key;
            const char* words;
        };
        std::vector<std::string> tripleDraw = { "--set", kSmallTrials };
        // Fills all six rows, adding "hand1=0", "pat2_1=9" and "pat3_1=9" for the first and so on.
        // Six five-card hands take 30 of the 52 cards and leave 22 for all the draws, so some
        // trials have to reuse discards.
        for (int row = 1; row <= 6; ++row) {
            const std::string n = std::to_string(row);
            tripleDraw.insert(tripleDraw.end(),
                { "--set", "hand" + n + "=0", "--set", "pat2_" + n + "=9", "--set",
                    "pat3_" + n + "=9" });
        }
        // The Example's range hand and hand, five more and three more dead cards: 29
        // positions for 27 cards.
        const std::vector<std::string> studHi = { "--example", "--set", kSmallTrials, "--set",
            "hand2=2c 2d", "--set", "hand3=4d 4h", "--set", "hand4=5c 5d", "--set", "hand5=6c 6d",
            "--set", "hand6=8c 8d", "--set", "dead=as 4c kc kd kh" };
        const Case cases[] = {
            { "triple-draw", tripleDraw, "discards_shuffled", "Discards were shuffled back in " },
            { "stud-hi", studHi, "community_card", "A community card was dealt in " },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.game);
            // Moves on instead of skipping, because GTEST_SKIP would leave the whole test and drop
            // the other game's case.
            if (!Available(c.game))
                continue;
            std::vector<std::string> args = { c.game };
            args.insert(args.end(), c.args.begin(), c.args.end());
            args.insert(args.end(), { "--format", "json" });
            const ProcessResult result = RunArgs(args);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const auto root = nlohmann::json::parse(result.out);
            ASSERT_TRUE(root[c.key].is_number()) << result.out;
            const double share = root[c.key].get<double>();
            // Above zero, so the table really brings the rule into play; a share of 0 would prove
            // nothing about the report line.
            EXPECT_GT(share, 0.0);
            EXPECT_LE(share, 100.0);
            char line[96];
            // Rebuilds the line from the JSON figure: a share of 12.345 gives "A community card
            // was dealt in 12.3% of trials". The line breaks at both ends make sure it is a
            // complete line and not part of another.
            std::snprintf(line, sizeof line, "\n%s%.1f%% of trials\n", c.words, share);
            EXPECT_NE(root["report"]["plain"].get<std::string>().find(line), std::string::npos);
            EXPECT_NE(root["report"]["forum"].get<std::string>().find(line), std::string::npos);
        }
    }

    // With --format json an error is still one JSON document on standard output, so a program
    // reading it parses the same stream either way. The exit status stays 1, as in the text
    // formats.
    TEST(RunCommand, AnErrorInJsonGoesToStandardOutput)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult result = RunArgs({ game, "--clear", "--format", "json" });
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, "");
            const auto root = nlohmann::json::parse(result.out);
            // Exactly the three keys checked below, so no figures or empty report come along with
            // an error.
            EXPECT_EQ(root.size(), 3u);
            EXPECT_EQ(root["game"], game);
            EXPECT_EQ(root["error"].get<std::string>().rfind("Error: ", 0), 0u);
            EXPECT_EQ(root["field"], "hand1");
        }
    }

    // Both counts get past the check on the command line, one being empty and the other all
    // digits, so it is the run that turns them down, with status 1. Compare the next test, where
    // the text itself is refused with status 2.
    TEST(RunCommand, BadTrialCountsAreErrorMessages)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            // 4294967296 is 2^32, one more than the largest value an unsigned 32-bit number holds.
            for (const char* trials : { "trials=", "trials=4294967296" }) {
                const ProcessResult result = RunArgs({ game, "--example", "--set", trials });
                EXPECT_EQ(result.exitCode, 1) << trials;
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
            }
        }
    }

    // Texts the form could not take as typed: a number field with more than digits, and a
    // field text past the 2559 characters the form reads.
    TEST(RunCommand, NumbersAndOverlongTextsAreUsageErrors)
    {
        REQUIRE_ANY_GAME();
        // "set" is the argument given to --set; "named" is text the message must contain, so that
        // the user learns which field was at fault.
        struct Case {
            std::string set;
            std::string named;
        };
        // The length counts the value only, without "dead=": 2557 spaces and the 5 characters of
        // "2s 9h" make 2562. Cut at 2559, that text would end right after "2s" and lose the second
        // card without a word, which is why it has to be refused. The hand1 case is one character
        // over the limit.
        const Case cases[] = {
            { "trials=1e6,5", "'trials' takes digits only, not '1e6,5'" },
            { "trials=12x", "'trials'" },
            { "trials=100 000", "'trials'" },
            { "trials=-5000", "'trials'" },
            { "dead=" + std::string(2557, ' ') + "2s 9h", "'dead' is 2562 characters long" },
            { "hand1=" + std::string(2560, 'k'), "'hand1' is 2560 characters long" },
        };
        for (const std::string& game : AvailableGames()) {
            for (const Case& c : cases) {
                // The value is cut to 20 characters because two of the cases are over 2500 long.
                SCOPED_TRACE(game + " " + c.set.substr(0, 20));
                const ProcessResult result = RunArgs({ game, "--example", "--set", c.set });
                EXPECT_EQ(result.exitCode, 2) << result.err;
                EXPECT_EQ(result.out, "");
                EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
            }
            // Reads the game's dialog template directly to find out whether the form has a "draws"
            // field, since not every game does. The name comes from AvailableGames, so the lookup
            // finds its entry.
            const Dialog form(*FindTemplate(FindGame(game)->templateId));
            if (form.FindByName("draws") != nullptr) {
                const ProcessResult result = RunArgs({ game, "--example", "--set", "draws=3.0" });
                EXPECT_EQ(result.exitCode, 2) << game;
                EXPECT_EQ(result.out, "");
                EXPECT_NE(result.err.find("'draws' takes digits only"), std::string::npos);
            }
        }
    }

    // The trace goes to standard output ahead of the report and leaves the report unchanged: the
    // plain output must be an exact ending of the traced one. The size check before it makes sure
    // there is a trace at all.
    TEST(RunCommand, TraceComesBeforeTheReport)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult plain = RunArgs({ game, "--example", "--set", kSmallTrials });
            const ProcessResult traced
                = RunArgs({ game, "--example", "--set", kSmallTrials, "--trace" });
            EXPECT_EQ(traced.exitCode, 0);
            ASSERT_GT(traced.out.size(), plain.out.size());
            EXPECT_TRUE(traced.out.ends_with(plain.out));
        }
    }

    // A run with --precision works in rounds and can stop before its limit. Its trace and report
    // must then match, byte for byte, those of a plain run given the number of trials it ended
    // with.
    TEST(RunCommand, ARunTowardsAPrecisionTracesAsAPlainRunOfItsTrials)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult json = RunArgs({ game, "--example", "--set", "trials=2000000",
                "--precision", "0.4", "--format", "json" });
            ASSERT_EQ(json.exitCode, 0) << json.err;
            // The first line of the report gives the trials of the last round.
            const std::string report = nlohmann::json::parse(json.out)["report"]["plain"];
            // Kept in a named variable because the match holds iterators into this string and
            // reads through them later.
            const std::string first = report.substr(0, report.find('\n'));
            std::smatch match;
            ASSERT_TRUE(std::regex_search(first, match, std::regex(", (\\d+) trials"))) << first;
            const std::string count = match[1];
            // Below the limit of 2000000, so the run did stop early. Otherwise the comparison
            // would only set a full run against a full run.
            ASSERT_LT(std::stoul(count), 2000000u) << first;
            const ProcessResult rounds = RunArgs(
                { game, "--example", "--set", "trials=2000000", "--precision", "0.4", "--trace" });
            const ProcessResult plain
                = RunArgs({ game, "--example", "--set", "trials=" + count, "--trace" });
            EXPECT_EQ(rounds.out, plain.out);
            EXPECT_NE(rounds.out.find(count + " sims"), std::string::npos) << rounds.out;
        }
    }

    // The bar must leave standard output alone: the run with it and the run without it have to
    // print the same report. They also differ in thread count, so this leans on results not
    // depending on it.
    TEST(RunCommand, ProgressGoesToStandardErrorOnlyWhenAsked)
    {
        REQUIRE_GAME("stud-hi");
        // Long enough on one thread for the bar's first 100 ms tick on a fast machine too.
        const ProcessResult quiet = RunArgs({ "stud-hi", "--example", "--set", "trials=40000000" });
        EXPECT_EQ(quiet.exitCode, 0);
        EXPECT_EQ(quiet.err, "") << "standard error is not a terminal here";
        bool sawBar = false;
        // Calls RunOddsmill directly because RunArgs has no way to pass a callback.
        const ProcessResult shown
            = RunOddsmill({ "run", "stud-hi", "--example", "--set", "trials=40000000", "--progress",
                              "--threads", "1" },
                [&](const std::string& err) {
                    // The callback gets the whole of standard error so far, not just the newest
                    // piece, so text split over two reads is still found. Returning false means no
                    // interrupt is sent.
                    sawBar = sawBar || err.find(" trials") != std::string::npos;
                    return false;
                });
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.out, quiet.out);
        // The bar redraws itself on one line by returning to its start.
        EXPECT_NE(shown.err.find('\r'), std::string::npos);
        EXPECT_TRUE(sawBar) << shown.err;
    }

    // Ctrl+C ends a run in one of two ways, depending on whether the game's Example has a range
    // hand: an error alone, or a report on the trials that finished.
    TEST(RunCommand, InterruptCancelsTheRunAndPrintsWhatFinished)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            // A range hand plays its combinations in order: what finished covers only some.
            const ProcessResult small
                = RunArgs({ game, "--example", "--set", kSmallTrials, "--format", "json" });
            // Learned from a short run of the same Example, since an interrupted run gives no JSON
            // to look at.
            const bool rangeHand = nlohmann::json::parse(small.out).contains("range");
            // Interrupt once the bar shows the run under way (trials counted against a total).
            const ProcessResult result
                = RunOddsmill({ "run", game, "--example", "--set", "trials=2000000000",
                                  "--progress", "--threads", "2", "--detail" },
                    [](const std::string& err) { return err.find(" / ") != std::string::npos; });
            // RunOddsmill leaves -1 when a signal kills the process, so a 1 here shows that the
            // program caught the interrupt and exited by itself.
            EXPECT_EQ(result.exitCode, 1);
            if (rangeHand) {
                EXPECT_EQ(result.out, "");
                // Only the ending is compared, because the progress bar has already written to
                // standard error before the message.
                EXPECT_TRUE(result.err.ends_with("Error: run cancelled\n")) << result.err;
                continue;
            }
            EXPECT_EQ(result.out.rfind("Run cancelled after ", 0), 0u) << result.out;
            EXPECT_NE(result.out.find(" of 2000000000 trials\n"), std::string::npos);
            // Even a cancelled run must add the lines asked for with --detail.
            EXPECT_NE(result.out.find("Hand 1: EV "), std::string::npos) << "the detail lines";
            EXPECT_EQ(result.err.find("Error"), std::string::npos) << result.err;
        }
    }

    // Checks that a seed repeats its run, that a run without one is the same as seed 0, and that
    // the JSON records what was used.
    TEST(RunCommand, SeedChoosesTheSequenceAndJsonNamesIt)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const std::vector<std::string> base { game, "--example", "--set", kSmallTrials };
            // Works on a copy of the base arguments, so options added for one run do not carry
            // over into the next.
            auto with = [&](std::vector<std::string> more) {
                std::vector<std::string> args = base;
                args.insert(args.end(), more.begin(), more.end());
                return RunArgs(args);
            };
            const ProcessResult fixed = with({});
            EXPECT_EQ(with({ "--seed", "0" }).out, fixed.out);
            // The largest seed, 2^64 - 1. The number after it, 18446744073709551616, is among the
            // refused ones below, so both sides of the limit are covered.
            const ProcessResult seeded = with({ "--seed", "18446744073709551615" });
            EXPECT_EQ(seeded.exitCode, 0) << seeded.err;
            EXPECT_NE(seeded.out, fixed.out);
            EXPECT_EQ(with({ "--seed", "18446744073709551615" }).out, seeded.out);
            const auto json
                = nlohmann::json::parse(with({ "--seed", "42", "--format", "json" }).out);
            EXPECT_EQ(json["seed"], 42u);
            EXPECT_EQ(json["seed_run"], 1u);
            EXPECT_EQ(json["cancelled"], false);
            // Unlike the shares that are left out when they do not apply, this key is present and
            // null when no precision was asked for.
            EXPECT_TRUE(json["precision"].is_null());
            // Refused as usage errors, and the message must name the option. An empty text counts
            // as a bad number, not as "no seed".
            for (const char* bad : { "-1", "18446744073709551616", "1.5", "x", "" }) {
                const ProcessResult refused = with({ "--seed", bad });
                EXPECT_EQ(refused.exitCode, 2) << bad;
                EXPECT_EQ(refused.out, "");
                EXPECT_NE(refused.err.find("--seed"), std::string::npos) << refused.err;
            }
        }
    }

    // Checks that the run stops once the EVs are precise enough, that the JSON figures come with
    // standard errors, and that the detail lines agree with them.
    TEST(RunCommand, PrecisionStopsEarlyAndDetailGivesEachEvsInterval)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const ProcessResult result = RunArgs({ game, "--example", "--set", "trials=5000000",
                "--precision", "0.5", "--detail", "--format", "json" });
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const auto root = nlohmann::json::parse(result.out);
            EXPECT_EQ(root["trials"], 5000000);
            EXPECT_EQ(root["precision"], 0.5);
            const uint64_t run = root["trials_run"].get<uint64_t>();
            EXPECT_LT(run, 5000000u);
            for (const auto& hand : root["hands"]) {
                // The requested precision is the half-width of the 95% interval in EV points, so a
                // precision of 0.5 needs a standard error of at most about 0.255 for each hand.
                EXPECT_LE(1.96 * hand["ev_se"].get<double>(), 0.5);
                // Each figure of a hand needs a companion, such as "win_se" for "win". The keys
                // passed over are not estimates, or are the errors themselves, so a new key that
                // is not a figure has to be added to this list.
                for (const auto& [key, value] : hand.items()) {
                    if (key == "index" || key == "cards" || key == "final_hands"
                        || key.ends_with("_se"))
                        continue;
                    ASSERT_TRUE(hand.contains(key + "_se")) << key;
                    EXPECT_GE(hand[key + "_se"].get<double>(), 0) << key;
                }
            }

            // The plain report is that of a run of those trials, followed by the detail.
            const ProcessResult detail = RunArgs(
                { game, "--example", "--set", "trials=5000000", "--precision", "0.5", "--detail" });
            const std::string& report = root["report"]["plain"];
            // The detail run prints the same report as the JSON run before adding its lines. This
            // must hold before the report's length is used to cut it off.
            ASSERT_EQ(detail.out.rfind(report, 0), 0u) << detail.out;
            const std::string lines = detail.out.substr(report.size());
            const auto& hand0 = root["hands"][0];
            const double ev = hand0["ev"], se = hand0["ev_se"];
            char expected[160];
            // The figure after the sign is the standard error itself, not the half-width. With an
            // EV of 47.70 and an error of 0.10 the line reads 47.70, 0.10 and then 47.50 to 47.90.
            // The factor has full precision because 1.96 could round a bound differently in the
            // last digit.
            std::snprintf(expected, sizeof expected,
                "Hand 0: EV %.2f%% \u00B1 %.2f (95%%: %.2f\u2013%.2f)\n", ev, se,
                ev - 1.959963984540054 * se, ev + 1.959963984540054 * se);
            EXPECT_EQ(lines.rfind(expected, 0), 0u) << lines;
            // One line per hand, then with a range hand a heading and one line per category
            // that holds combinations, then for a game that counts final hands a heading, a
            // column line and one line per row, for each hand (and a rule above the rows that
            // tally across the others).
            const size_t categoryLines
                = root.contains("range") ? root["range"]["by_category"].size() + 1 : 0;
            size_t finalHandLines = 0;
            for (const auto& hand : root["hands"]) {
                if (!hand.contains("final_hands"))
                    continue;
                // The 2 is for the heading and the column line. A table of 7 rows with a rule
                // therefore takes 7 + 2 + 1 = 10 lines.
                finalHandLines += hand["final_hands"].size() + 2;
                for (const auto& row : hand["final_hands"]) {
                    // A row is below the rule when it is apart and part of no other row. One rule
                    // stands above all such rows, so the count goes up once per hand and the loop
                    // ends.
                    if (row["apart"] == true && row["part_of"].is_null()) {
                        ++finalHandLines;
                        break;
                    }
                }
            }
            EXPECT_EQ(size_t(std::count(lines.begin(), lines.end(), '\n')),
                root["hands"].size() + categoryLines + finalHandLines);

            // Values outside the range at both ends, and texts that are not plain decimal numbers.
            // "1e-2" would be 0.01 to a general number parser, but the option does not take
            // exponents.
            for (const char* bad : { "0", "-1", "101", "1e-2", "abc", "nan", "." }) {
                const ProcessResult refused = RunArgs({ game, "--example", "--precision", bad });
                EXPECT_EQ(refused.exitCode, 2) << bad;
                EXPECT_NE(refused.err.find("--precision"), std::string::npos) << refused.err;
            }
        }
    }

    // --detail counts what each hand ends with: a table per hand after the other detail lines,
    // and "final_hands" in the JSON; a run without it has no such key.
    TEST(RunCommand, DetailShowsWhatEachHandEndsWith)
    {
        // First, for every available game, that the key is missing without --detail. These checks
        // stand even if the test is skipped further down.
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            SCOPED_TRACE(game);
            const auto plain = nlohmann::json::parse(
                RunArgs({ game, "--example", "--set", kSmallTrials, "--format", "json" }).out);
            for (const auto& hand : plain["hands"])
                EXPECT_FALSE(hand.contains("final_hands"));
        }

        REQUIRE_GAME("triple-draw");
        // A deal small enough to work out by hand: the first hand has four cards and draws one,
        // the second has five and stands, so the hand to beat is fixed at 8-6-4-3-2.
        const std::vector<std::string> args
            = { "triple-draw", "--set", "hand1=7c 5d 4h 3s", "--set", "hand2=8c 6d 4d 3c 2d",
                  "--set", "draws=1", "--set", kSmallTrials, "--detail" };
        std::vector<std::string> jsonArgs = args;
        jsonArgs.insert(jsonArgs.end(), { "--format", "json" });
        const ProcessResult json = RunArgs(jsonArgs);
        ASSERT_EQ(json.exitCode, 0) << json.err;
        // The ordered type keeps the keys as they were written. The plain json type sorts them,
        // and the check of the key order below would then compare the wrong thing.
        const auto root = nlohmann::ordered_json::parse(json.out);
        const auto& drawing = root["hands"][0]["final_hands"];
        ASSERT_TRUE(drawing.is_array());
        std::vector<std::string> names;
        for (const auto& row : drawing) {
            std::vector<std::string> keys;
            for (const auto& [key, value] : row.items())
                keys.push_back(key);
            EXPECT_EQ(keys,
                (std::vector<std::string> {
                    "name", "label", "trials", "share", "win", "ev", "apart", "part_of" }));
            // The number one hand is a part of the 7 lows; the splitting rows are parts of none.
            EXPECT_EQ(row["part_of"],
                row["name"] == "low_75432" ? nlohmann::ordered_json("low_7")
                                           : nlohmann::ordered_json(nullptr));
            names.push_back(row["name"]);
        }
        // One card to 7-5-4-3: a deuce makes the number one hand; a 6, or a pair, is worse
        // than any low; no card makes a 10 low without a 9, and so on.
        EXPECT_EQ(names,
            (std::vector<std::string> {
                "low_7", "low_75432", "low_8", "low_9", "low_10", "low_j", "pair" }));
        // The second hand never changes, so it can end only one way.
        EXPECT_EQ(root["hands"][1]["final_hands"].size(), 1u);

        const ProcessResult text = RunArgs(args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        const std::string& report = root["report"]["plain"];
        ASSERT_EQ(text.out.rfind(report, 0), 0u);
        const std::string detail = text.out.substr(report.size());
        // The fixed positions, 6 here and 1 below, rely on the order of the names checked above. A
        // pair, or the straight 7-6-5-4-3, loses to the 8 low on every deal, so win and EV are
        // known to be 0.
        const auto& pair = drawing[6];
        char pairLine[80];
        std::snprintf(pairLine, sizeof pairLine, "  Pair or worse  %7.2f%% %7.2f%% %7.2f%%\n",
            pair["share"].get<double>(), 0.0, 0.0);
        // 7-5-4-3-2 beats the 8 low on every deal, hence the two 100s. One deuce is in the other
        // hand, so 3 of the 43 unseen cards make it, and the share should come out near 6.98%; the
        // test takes it from the JSON because it is sampled.
        const auto& number = drawing[1];
        char numberLine[80];
        std::snprintf(numberLine, sizeof numberLine, "    7-5-4-3-2    %7.2f%% %7.2f%% %7.2f%%\n",
            number["share"].get<double>(), 100.0, 100.0);
        const std::string expectedStart = "Hand 0 (7c 5d 4h 3s --) ends with:\n"
                                          "  Final hand        share      win       EV\n";
        // The opening bracket singles out the table's heading, since the EV line for the same hand
        // starts with "Hand 0:". The dashes in the heading stand for the card still to be drawn.
        const size_t table = detail.find("Hand 0 (");
        ASSERT_NE(table, std::string::npos) << detail;
        EXPECT_EQ(detail.substr(table, expectedStart.size()), expectedStart);
        EXPECT_NE(detail.find(numberLine), std::string::npos) << detail;
        EXPECT_NE(detail.find(pairLine), std::string::npos) << detail;
        // A pat hand has one kind of hand, worth what the hand is worth.
        const double patWin = root["hands"][1]["win"];
        char patTable[200];
        // The columns sit closer together than in the first hand's table, so the spacing cannot be
        // copied from one to the other. Matching the end of the output also shows that nothing
        // follows the last hand's table.
        std::snprintf(patTable, sizeof patTable,
            "Hand 1 (8c 6d 4d 3c 2d) ends with:\n"
            "  Final hand    share      win       EV\n"
            "  8 low       100.00%% %7.2f%% %7.2f%%\n",
            patWin, patWin);
        EXPECT_TRUE(detail.ends_with(patTable)) << detail;

        // A tally across the rows (the stud/8 scoops) is not a part of the row above it: it
        // comes below a rule, not indented.
        REQUIRE_GAME("stud-hilo");
        const ProcessResult hilo
            = RunArgs({ "stud-hilo", "--example", "--set", kSmallTrials, "--detail" });
        ASSERT_EQ(hilo.exitCode, 0) << hilo.err;
        const size_t hilo0 = hilo.out.find("Hand 0 (");
        const size_t hilo1 = hilo.out.find("Hand 1 (");
        ASSERT_LT(hilo0, hilo1) << hilo.out;
        // Limits the search to the first hand's table, so a rule or a scoop row in the second one
        // cannot satisfy the checks.
        const std::string hand0 = hilo.out.substr(hilo0, hilo1 - hilo0);
        const size_t rule = hand0.find("\n  ---");
        ASSERT_NE(rule, std::string::npos) << hand0;
        EXPECT_LT(hand0.find("  5 low"), rule) << hand0;
        // The rule's position is the line break in front of it, so the search for its end starts
        // one further on. From that end, 1 leads to the next line and 2 more skip its indent,
        // which puts "Scoop" directly below the rule at the normal indent.
        EXPECT_EQ(hand0.find("Scoop"), hand0.find('\n', rule + 1) + 3) << hand0;
    }

    // Exact mode plays every possible deal once, so its figures are fixed numbers and can be
    // written out here. The deal count is 213 combinations times 548340 deals each, which is
    // 116796420.
    TEST(RunCommand, ExactEnumeratesEveryDealWithEveryErrorZero)
    {
        REQUIRE_GAME("stud-hi");
        const ProcessResult plain = RunArgs({ "stud-hi", "--example", "--exact", "--detail" });
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.out.rfind("7 card stud hi, exact: 116,796,420 deals\n", 0), 0u)
            << plain.out;
        EXPECT_NE(plain.out.find("(548340 trials per combination)"), std::string::npos);
        // With no sampling error the interval shrinks to the EV itself.
        EXPECT_NE(plain.out.find("Hand 0: EV 47.70% \u00B1 0.00 (95%: 47.70\u201347.70)\n"),
            std::string::npos)
            << plain.out;

        const ProcessResult json
            = RunArgs({ "stud-hi", "--example", "--exact", "--format", "json", "--threads", "3" });
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const auto root = nlohmann::json::parse(json.out);
        EXPECT_EQ(root["exact"], true);
        EXPECT_EQ(root["deals"], 116796420);
        EXPECT_EQ(root["trials_run"], 116796420);
        EXPECT_EQ(root["trials"], 100000); // the form's, as asked
        EXPECT_EQ(root["range"]["per_combo"], 548340);
        const std::string report = root["report"]["plain"];
        // The first run used the default number of threads and this one uses three, so the match
        // also shows that exact results do not depend on the thread count.
        EXPECT_EQ(plain.out.substr(0, report.size()), report);
        for (const auto& hand : root["hands"]) {
            for (const auto& [key, value] : hand.items()) {
                if (key.ends_with("_se")) {
                    // Compared with exactly zero and no tolerance: nothing was sampled, so there
                    // is no error to estimate.
                    EXPECT_EQ(value.get<double>(), 0.0) << key;
                }
            }
        }

        // A Monte Carlo run says it is none, and counts no deals.
        const auto sampled = nlohmann::json::parse(
            RunArgs({ "stud-hi", "--example", "--set", kSmallTrials, "--format", "json" }).out);
        // The "exact" key is present in both modes, but "deals" only in an exact run.
        EXPECT_EQ(sampled["exact"], false);
        EXPECT_FALSE(sampled.contains("deals"));
    }

    // Three kinds of refusal: options that contradict each other (status 2), a game without exact
    // mode, and a table with too many deals (both status 1, since the command line itself is
    // fine).
    TEST(RunCommand, ExactRefusesAPrecisionGamesWithoutItAndTooManyDeals)
    {
        REQUIRE_ANY_GAME();
        for (const std::string& game : AvailableGames()) {
            // The clash with --precision is reported for every available game, including those
            // that have no exact mode.
            const ProcessResult both
                = RunArgs({ game, "--example", "--exact", "--precision", "0.5" });
            EXPECT_EQ(both.exitCode, 2) << game;
            EXPECT_NE(both.err.find("--exact"), std::string::npos) << both.err;
        }
        // The game's name on the command line, and the wording its error message uses for it. For
        // the draw games the wording includes the number of draws that Example sets.
        const std::pair<const char*, const char*> refused[] = {
            { "badugi", "Badugi with 3 draws" },
            { "triple-draw", "2-7 triple draw with 3 draws" },
            { "razz", "7 card razz" },
        };
        for (const auto& [game, what] : refused) {
            if (!Available(game))
                continue;
            const ProcessResult result = RunArgs({ game, "--example", "--exact" });
            EXPECT_EQ(result.exitCode, 1) << game;
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err,
                std::string("Error: exact mode is not available for ") + what
                    + "; use a precision (--precision) instead\n");
        }
        REQUIRE_GAME("stud-hi");
        // Three hands of three cards leave 43 unseen, and each hand needs four more: 123410 *
        // 82251 * 52360 ways, which is the 531,485,201,847,600 in the message. That also exceeds
        // 32 bits by far, so the count has to be made in a wider type.
        const ProcessResult large = RunArgs({ "stud-hi", "--clear", "--set", "hand1=Ah Kh Qh",
            "--set", "hand2=Kd 2c 3c", "--set", "hand3=4d 4s 5s", "--exact" });
        EXPECT_EQ(large.exitCode, 1);
        EXPECT_EQ(large.err,
            "Error: exact mode would enumerate 531,485,201,847,600 deals, too many to finish in "
            "about a minute; use a precision (--precision) instead\n");
    }

} // namespace
} // namespace oddsmill
