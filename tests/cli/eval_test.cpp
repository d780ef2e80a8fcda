// `oddsmill eval` through the real binary: values and descriptions per kind, the JSON form,
// and the errors that name the hand.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace oddsmill {
namespace {

    using testing::RunOddsmill;

    // One run of eval on one hand. The whole hand travels as a single argument, spaces included.
    // The expected line is compared as a prefix: the badugi rows stop after the space that follows
    // the value, so they pin the value but leave the wording of the description open.
    struct EvalCase {
        const char* kind;
        const char* cards;
        const char* line; // what eval prints for the hand
    };

    // The hands of the evaluators' own tables, with the value their fields give.
    const EvalCase kCases[] = {
        { "high", "as ks qs js ts 2c 3d", "0x09C00000 straight flush, ace high" },
        { "high", "ac 2c 3c 4c 5c 9d 9h", "0x09300000 straight flush, five high" },
        { "high", "ac ad ah as kc kd 2h", "0x08C00800 four of a kind, aces" },
        { "high", "8c 8d 8h 5c 5d 5h kc", "0x07630000 full house, eights full of fives" },
        { "high", "ah kh 9h 5h 3h 2h 2c", "0x0600188A flush, ace high" },
        { "high", "2c 3d 4h 5s 6c ad kh", "0x05400000 straight, six high" },
        { "high", "ah 2c 3d 4s 5h kc kd", "0x05300000 straight, five high" },
        { "high", "9c 9d 9h ac kd 5h 2s", "0x04701800 three of a kind, nines" },
        { "high", "kc kd 8h 8s 5c 5d ah", "0x03B61000 two pair, kings and eights" },
        { "high", "8c 8d ah kc qd jh 9s", "0x02601C00 one pair, eights" },
        { "high", "ac kd 9h 5s 3c 2d 7h", "0x010018A8 high card, ace" },
        // Case, separators and their absence do not matter.
        { "high", "AS,KS,QS,JS,TS,2C,3D", "0x09C00000 straight flush, ace high" },
        { "high", "asksqsjsts2c3d", "0x09C00000 straight flush, ace high" },
        // Tens as 10 and suits as symbols, as in the forms' card fields.
        { "high",
            "A\xE2\x99\xA0 K\xE2\x99\xA0 Q\xE2\x99\xA0\xEF\xB8\x8F J\xE2\x99\xA4 10s 2c "
            "3\xE2\x99\xA6",
            "0x09C00000 straight flush, ace high" },
        { "2-7", "7c 5d 4h 3s 2c", "0x0100002F 7-5-4-3-2" },
        { "2-7", "8c 6d 4h 3s 2c", "0x01000057 8-6-4-3-2" },
        { "2-7", "ac 2d 3h 4s 5c", "0x0100100F A-5-4-3-2" },
        { "2-7", "ac kd qh js 9c", "0x01001E80 A-K-Q-J-9" },
        { "2-7", "2c 2d 7h 5s 4c", "0x0200002C one pair, deuces" },
        { "2-7", "2c 3d 4h 5s 6c", "0x05400000 straight, six high" },
        { "2-7", "tc jd qh ks ac", "0x05C00000 straight, ace high" },
        { "2-7", "7c 5c 4c 3c 2c", "0x0600002F flush, 7-5-4-3-2" },
        { "2-7", "as 2s 3s 4s 5s", "0x0600100F flush, A-5-4-3-2" },
        { "badugi", "ah 2c 3d 4s", "0x0001000F " },
        { "badugi", "4s 3d 2c ah", "0x0001000F " },
        { "badugi", "kh qd jc ts", "0x00011E00 " },
        { "badugi", "ah 2c 3d 3s", "0x00020007 " },
        { "badugi", "5h ah 9h kh", "0x00040001 " },
        { "badugi", "5h 9h kh as", "0x00030011 " },
        { "badugi", "7s 7h 7d 7c", "0x00040040 " },
        { "badugi", "kc kd 2c 3c", "0x00031002 " },
        { "low8", "ac 2c 3d 4h 5s 6c 7d", "0x0000001F 5-4-3-2-A low" },
        { "low8", "8c 7d 6h 5s 4c", "0x000000F8 8-7-6-5-4 low" },
        { "low8", "9c 2d 3h 4s 5c 6d", "0x0000003E 6-5-4-3-2 low" },
        { "low8", "8c 7d 6h 4s 3c kd", "0x000000EC 8-7-6-4-3 low" },
        { "low8", "ac ad 2h 3s 4c 5d kh", "0x0000001F 5-4-3-2-A low" },
        { "low8", "ac ad 2h 3s 4c kd kh", "0x00000000 no low" },
        { "low8", "kc qd jh ts 9c 2d 3h", "0x00000000 no low" },
    };

    // Each row starts its own process, so a failing hand cannot affect the next one.
    TEST(EvalCommand, ValuesAndDescriptionsPerKind)
    {
        for (const EvalCase& c : kCases) {
            // All rows share the same checks, so the kind and cards are needed to tell which row
            // failed.
            SCOPED_TRACE(std::string(c.kind) + " " + c.cards);
            const auto result = RunOddsmill({ "eval", c.kind, c.cards });
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            // This has to be an assertion that stops the test: back() on an empty string is
            // undefined, and size() - 1 below would wrap around.
            ASSERT_FALSE(result.out.empty());
            EXPECT_EQ(result.out.back(), '\n');
            // Searching backwards from position 0 can match only at the very start, so this means
            // "begins with".
            EXPECT_EQ(result.out.rfind(c.line, 0), 0u) << result.out;
            // The first newline has to be the last character. A second line would put an earlier
            // newline in the output and fail here.
            EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line per hand";
        }
    }

    TEST(EvalCommand, OneLinePerHandInTheOrderGiven)
    {
        // The pair sits in the middle although its value is the largest of the three (0x0200002C
        // against 0x0100002F and 0x01000057), so output sorted by value in either direction would
        // not match.
        const auto result
            = RunOddsmill({ "eval", "2-7", "7c 5d 4h 3s 2c", "2c 2d 7h 5s 4c", "8c 6d 4h 3s 2c" });
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out,
            "0x0100002F 7-5-4-3-2\n0x0200002C one pair, deuces\n0x01000057 8-6-4-3-2\n");
    }

    TEST(EvalCommand, JsonListsCardsValueAndDescription)
    {
        // Here the option comes before the kind and the hands, and two hands are given so that the
        // array has an order to check.
        const auto result = RunOddsmill(
            { "eval", "--format", "json", "high", "as ks qs js ts 2c 3d", "ac kd 9h 5s 3c 2d 7h" });
        // Stops the test on failure, since parsing an error's empty output would throw and hide
        // the message in err.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto json = nlohmann::json::parse(result.out);
        ASSERT_TRUE(json.is_array());
        ASSERT_EQ(json.size(), 2u);
        // The cards come back in one normal spelling, upper-case rank and lower-case suit, not as
        // they were typed.
        EXPECT_EQ(json[0]["cards"], "As Ks Qs Js Ts 2c 3d");
        // The value is a JSON number. The string "0x09C00000" of the plain form would not compare
        // equal.
        EXPECT_EQ(json[0]["value"], 0x09C00000);
        EXPECT_EQ(json[0]["description"], "straight flush, ace high");
        EXPECT_EQ(json[1]["value"], 0x010018A8);
        // Exactly three keys: cards, value and description. Adding a key to the JSON form means
        // changing this count.
        EXPECT_EQ(json[1].size(), 3u);
    }

    // The arguments after "eval": the kind first, then one or more hands. Both expected texts are
    // looked for anywhere in the message, so they may be fragments of it.
    struct ErrorCase {
        std::vector<std::string> args;
        const char* hand; // how the message names the hand
        const char* reason; // part of the message
    };

    TEST(EvalCommand, BadHandsAreErrorsNamingTheHand)
    {
        // Hands are numbered from 1, and the row with a good first hand and a four-card second one
        // shows that the number follows the bad hand. "AC" after "ac" is a duplicate, so cards are
        // compared after case is folded. In "3s-" the card is read and only the dash is left over
        // as unreadable. An empty string still counts as a hand, with 0 cards.
        const ErrorCase cases[] = {
            { { "high", "as as ks qs js ts 2c" }, "hand 1 \"as as ks qs js ts 2c\"",
                "duplicate card As" },
            { { "high", "as ks qs js ts 2c" }, "hand 1", "6 cards" },
            { { "high", "as ks qs js ts 2c 3d 4d" }, "hand 1", "8 cards" },
            { { "2-7", "7c 5d 4h 3s 1c" }, "hand 1", "unreadable card '1c'" },
            { { "2-7", "7c 5d 4h 3s 2" }, "hand 1", "unreadable card '2'" },
            { { "2-7", "7c 5d 4h 3s 2c", "7c 5d 4h 3s" }, "hand 2 \"7c 5d 4h 3s\"", "4 cards" },
            { { "badugi", "ah 2c 3d" }, "hand 1", "3 cards" },
            { { "badugi", "ah 2c 3d 4s 5h" }, "hand 1", "5 cards" },
            { { "low8", "ac 2d 3h 4s" }, "hand 1", "4 cards" },
            { { "low8", "ac 2d 3h 4s 5c 6d 7h 8s" }, "hand 1", "8 cards" },
            { { "low8", "ac 2d 3h 4s 5c 6d AC" }, "hand 1", "duplicate card Ac" },
            { { "high", "as ks qs js ts 2c 3\xE2\x98\x85" }, "hand 1",
                "unreadable card '3\xE2\x98\x85'" },
            { { "high", "as ks qs js ts 2c 3s-" }, "hand 1", "unreadable card '-'" },
            { { "high", "as ks qs js ts 2c \xFF" }, "hand 1", "not valid UTF-8" },
            { { "high", "" }, "hand 1", "0 cards" },
        };
        for (const ErrorCase& c : cases) {
            std::vector<std::string> args { "eval" };
            args.insert(args.end(), c.args.begin(), c.args.end());
            SCOPED_TRACE(c.args.back());
            const auto result = RunOddsmill(args);
            // A hand that cannot be evaluated exits with 1, while a wrong command line exits with
            // 2, as UsageErrorsExitWithTwo checks.
            EXPECT_EQ(result.exitCode, 1);
            // In the "hand 2" row the first hand is valid, so this holds only if printing waits
            // until every hand has been accepted.
            EXPECT_EQ(result.out, "") << "nothing is printed for the good hands either";
            EXPECT_EQ(result.err.rfind("Error: ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(c.hand), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        }
    }

    TEST(EvalCommand, UsageErrorsExitWithTwo)
    {
        // An unknown kind, no hand, no kind at all, an unknown format and an unknown command.
        // Leaving the hand out belongs here, unlike passing an empty one, which is an error about
        // hand 1.
        const std::vector<std::vector<std::string>> cases = {
            { "eval", "omaha", "as ks qs js" },
            { "eval", "high" },
            { "eval" },
            { "eval", "--format", "xml", "high", "as ks qs js ts 2c 3d" },
            { "frobnicate" },
        };
        for (const auto& args : cases) {
            const auto result = RunOddsmill(args);
            // The last argument serves as the label, so no row may be empty.
            EXPECT_EQ(result.exitCode, 2) << args.back();
            EXPECT_EQ(result.out, "");
            EXPECT_FALSE(result.err.empty());
        }
    }

    TEST(EvalCommand, HelpExitsWithZero)
    {
        // Help takes precedence over the missing KIND and CARDS: "eval" alone exits with 2, but
        // with --help it succeeds.
        const auto result = RunOddsmill({ "eval", "--help" });
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.out.find("KIND"), std::string::npos);
    }

} // namespace
} // namespace oddsmill
