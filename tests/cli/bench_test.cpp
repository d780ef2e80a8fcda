// `oddsmill bench` through the real binary: every game runs, and its signature does not
// depend on the number of threads. Ten million trials per game: skipped by the sanitizer
// build (the name ends in Exhaustive).
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/games.h"
#include "registry/games.h"
#include "run_binary.h"

namespace oddsmill {
namespace {

    using testing::RunOddsmill;

    // game -> "trials signature" from the bench's table of runs; with `scaling`, game ->
    // "one-thread-rate all-threads-rate" from the table after it.
    std::map<std::string, std::string> GameRows(const std::string& out, bool scaling = false)
    {
        std::map<std::string, std::string> rows;
        std::istringstream lines(out);
        std::string line;
        bool inScaling = false;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string game, trials, seconds, rate, signature;
            fields >> game >> trials >> seconds >> rate >> signature;
            if (game == "scaling")
                inScaling = true;
            if (inScaling == scaling && FindGame(std::string_view(game)) != nullptr)
                rows[game] = scaling ? trials + " " + seconds : trials + " " + signature;
        }
        return rows;
    }

    TEST(BenchCommand, SignaturesDoNotDependOnTheThreadCountExhaustive)
    {
        const auto one = RunOddsmill({ "bench", "--threads", "1" });
        const auto many = RunOddsmill({ "bench", "--threads", "6" });
        ASSERT_EQ(one.exitCode, 0) << one.err;
        ASSERT_EQ(many.exitCode, 0) << many.err;
        EXPECT_NE(one.out.find("EvaluateHigh"), std::string::npos);
        EXPECT_NE(one.out.find("DealCard"), std::string::npos);
        const auto rows = GameRows(one.out);
        EXPECT_EQ(rows, GameRows(many.out));
        for (const GameInfo& game : AllGames()) {
            SCOPED_TRACE(game.name);
            ASSERT_EQ(rows.count(game.name), 1u);
            if (game.formProc == nullptr) {
                EXPECT_EQ(rows.at(game.name), "not "); // "not available yet"
                continue;
            }
            // Every trial of the ten million ran (a range hand rounds them to its combos).
            const uint64_t trials = std::stoull(rows.at(game.name));
            EXPECT_GT(trials, 9990000u);
            EXPECT_LE(trials, 10000000u);
            EXPECT_EQ(rows.at(game.name).size(), std::to_string(trials).size() + 17);
        }
        // Then every available game's rate on one thread and on every core.
        const auto rates = GameRows(one.out, true);
        for (const GameInfo& game : AllGames()) {
            SCOPED_TRACE(game.name);
            ASSERT_EQ(rates.count(game.name), game.formProc != nullptr ? 1u : 0u);
            if (game.formProc == nullptr)
                continue;
            std::istringstream fields(rates.at(game.name));
            double oneThread = 0;
            double allThreads = 0;
            fields >> oneThread >> allThreads;
            EXPECT_GT(oneThread, 0);
            EXPECT_GT(allThreads, 0);
        }
    }

} // namespace
} // namespace oddsmill
