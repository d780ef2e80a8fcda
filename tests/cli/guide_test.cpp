// The worked examples of docs/guide.md are real: each command, run through the binary,
// prints exactly the report the guide shows, and every game has one.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "registry/games.h"
#include "run_binary.h"

namespace {

using oddsmill::testing::ProcessResult;
using oddsmill::testing::RunOddsmill;

// One command of the guide and the text it should print, with a newline after every line.
struct WorkedExample {
    std::vector<std::string> args; // after "oddsmill"
    std::string output;
};

// The fenced blocks of the "Worked examples" section that begin with "$ oddsmill ".
std::vector<WorkedExample> WorkedExamples(const std::string& guide)
{
    std::vector<WorkedExample> examples;
    // The newline in front makes the heading match only at the start of a line. From there the
    // guide is read to its end.
    const size_t section = guide.find("\n## Worked examples");
    if (section == std::string::npos)
        return examples;
    std::istringstream in(guide.substr(section));
    std::string line;
    // Points into the vector, which may move its elements when it grows. That is harmless because
    // an example is added only while this is null, and each fence resets it.
    WorkedExample* open = nullptr;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            open = nullptr;
            continue;
        }
        if (!inBlock)
            continue;
        // Only the first command of a block opens an example. A later "$ oddsmill " line in the
        // same block counts as output.
        if (open == nullptr && line.rfind("$ oddsmill ", 0) == 0) {
            WorkedExample& example = examples.emplace_back();
            // 11 is the length of "$ oddsmill ". From "$ oddsmill run razz" the arguments become
            // "run" and "razz".
            std::istringstream words(line.substr(11));
            for (std::string word; words >> word;)
                example.args.push_back(word);
            open = &example;
        } else if (open != nullptr) {
            // getline drops the newline, so it is put back to match the real output.
            open->output += line + "\n";
        }
    }
    return examples;
}

TEST(Guide, WorkedExamplesShowTheirRealOutput)
{
    std::ifstream file(ODDSMILL_SOURCE_DIR "/docs/guide.md");
    ASSERT_TRUE(file) << "docs/guide.md is missing";
    std::stringstream guide;
    guide << file.rdbuf();
    const std::vector<WorkedExample> examples = WorkedExamples(guide.str());

    std::set<std::string> games;
    for (const WorkedExample& example : examples) {
        // args[1] is read below.
        ASSERT_GE(example.args.size(), 2u);
        SCOPED_TRACE(example.args[1]);
        // The commands are split at whitespace with no shell involved, so a quoted argument would
        // reach the binary in pieces, quotes included.
        for (const std::string& arg : example.args)
            ASSERT_EQ(arg.find_first_of("\"'"), std::string::npos) << "keep the commands plain";
        const ProcessResult run = RunOddsmill(example.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, example.output);
        // Only "run" examples count towards the games covered; other commands are still checked
        // for their output.
        if (example.args[0] == "run")
            games.insert(example.args[1]);
    }
    for (const oddsmill::GameInfo& game : oddsmill::AllGames()) {
        if (game.formProc != nullptr) {
            EXPECT_EQ(games.count(game.name), 1u) << "no worked example for " << game.name;
        }
    }
}

} // namespace
