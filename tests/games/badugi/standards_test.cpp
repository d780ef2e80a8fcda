// Draw standards: reading a box, the count rule, and which cards a standard throws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badugi_test_util.h"
#include "games/badugi/standards.h"

namespace oddsmill {
namespace {

    using test::HandOf;
    using test::StandardOf;

    struct ParseCase {
        const char16_t* text;
        int count;
        const char* ranks; // the four entries as rank characters
    };

    std::string RanksOf(const DrawStandard& standard)
    {
        std::string text;
        for (uint8_t rank : standard.ranks)
            text += kRankChars[rank];
        return text;
    }

    TEST(DrawStandard, ParseExamples)
    {
        const ParseCase cases[] = {
            { u"Q8", 2, "Q8KK" },
            { u"8Q", 2, "Q8KK" },
            { u"q 8", 2, "Q8KK" },
            { u"KJ", 2, "KJKK" },
            { u"K", 1, "KKKK" },
            { u"", 0, "KKKK" },
            { u"xyz", 0, "KKKK" },
            { u"10", 0, "KKKK" },
            { u"A8", 2, "8AKK" },
            { u"A23", 3, "32AK" },
            { u"a2a3", 4, "32AA" },
            { u"2345A", 4, "5432" },
            { u"t,9x8-7", 4, "T987" },
            { u"99", 2, "99KK" },
        };
        for (const ParseCase& c : cases) {
            std::u16string text(c.text);
            DrawStandard standard {};
            EXPECT_EQ(ParseDrawStandard(text.data(), standard), c.count)
                << std::string(text.begin(), text.end());
            EXPECT_EQ(RanksOf(standard), c.ranks) << std::string(text.begin(), text.end());
        }
    }

    TEST(DrawStandard, ParseUpperCasesInPlace)
    {
        std::u16string text = u"kj x";
        DrawStandard standard {};
        ParseDrawStandard(text.data(), standard);
        EXPECT_EQ(text, u"KJ X");
    }

    TEST(DrawStandard, CountRule)
    {
        EXPECT_TRUE(StandardCountFits(2, 2));
        EXPECT_TRUE(StandardCountFits(1, 3));
        EXPECT_TRUE(StandardCountFits(4, 0));
        EXPECT_TRUE(StandardCountFits(0, 4));
        EXPECT_FALSE(StandardCountFits(2, 3)); // "K8" for a three-card hand
        EXPECT_FALSE(StandardCountFits(1, 4)); // "K" for a pat hand
        EXPECT_FALSE(StandardCountFits(0, 2));
        EXPECT_FALSE(StandardCountFits(3, 0));
    }

    TEST(DrawStandard, HelpMessageEndsWithABlank)
    {
        const std::string help = kDrawStandardHelp;
        EXPECT_EQ(help.rfind("Error: invalid draw standards\nWhen doing multiple draws", 0), 0u);
        EXPECT_EQ(help.back(), ' ');
        EXPECT_NE(help.find("you would enter \"K8\".  If you have"), std::string::npos);
        EXPECT_NE(help.find("leave the box empty.\n\nThere are 2 columns for \"2nd\" and \"3rd\""),
            std::string::npos);
        const std::string end = "and you can ignore both columns if doing 1 draw. ";
        EXPECT_EQ(help.substr(help.size() - end.size()), end);
    }

    struct ApplyCase {
        const char* cards;
        const char* standard;
        std::vector<int> script; // the evaluator's numbers
        std::vector<int> thrown; // positions, in the order they are replaced
    };

    TEST(DrawStandard, ApplicationRule)
    {
        const ApplyCase cases[] = {
            // Q8 for a hand typed as "ah 2c".
            { "Ah 2c 7d 9s", "Q8", {}, {} },
            { "Ah 2c 7d Ks", "Q8", {}, { 3 } },
            { "Ah 2c 9d Ks", "Q8", {}, { 3, 2 } },
            { "Ah 2c 7d 7s", "Q8", { 1 }, { 3 } },
            { "Ah 2c 7d 7s", "Q8", { 0 }, { 2 } },
            // Each card against its own entry: the king stays, the nine (entry 1 is 8) goes.
            { "Kc 9d 2h As", "K8", {}, { 1 } },
            // A typed four-card hand that is no badugi still throws what its best sub-hand
            // leaves out.
            { "Ah Ac 2d 3s", "", { 1 }, { 1 } },
            { "Ah Ac 2d 3s", "", { 0 }, { 0 } },
            { "Kh Kd Ks Kc", "", { 6 }, { 0, 1, 3 } },
            // The lowest kept card answers to entry 3: an ace entry lets only an ace through.
            { "2h 5c 9d Ks", "KQJA", {}, { 0 } },
            { "Ah 5c 9d Ks", "KQJA", {}, {} },
            // A failing kept card is listed before the cards the evaluator left out.
            { "Ah 2h 9d Ks", "Q8", {}, { 3, 1 } },
        };
        for (const ApplyCase& c : cases) {
            SCOPED_TRACE(std::string(c.cards) + " / " + c.standard);
            const auto hand = HandOf(c.cards);
            Rng rng;
            rng.Script(c.script.data(), c.script.size());
            KeepList keep = 0;
            EvaluateBadugiIndexes(hand.data(), keep, rng);
            EXPECT_EQ(rng.ScriptedUsed(), c.script.size());
            uint8_t positions[4];
            const int n
                = ChooseDiscards(hand.data(), keep, LimitsOf(StandardOf(c.standard)), positions);
            EXPECT_EQ(std::vector<int>(positions, positions + n), c.thrown);
        }
    }

    // Every KeepList of positions 0..3 and 255 (not only well-formed ones): the positions it
    // names, as a set.
    TEST(BadugiDiscards, NamedPositionsOfEveryKeepList)
    {
        constexpr uint8_t kEntries[] = { 0, 1, 2, 3, kKeepNone };
        constexpr int kChoices = 5;
        for (int code = 0; code < kChoices * kChoices * kChoices * kChoices; ++code) {
            KeepList keep = 0;
            uint32_t expected = 0;
            for (int k = 0, rest = code; k < kBadugiHandSize; ++k, rest /= kChoices) {
                const uint8_t entry = kEntries[rest % kChoices];
                keep |= uint32_t(entry) << (8 * k);
                expected |= entry == kKeepNone ? 0u : 1u << entry;
            }
            EXPECT_EQ(badugi_discards::NamedPositions(keep), expected) << std::hex << keep;
        }
    }

} // namespace
} // namespace oddsmill
