// START of the razz form: every check in the form's order, the range hand, the engine, the
// report.
#include <memory>

#include "app/report.h"
#include "games/razz/razz.h"
#include "games/report_parts.h"
#include "games/stud_range/low_form.h"
#include "games/stud_range/range_categories.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    // Reads the form into the record; the message of the first failed check, or null. A razz
    // range is chosen by its low categories alone: the high ones have no boxes on this form.
    const char* ReadRazzForm(Shell& shell, RazzSim& sim, LowRangeInputs& low)
    {
        if (const char* message = ReadTrials(shell, stud_ids::kTrials, &sim.trials))
            return message;
        RangeInputs door;
        bool rangeHand = false;
        if (const char* message = ReadDoorCard(shell, door, &rangeHand))
            return message;
        sim.rangeHand = rangeHand ? 1 : 0;
        StudHandList list;
        if (const char* message = ListStudHands(shell, rangeHand, list))
            return message;
        if (const char* message = FillStudHands(shell, list, rangeHand ? &door : nullptr, sim))
            return message;
        if (!rangeHand)
            return nullptr;

        ComboTable table;
        BuildComboTable(door.doorRank, door.doorSuit, table);
        ExcludeKnownCards(table, sim);
        if (const char* message = SelectLowRange(shell, table, low))
            return message;
        CollectRangeCombos(table, sim.range);
        return CheckRangeNotEmpty(sim.range);
    }

} // namespace

void RunRazz(Shell& shell)
{
    // Large records of one command: kept off the stack of front-end threads.
    auto sim = std::make_unique<RazzSim>();
    LowRangeInputs low;
    if (const char* message = ReadRazzForm(shell, *sim, low)) {
        ShowError(shell, message);
        return;
    }

    uint64_t perCombo = 0;
    const uint64_t runTrials
        = StudTrialsToRun(sim->rangeHand != 0, sim->trials, sim->range.comboCount, &perCombo);
    shell.currentForm->Enable(razz_ids::kStart, false);
    RunRazzEngine(*sim, shell.rng, shell.BeginRun(runTrials), shell.trace);
    shell.currentForm->Enable(razz_ids::kStart, true);

    // An empty range never reaches the engine.
    if (ShowEngineFailure(
            shell, sim->status, sim->dupRank, sim->dupSuit, kDeckRanOutMessage, kEmptyRangeMessage))
        return;

    auto plain = std::make_unique<char[]>(kReportCapacity);
    auto forum = std::make_unique<char[]>(kReportCapacity);
    ComposeRazzReport(*sim, low, plain.get(), forum.get());
    FillRazzFigures(*sim, shell.figures);
    ShowReport(shell, plain.get(), forum.get());
}

} // namespace oddsmill
