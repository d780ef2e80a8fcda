// The stud high-low engine: fixed deals with known answers, the status codes, and Monte Carlo
// figures against exact ones enumerated here with a pot-sharing reference of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "cards/text.h"
#include "eval/evaluators.h"
#include "games/stud_hilo/engine.h"
#include "test_records.h"

namespace oddsmill {
namespace {

    using namespace hilo_test;

    // --- Fixed deals ---

    struct FixedCase {
        // Printed by SCOPED_TRACE with any failed expectation, so it is the only sign of which
        // table row went wrong.
        const char* what;
        std::vector<const char*> hands;
        // One entry per hand, in the order of `hands`. A hand without a qualifying low has 0 for
        // all three low figures, while a qualifying low that is beaten counts as lost: in the last
        // case 8-7-6-5-4 loses to 6-4-3-2-A and reads 0, 100, 0.
        std::vector<HiLoPercentages> expected; // ev, hi w/l/t, lo w/l/t, scoop
    };

    // All seven cards of every hand are given, so nothing is left to chance: each trial repeats
    // the same showdown and the percentages must come out the same whatever the number of trials
    // or threads.
    TEST(StudHiLoEngine, FixedDealsShareThePotAsWritten)
    {
        const double third = 100.0 / 3;
        // The EVs follow from the two halves of the pot. With a low present the high is worth 50,
        // so two hands tied both ways get 25 + 25 = 50 each without a scoop; with no low the high
        // is worth the full 100, which three equal hands split into thirds.
        const FixedCase cases[] = {
            { "only low against a full house: half each, no scoop",
                { "8c 7d 6h 4s 3c Kd Kh", "Ac Ad Ah Kc Ks Qd Jh" },
                { { 50, 0, 100, 0, 100, 0, 0, 0 }, { 50, 100, 0, 0, 0, 0, 0, 0 } } },
            { "no low anywhere: the high scoops",
                { "As Ks Qs Js Ts 9d 9h", "Ac Kc Qd Jd 2h 3h 9c" },
                { { 100, 100, 0, 0, 0, 0, 0, 100 }, { 0, 0, 100, 0, 0, 0, 0, 0 } } },
            { "three equal highs, no lows",
                { "9c Td Jh Qs Kc 2d 3h", "9d Th Js Qc Kd 2h 3s", "9h Ts Jc Qd Kh 2s 3c" },
                { { third, 0, 0, 100, 0, 0, 0, 0 }, { third, 0, 0, 100, 0, 0, 0, 0 },
                    { third, 0, 0, 100, 0, 0, 0, 0 } } },
            { "tied high and tied low: a quarter of each half",
                { "Ac 2d 3h 4s 5c 9d 9h", "Ad 2h 3s 4c 5d 9s 9c" },
                { { 50, 0, 0, 100, 0, 0, 100, 0 }, { 50, 0, 0, 100, 0, 0, 100, 0 } } },
            { "high and low in one hand: scoop", { "Ac 2c 3c 4c 5c 9d 9h", "Kd Kh Ks Qd Qh 7s 8s" },
                { { 100, 100, 0, 0, 100, 0, 0, 100 }, { 0, 0, 100, 0, 0, 0, 0, 0 } } },
            { "one high, the other wins the low against a worse low",
                { "Ac 2c 3d 4h 6s Kd Kh", "8c 7c 6d 5h 4s Ks Kc" },
                { { 50, 0, 100, 0, 100, 0, 0, 0 }, { 50, 100, 0, 0, 0, 100, 0, 0 } } },
        };
        for (const FixedCase& c : cases) {
            SCOPED_TRACE(c.what);
            // One thread and several must give the same figures. The shell is made anew for each
            // count, so no state carries over from the run before.
            for (int threads : { 1, 3 }) {
                Shell shell;
                shell.options.threads = threads;
                auto sim = NewSim(40000); // several blocks
                for (const char* hand : c.hands)
                    AddHand(*sim, hand);
                RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
                ExpectConsistent(*sim);
                EXPECT_EQ(sim->trialsRun, 40000u);
                for (size_t h = 0; h < c.hands.size(); ++h) {
                    const HiLoPercentages& p = sim->hands[h].pct;
                    const HiLoPercentages& e = c.expected[h];
                    // The EV is compared with a tolerance because it can be a sum of fractions
                    // such as 100 / 3; the other figures in these cases are plain 0 or 100.
                    EXPECT_NEAR(p.ev, e.ev, 1e-9) << h;
                    EXPECT_DOUBLE_EQ(p.hiWin, e.hiWin) << h;
                    EXPECT_DOUBLE_EQ(p.hiLose, e.hiLose) << h;
                    EXPECT_DOUBLE_EQ(p.hiTie, e.hiTie) << h;
                    EXPECT_DOUBLE_EQ(p.loWin, e.loWin) << h;
                    EXPECT_DOUBLE_EQ(p.loLose, e.loLose) << h;
                    EXPECT_DOUBLE_EQ(p.loTie, e.loTie) << h;
                    EXPECT_DOUBLE_EQ(p.scoop, e.scoop) << h;
                }
            }
        }
    }

    // Checks the raw counters behind the percentages. `high` counts once per trial, while
    // `highHalves` counts halves of the pot, so it grows by one per trial when a low takes the
    // other half and by two when there is none.
    TEST(StudHiLoEngine, CountsHalvesAndSharesByTheirSize)
    {
        Shell shell;
        {
            auto sim = NewSim(10000);
            AddHand(*sim, "8c 7d 6h 4s 3c Kd Kh");
            AddHand(*sim, "Ac Ad Ah Kc Ks Qd Jh");
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            // The lone high beside another hand's low takes one half per trial.
            EXPECT_EQ(sim->hands[1].counts.highHalves.Wins(), 10000u);
            // The high side is won in every trial, but winning it is no scoop, as the 8-7-6-4-3 of
            // hand 0 takes the low half each time.
            EXPECT_EQ(sim->hands[1].counts.high.Wins(), 10000u);
            EXPECT_EQ(sim->hands[1].counts.scoops, 0u);
            EXPECT_EQ(sim->hands[0].counts.low.Wins(), 10000u);
            EXPECT_EQ(
                sim->hands[1].counts.low.Losses(), 0u); // no low: nothing counted on that side
        }
        {
            auto sim = NewSim(10000);
            AddHand(*sim, "9c Td Jh Qs Kc 2d 3h");
            AddHand(*sim, "9d Th Js Qc Kd 2h 3s");
            AddHand(*sim, "9h Ts Jc Qd Kh 2s 3c");
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            for (int h = 0; h < 3; ++h) {
                EXPECT_EQ(sim->hands[h].counts.high.Ties(), 10000u);
                // No hand has a low here, so the high covers both halves: 2 halves x 10000 trials
                // = 20000, each recorded under three sharers.
                EXPECT_EQ(sim->hands[h].counts.highHalves.bySharers[3], 20000u);
            }
        }
        {
            auto sim = NewSim(10000);
            AddHand(*sim, "Ac 2d 3h 4s 5c 9d 9h");
            AddHand(*sim, "Ad 2h 3s 4c 5d 9s 9c");
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            for (int h = 0; h < 2; ++h) {
                // Both hands hold a wheel, so each trial has one high half and one low half, each
                // shared by two. That gives 10000 in both counters and not 20000 in the high one.
                EXPECT_EQ(sim->hands[h].counts.highHalves.bySharers[2], 10000u);
                EXPECT_EQ(sim->hands[h].counts.low.bySharers[2], 10000u);
                EXPECT_EQ(sim->hands[h].counts.scoops, 0u);
            }
        }
    }

    TEST(StudHiLoEngine, EightLowOrder)
    {
        // This test calls the evaluator directly, with no engine run before it, so it builds the
        // tables itself.
        BuildRankTables();
        const RankMask wheel = 0x100F; // A 2 3 4 5 (ranks 12, 0..3)
        // In the result the ace moves from bit 12 to bit 0 and the other ranks go up by one bit,
        // so A-2-3-4-5 fills bits 0 to 4, or 0x1F. A plain comparison then ranks lows from the
        // highest card down, the smaller value being better: 0x1F < 0x2F < 0xF8. Zero is kept for
        // no low and must not be taken for the best one.
        EXPECT_EQ(EvaluateLowEight(wheel), 0x1F);
        EXPECT_EQ(EvaluateLowEight(RankMask(0x1000 | 0x1 | 0x2 | 0x4 | 0x10)), 0x2F); // 6-4-3-2-A
        EXPECT_TRUE(LowBeats(0x1F, 0x2F));
        EXPECT_EQ(EvaluateLowEight(RankMask(0x40 | 0x20 | 0x10 | 0x08 | 0x04)), 0xF8); // 8-7-6-5-4
        // A-2-3-4 and three cards nine or higher: no low.
        EXPECT_EQ(EvaluateLowEight(RankMask(0x1000 | 0x7 | 0x80 | 0x100 | 0x200)), 0);
    }

    // --- Status codes ---

    TEST(StudHiLoEngine, ReportsTheLaterCopyOfADuplicateCard)
    {
        // Covers a card repeated between two hands, then one repeated between a hand and the dead
        // cards.
        Shell shell;
        {
            auto sim = NewSim(5000);
            AddHand(*sim, "As Js");
            AddHand(*sim, "Kd Js");
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            EXPECT_EQ(sim->status, EngineStatus::DuplicateCard);
            // Ranks count from 0 for the deuce, so 9 is the jack; suit 3 is spades. In the second
            // block 10 is the queen and 2 is hearts.
            EXPECT_EQ(sim->dupRank, 9);
            EXPECT_EQ(sim->dupSuit, 3);
        }
        {
            auto sim = NewSim(5000);
            AddHand(*sim, "As Js");
            AddHand(*sim, "Kd Qh");
            AddDead(*sim, "2c Qh");
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            EXPECT_EQ(sim->status, EngineStatus::DuplicateCard);
            EXPECT_EQ(sim->dupRank, 10);
            EXPECT_EQ(sim->dupSuit, 2);
        }
    }

    // Every card that is not in `used` is dead.
    std::string AllCardsBut(const std::string& used)
    {
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            // Indexes run through all ranks of one suit before the next: 29 = 2 x 13 + 3 is rank 3
            // of suit 2, the 5h.
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            // The match is on exact text, so `used` has to spell each card as rank then suit in
            // the same letters. A card spelled otherwise would be listed as dead while a hand
            // holds it.
            if (used.find(card) == std::string::npos)
                dead += card + " ";
        }
        return dead;
    }

    // Three stages of a shrinking deck: too few cards for separate seventh cards, exactly one card
    // left for everyone, and none left at all.
    TEST(StudHiLoEngine, AShortTableSharesACommunityCard)
    {
        Shell shell;
        // 7 x 7 + 4 dead = 53: the seven hands share their seventh card.
        auto sim = NewSim(40000);
        // The 14 known and 4 dead cards leave 34 live ones, one short of the 7 x 5 = 35 needed.
        // With a shared last card 7 x 4 + 1 = 29 are enough, so every trial must count as a
        // community trial.
        const char* hands[] = { "2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d" };
        for (const char* hand : hands)
            AddHand(*sim, hand);
        AddDead(*sim, "9c 9d 9h 9s");
        RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
        ExpectConsistent(*sim);
        EXPECT_EQ(sim->communityTrials, sim->trialsRun);

        // One live card, 5h, is both hands' seventh card: it makes the wheel, a straight
        // that loses the high to queens full and takes the low alone.
        auto fixed = NewSim(40000);
        AddHand(*fixed, "As 2s 3d 4d Kc Th");
        AddHand(*fixed, "Qs Qh Qd Jc Jd 8s");
        // 12 cards in hands and 39 dead make 51, which leaves 5h as the sole card to deal. The
        // temporary string lives until the call returns, so its c_str() stays valid there.
        AddDead(*fixed, AllCardsBut("As 2s 3d 4d Kc Th Qs Qh Qd Jc Jd 8s 5h").c_str());
        RunStudHiLoEngine(*fixed, shell.rng, shell.BeginRun(0), shell.trace);
        ExpectConsistent(*fixed);
        EXPECT_EQ(fixed->communityTrials, 40000u);
        const HiLoPercentages& low = fixed->hands[0].pct;
        const HiLoPercentages& high = fixed->hands[1].pct;
        EXPECT_EQ(low.loWin, 100.0);
        EXPECT_EQ(low.hiLose, 100.0);
        EXPECT_EQ(high.hiWin, 100.0);
        // Its only ranks of eight or lower are the 8 and the 5, so it has no low and nothing is
        // counted on that side, not even a loss.
        EXPECT_EQ(high.loWin + high.loLose + high.loTie, 0.0);
        EXPECT_NEAR(low.ev, 50.0, 1e-9);
        EXPECT_EQ(high.scoop, 0.0);

        // One dead card more: nothing is left for seventh street.
        auto out = NewSim(5000);
        AddHand(*out, "As 2s 3d 4d Kc Th");
        AddHand(*out, "Qs Qh Qd Jc Jd 8s");
        // Leaving 5h out of the exceptions makes 40 dead cards, and 12 + 40 = 52 uses up the deck.
        AddDead(*out, AllCardsBut("As 2s 3d 4d Kc Th Qs Qh Qd Jc Jd 8s").c_str());
        RunStudHiLoEngine(*out, shell.rng, shell.BeginRun(0), shell.trace);
        EXPECT_EQ(out->status, EngineStatus::DeckRanOut);
    }

    TEST(StudHiLoEngine, EmptyRangeIsRefused)
    {
        Shell shell;
        auto sim = NewSim(5000);
        // The door card is set but no combination is ever added, so the combination count stays at
        // zero.
        AddRangeHand(*sim, "4c", "");
        AddHand(*sim, "As Ks");
        RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
        EXPECT_EQ(sim->status, EngineStatus::EmptyRange);
    }

    // --- Range hands ---

    TEST(StudHiLoEngine, RangeRunsWholeTrialsPerCombinationAndTracesPlaceholders)
    {
        Shell shell;
        std::FILE* traceFile = std::tmpfile();
        ASSERT_NE(traceFile, nullptr);
        // The output has to be set before the run, since the trace is written while the engine
        // works.
        shell.trace.SetOutput(traceFile);
        auto sim = NewSim(5000);
        AddRangeHand(*sim, "4c", "5s 6c");
        AddHand(*sim, "As Ac 9h 3d 2h");
        // Every combination free of the known cards: 44 * 43 / 2.
        ComboTable table;
        // Rank 2 and suit 0 are the 4c door. The table leaves out only the door, so the other
        // known cards have to be excluded before the available entries are selected, or
        // combinations would clash with them.
        BuildComboTable(2, 0, table);
        ExcludeKnownCards(table, *sim);
        for (ComboEntry& e : table.entries)
            e.selected = e.available;
        CollectRangeCombos(table, sim->range);
        ASSERT_EQ(sim->range.comboCount, 946);
        RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
        ExpectConsistent(*sim);
        // The 5000 requested trials are split evenly and rounded down: 5000 / 946 gives 5 per
        // combination, and 5 x 946 = 4730 are run.
        EXPECT_EQ(sim->perCombo, 5u);
        EXPECT_EQ(sim->trialsRun, 4730u);
        // Hole cards that come from the range show as xx, and positions dealt at random show as
        // dashes.
        EXPECT_STREQ(sim->hands[0].slots[0].shortText, "xx");
        EXPECT_STREQ(sim->hands[0].slots[1].forumText, "xx-");
        EXPECT_STREQ(sim->hands[0].slots[6].shortText, "--");

        // The stream was just written to, so it must be repositioned before it can be read.
        std::rewind(traceFile);
        std::string trace;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, traceFile)) > 0;)
            trace.append(buffer, n);
        std::fclose(traceFile);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the trace begins with exactly this text.
        EXPECT_EQ(trace.rfind("----------\nStud/8 sim - 2 hands, 5000 sims\n\n"
                              "Hand 0: xx xx 4c 5s 6c -- --\nHand 1: As Ac 9h 3d 2h -- --\n"
                              "\nDead cards: none\n"
                              "Actual number of sims: 4730 (5 per range hand combo, 946 combos)\n",
                      0),
            0u)
            << trace;
        EXPECT_NE(trace.find("----------\nResults:\nHand 0: EV "), std::string::npos);
    }

    TEST(StudHiLoEngine, EveryCombinationBehindALoneDoorGetsThreeTrials)
    {
        Shell shell;
        std::FILE* traceFile = std::tmpfile();
        ASSERT_NE(traceFile, nullptr);
        shell.trace.SetOutput(traceFile);
        auto sim = NewSim(5000);
        AddRangeHand(*sim, "7c", "");
        AddHand(*sim, ""); // every position dealt
        ComboTable table;
        // Only the 7c is known in this deal, so no further exclusion is needed: the 51 other cards
        // give 51 x 50 / 2 = 1275 pairs.
        BuildComboTable(5, 0, table);
        for (ComboEntry& e : table.entries)
            e.selected = e.available;
        CollectRangeCombos(table, sim->range);
        ASSERT_EQ(sim->range.comboCount, 1275);
        RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
        ExpectConsistent(*sim);
        // 5000 / 1275 is a little under 4 and is rounded down to 3, which gives 3 x 1275 = 3825
        // trials.
        EXPECT_EQ(sim->perCombo, 3u);
        EXPECT_EQ(sim->trialsRun, 3825u);
        std::rewind(traceFile);
        char buffer[4096] = {};
        // One read is enough because the lines looked for stand near the top of the trace. One
        // byte less than the buffer is read, and the string is built from the count returned.
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, traceFile);
        std::fclose(traceFile);
        EXPECT_NE(std::string(buffer, n).find("Hand 0: xx xx 7c -- -- -- --\nHand 1: -- -- -- -- "
                                              "-- -- --\n"),
            std::string::npos);
    }

    TEST(StudHiLoEngine, ResultDoesNotDependOnTheThreadCount)
    {
        // Indexed by run, then by hand. The counters are copied out because each record is gone at
        // the end of its loop pass.
        HiLoCounters counts[2][2];
        for (int run = 0; run < 2; ++run) {
            Shell shell; // every launch starts from the same state, so draws the same key
            shell.options.threads = run == 0 ? 1 : 4;
            auto sim = NewSim(100000);
            AddRangeHand(*sim, "4c", "5s 6c");
            // None of the three combinations uses a card already known in either hand.
            AddCombo(*sim, "2d 3d");
            AddCombo(*sim, "Ad 7c");
            AddCombo(*sim, "8h 8s");
            AddHand(*sim, "As Ac 9h 3h 2h");
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            ExpectConsistent(*sim);
            counts[run][0] = sim->hands[0].counts;
            counts[run][1] = sim->hands[1].counts;
        }
        for (int h = 0; h < 2; ++h) {
            // The counters are whole numbers, so they are compared exactly: how the work is
            // divided among threads must not change a single trial.
            EXPECT_EQ(counts[0][h].high.Wins(), counts[1][h].high.Wins());
            EXPECT_EQ(counts[0][h].highHalves.Wins(), counts[1][h].highHalves.Wins());
            EXPECT_EQ(counts[0][h].low.Wins(), counts[1][h].low.Wins());
            EXPECT_EQ(counts[0][h].low.Ties(), counts[1][h].low.Ties());
            EXPECT_EQ(counts[0][h].scoops, counts[1][h].scoops);
        }
    }

} // namespace
} // namespace oddsmill
