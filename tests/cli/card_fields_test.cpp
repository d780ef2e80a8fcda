// Every card field of every game read whole, through the forms as the command line opens
// them: the cards a text plays, or the message and the field it is refused with.
#include <gtest/gtest.h>

#include "../shared/card_field_cases.h"
#include "cli/form_session.h"
#include "front/figures_json.h"

namespace oddsmill {
namespace {

    using cli::FormAction;
    using cli::FormSession;

    TEST(CardFields, EveryFieldOfEveryGamePlaysWhatIsTypedOrSaysWhereItStopped)
    {
        const std::vector<testing::CardFieldRun> runs = testing::CardFieldRuns();
        if (runs.empty())
            GTEST_SKIP() << "no game has landed yet";
        EXPECT_GT(runs.size(), 150u);
        for (const testing::CardFieldRun& run : runs) {
            FormSession form(*run.game);
            for (const testing::FieldSetting& setting : run.settings) {
                const FormAction action = setting.tick
                    ? FormAction { FormAction::Kind::Tick, setting.name, {} }
                    : FormAction { FormAction::Kind::Set, setting.name, setting.text };
                ASSERT_EQ(form.Apply(action), "") << run.label;
            }
            const std::string output = form.Start();
            const Shell& shell = form.shell();
            const ControlState* field = form.dialog().Find(shell.messageField);
            testing::ExpectCardFieldOutcome(run, output,
                shell.figures.valid ? nlohmann::json(FiguresJson(shell.figures)) : nlohmann::json(),
                field != nullptr ? nlohmann::json(FieldName(*field)) : nlohmann::json());
        }
    }

} // namespace
} // namespace oddsmill
