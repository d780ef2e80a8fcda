// `oddsmill fields` through the real binary.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/games.h"
#include "registry/games.h"
#include "resources/templates.h"
#include "run_binary.h"

namespace oddsmill {
namespace {

    using testing::RunOddsmill;

    // Collects the names from the form's template, the source both listings are compared with. The
    // lookup result is used directly, so the game must have a template. Being a set, the result
    // ignores the order of the controls.
    std::set<std::string> NamedControls(const GameInfo& game)
    {
        std::set<std::string> names;
        for (const ControlTemplate& control : FindTemplate(game.templateId)->controls) {
            // Controls without a name have a null pointer here, which a std::string cannot be
            // built from.
            if (control.name != nullptr)
                names.insert(control.name);
        }
        return names;
    }

    // The row of `name` in the plain listing, or "".
    std::string Row(const std::string& listing, const std::string& name)
    {
        size_t at = 0;
        while (at < listing.size()) {
            const size_t end = listing.find('\n', at);
            const std::string line = listing.substr(at, end - at);
            // The added space makes the name match whole: "hand1" does not find a row that starts
            // with "hand10".
            if (line.rfind(name + " ", 0) == 0)
                return line;
            at = end + 1;
        }
        return "";
    }

    TEST(FieldsCommand, ListsEveryFieldWithIdLabelAndDefault)
    {
        for (const GameInfo& game : AllGames()) {
            SCOPED_TRACE(game.name);
            const auto result = RunOddsmill({ "fields", game.name });
            // A game without a form procedure is registered but cannot be used yet. It has to be
            // refused with its reason, and there is no listing to check.
            if (game.formProc == nullptr) {
                EXPECT_EQ(result.exitCode, 2);
                EXPECT_NE(result.err.find("is not available yet"), std::string::npos);
                continue;
            }
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out.rfind("NAME ", 0), 0u);
            for (const std::string& name : NamedControls(game))
                EXPECT_NE(Row(result.out, name), "") << name;
            const std::string trials = Row(result.out, "trials");
            // The spaces on both sides keep the id from matching inside a longer number.
            EXPECT_NE(trials.find(" 1011 "), std::string::npos) << trials;
            EXPECT_NE(trials.find("\"Number of trials\""), std::string::npos) << trials;
            // The default text ends the row, so ends_with also shows that nothing follows it.
            EXPECT_TRUE(trials.ends_with("\"100000\"")) << trials;
            // An empty default is printed as a pair of quotes, not left out.
            EXPECT_NE(Row(result.out, "hand2").find("\"\""), std::string::npos);
            // Games with a draws field start it at 3. The others have a seventh hand that is
            // disabled, and their row ends with that remark.
            if (game.drawsId != 0) {
                EXPECT_TRUE(Row(result.out, "draws").ends_with("\"3\""));
            } else {
                EXPECT_TRUE(Row(result.out, "hand7").ends_with("(disabled)"));
            }
        }
    }

    TEST(FieldsCommand, JsonListsTheSameFields)
    {
        for (const GameInfo& game : AllGames()) {
            if (game.formProc == nullptr)
                continue;
            SCOPED_TRACE(game.name);
            const auto result = RunOddsmill({ "fields", game.name, "--format", "json" });
            ASSERT_EQ(result.exitCode, 0);
            const auto fields = nlohmann::json::parse(result.out);
            // Gathered for the comparison after the loop, which fails on a missing name and on an
            // extra one; the plain listing is only checked for missing ones.
            std::set<std::string> names;
            for (const auto& field : fields) {
                names.insert(field["name"].get<std::string>());
                EXPECT_TRUE(field["id"].is_number_integer());
                EXPECT_FALSE(field["label"].get<std::string>().empty());
                if (field["name"] == "trials") {
                    EXPECT_EQ(field["id"], game.trialsId);
                    EXPECT_EQ(field["text"], "100000");
                    EXPECT_EQ(field["kind"], "text");
                }
                // Only check boxes are expected to carry "checked", and they start unticked.
                if (field["kind"] == "checkbox") {
                    EXPECT_EQ(field["checked"], false);
                }
            }
            EXPECT_EQ(names, NamedControls(game));
        }
    }

    // Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that
    // cannot be opened gives an empty string, which then differs from the listing.
    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The whole listing of three forms, against files checked by eye: names, ids, the labels
    // found by position in the template, defaults and the disabled seventh stud hand.
    TEST(FieldsCommand, ListingsMatchTheirGoldenFiles)
    {
        for (const char* game : { "stud-hi", "triple-draw", "razz" }) {
            SCOPED_TRACE(game);
            // The names must be registered, since the result is used at once. A game still without
            // a form is skipped.
            if (FindGame(std::string_view(game))->formProc == nullptr)
                continue;
            // For "razz" this gives tests/cli/golden/fields_razz.txt under the source directory,
            // whatever directory the test runs in.
            std::string file
                = std::string(ODDSMILL_SOURCE_DIR) + "/tests/cli/golden/fields_" + game + ".txt";
            const auto result = RunOddsmill({ "fields", game });
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.out, ReadFile(file));
        }
    }

    TEST(FieldsCommand, UnknownGameIsAUsageError)
    {
        // An unregistered name is refused with exit code 2, and standard output stays empty for
        // whatever reads the listing.
        const auto result = RunOddsmill({ "fields", "holdem" });
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
    }

} // namespace
} // namespace oddsmill
