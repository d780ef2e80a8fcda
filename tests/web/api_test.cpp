// The API layer without HTTP, for what the real games cannot show: a game whose form has
// not landed.
#include <gtest/gtest.h>

#include "app/games.h"
#include "registry/games.h"
#include "web/api.h"

namespace oddsmill::web {
namespace {

    // The registry is real, so a game without a form is made by copying each entry and clearing
    // its formProc.
    TEST(Api, AGameWithoutItsFormIsRefusedAndChangesNothing)
    {
        Api api(ServerLimits {}, 1);
        const ApiReply created = api.CreateSession();
        ASSERT_EQ(created.status, 201);
        const auto session = api.Sessions().Find(created.body["session"].get<std::string>());
        ASSERT_NE(session, nullptr);
        // The whole state is kept as JSON, so a trace left by a refused game shows up as a
        // difference in any of its fields.
        const nlohmann::json before = api.State(session).body;
        for (const GameInfo& game : AllGames()) {
            GameInfo missing = game;
            missing.formProc = nullptr;
            const ApiReply refused = api.OpenGame(session, missing);
            EXPECT_EQ(refused.status, 409);
            EXPECT_EQ(refused.body["error"], std::string(game.name) + " is not available yet");
            EXPECT_EQ(api.State(session).body, before) << game.name;
            EXPECT_EQ(session->shell.gameChoice, nullptr);
        }
        // The same session then opens the unaltered entry with 200, so the refusals above left it
        // usable. A second open meets the form already shown and gets 409. This part is passed
        // over when the first game has no formProc.
        const GameInfo& first = AllGames()[0];
        if (first.formProc != nullptr) {
            const ApiReply opened = api.OpenGame(session, first);
            EXPECT_EQ(opened.status, 200);
            EXPECT_EQ(opened.body["state"], "form");
            EXPECT_EQ(api.OpenGame(session, first).status, 409);
        }
        api.Shutdown();
    }

} // namespace
} // namespace oddsmill::web
