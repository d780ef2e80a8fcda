// Every subcommand of `oddsmill` can be reached and describes its options.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_binary.h"

namespace oddsmill {
namespace {

    using testing::RunOddsmill;

    // Help is asked for each command by a separate launch of the binary, and the same table then
    // checks that the top-level help lists them.
    TEST(Commands, EveryCommandHasItsHelp)
    {
        struct Case {
            const char* command;
            std::vector<const char*> options;
        };
        const Case cases[] = {
            { "serve", { "--host", "--port", "--open", "--threads" } },
            { "run",
                { "GAME", "--example", "--clear", "--press", "--set", "--tick", "--untick",
                    "--format", "--threads", "--trace", "--progress", "--no-progress" } },
            { "fields", { "GAME", "--format" } },
            { "eval", { "KIND", "CARDS", "--format" } },
            { "bench", { "--threads" } },
        };
        for (const Case& c : cases) {
            const auto result = RunOddsmill({ c.command, "--help" });
            EXPECT_EQ(result.exitCode, 0) << c.command;
            // This is a plain substring search, yet "--untick" cannot satisfy "--tick", nor
            // "--no-progress" satisfy "--progress", because the two dashes do not stand directly
            // before the word there.
            for (const char* option : c.options)
                EXPECT_NE(result.out.find(option), std::string::npos) << c.command << " " << option;
        }
        const auto top = RunOddsmill({ "--help" });
        EXPECT_EQ(top.exitCode, 0);
        for (const Case& c : cases)
            EXPECT_NE(top.out.find(c.command), std::string::npos) << c.command;
    }

    TEST(Commands, ServeRefusesBadOptions)
    {
        // Port 70000 lies above 65535, the largest TCP port, "x" is not a number, and serve takes
        // no positional argument.
        for (const std::vector<std::string>& args :
            std::vector<std::vector<std::string>> { { "serve", "--port", "70000" },
                { "serve", "--threads", "x" }, { "serve", "extra" } }) {
            const auto result = RunOddsmill(args);
            // Exit code 2 marks a usage error. The label reads args[1], so a new row needs at
            // least two elements.
            EXPECT_EQ(result.exitCode, 2) << args[1];
            EXPECT_FALSE(result.err.empty());
        }
    }

} // namespace
} // namespace oddsmill
