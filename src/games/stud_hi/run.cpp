// START of the stud high form: every check in the form's order, the range hand, the
// engine, the report.
#include <memory>

#include "app/report.h"
#include "games/stud_hi/stud_hi.h"
#include "games/stud_range/stud_input.h"
#include "games/report_parts.h"

namespace oddsmill {

namespace {

    // Reads the form into the record; the message of the first failed check, or null.
    const char* ReadStudHiForm(Shell& shell, StudHiSim& sim, RangeInputs& inputs)
    {
        if (const char* message = ReadTrials(shell, stud_ids::kTrials, &sim.trials))
            return message;
        bool rangeHand = false;
        if (const char* message = ReadDoorCard(shell, inputs, &rangeHand))
            return message;
        sim.rangeHand = rangeHand ? 1 : 0;
        StudHandList list;
        if (const char* message = ListStudHands(shell, rangeHand, list))
            return message;
        if (const char* message = FillStudHands(shell, list, rangeHand ? &inputs : nullptr, sim))
            return message;
        if (!rangeHand)
            return nullptr;

        ComboTable table;
        BuildComboTable(inputs.doorRank, inputs.doorSuit, table);
        ExcludeKnownCards(table, sim);
        ReadHighCategoryInputs(shell, inputs);
        SelectHighCategories(table, inputs);
        CollectRangeCombos(table, sim.range);
        return CheckRangeNotEmpty(sim.range);
    }

} // namespace

void RunStudHi(Shell& shell)
{
    // Large records of one command: kept off the stack of front-end threads.
    auto sim = std::make_unique<StudHiSim>();
    RangeInputs inputs;
    if (const char* message = ReadStudHiForm(shell, *sim, inputs)) {
        ShowError(shell, message);
        return;
    }

    uint64_t perCombo = 0;
    const uint64_t runTrials
        = StudTrialsToRun(sim->rangeHand != 0, sim->trials, sim->range.comboCount, &perCombo);
    shell.currentForm->Enable(stud_hi_ids::kStart, false);
    RunStudHiEngine(*sim, shell.rng, shell.BeginRun(runTrials), shell.trace);
    shell.currentForm->Enable(stud_hi_ids::kStart, true);

    if (ShowEngineFailure(shell, sim->status, sim->dupRank, sim->dupSuit, kDeckRanOutMessage,
            kEmptyRangeMessage))
        return;

    auto plain = std::make_unique<char[]>(kReportCapacity);
    auto forum = std::make_unique<char[]>(kReportCapacity);
    ComposeStudHiReport(*sim, inputs, plain.get(), forum.get());
    FillStudHiFigures(*sim, shell.figures);
    ShowReport(shell, plain.get(), forum.get());
}

} // namespace oddsmill
