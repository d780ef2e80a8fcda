// The card-field table through the web API: each text sent with START as the page sends
// the form, the output and figures of the run, and the field the error state names.
#include <chrono>
#include <thread>

#include "../shared/card_field_cases.h"
#include "web_client.h"

namespace oddsmill::web {
namespace {

    using testing::Answer;
    using testing::json;
    using testing::Launch;
    using testing::WebClient;

    // Every edit and check box the table touches, as the page would send them: the run's
    // own settings, every other card field empty.
    json ControlsOf(const oddsmill::testing::CardFieldRun& run)
    {
        json controls = json::array();
        const DialogTemplate& form = *FindTemplate(run.game->templateId);
        for (const ControlTemplate& control : form.controls) {
            if (control.name == nullptr || (control.flags & kDisabled) != 0)
                continue;
            const std::string name = control.name;
            const oddsmill::testing::FieldSetting* setting = nullptr;
            for (const auto& s : run.settings)
                if (s.name == name)
                    setting = &s;
            const bool cardField
                = name.starts_with("hand") || name == "dead" || name == "door" || name == "board";
            if (control.kind == ControlKind::Edit && (setting != nullptr || cardField))
                controls.push_back({ { "id", name }, { "text", setting ? setting->text : "" } });
            else if (control.kind == ControlKind::CheckBox
                && oddsmill::testing::IsRangeCategoryBox(name))
                controls.push_back({ { "id", name }, { "checked", setting != nullptr } });
        }
        return controls;
    }

    TEST(CardFieldsThroughTheApi, EveryFieldOfEveryGamePlaysWhatIsTypedOrNamesTheField)
    {
        const std::vector<oddsmill::testing::CardFieldRun> runs
            = oddsmill::testing::CardFieldRuns();
        if (runs.empty())
            GTEST_SKIP() << "no game has landed yet";
        ServeOptions options;
        options.port = 0;
        options.threads = 2;
        WebServer server(options);
        ASSERT_TRUE(server.Start());
        const WebClient client(server.Port());

        // One launch per game; every START sends the whole form afresh.
        const GameInfo* game = nullptr;
        Launch launch;
        for (const oddsmill::testing::CardFieldRun& run : runs) {
            if (run.game != game) {
                game = run.game;
                launch = client.NewLaunch();
                ASSERT_EQ(client.Open(launch, game->name).status, 200);
            }
            const Answer started = client.Command(launch, game->startId, ControlsOf(run));
            ASSERT_EQ(started.status, 202) << run.label << started.body.dump();
            Answer done;
            do {
                done = client.State(launch);
                if (done.body["state"] == "running")
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } while (done.status == 200 && done.body["state"] == "running");
            ASSERT_EQ(done.status, 200) << run.label;
            ASSERT_TRUE(done.body.contains("field")) << run.label;
            oddsmill::testing::ExpectCardFieldOutcome(
                run, done.body["output"], done.body["figures"], done.body["field"]);
        }
    }

} // namespace
} // namespace oddsmill::web
