// START of the stud high-low form: read and check the form, prepare the range hand, run
// the engine and hand its results to the report.
#include "app/report.h"
#include "app/shell.h"
#include "games/stud_hilo/engine.h"
#include "games/stud_hilo/hilo_report.h"
#include "games/stud_hilo/stud_hilo.h"
#include "games/stud_range/low_form.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/range_categories.h"
#include "games/stud_range/stud_input.h"
#include "games/report_parts.h"

namespace oddsmill {

namespace {

    using namespace stud_hilo_ids;

    // The range hand's combinations: known cards and excluded ranks struck out, then the low
    // categories and the high ones in their order. Returns the message of a low range box that
    // cannot be read, or of an empty range; null when combinations were chosen.
    const char* PrepareRange(
        Shell& shell, StudHiLoSim& sim, RangeInputs& inputs, LowRangeInputs& low)
    {
        ComboTable table;
        BuildComboTable(inputs.doorRank, inputs.doorSuit, table);
        ExcludeKnownCards(table, sim);
        if (const char* message = SelectLowRange(shell, table, low))
            return message;
        ReadHighCategoryInputs(shell, inputs);
        SelectHighCategories(table, inputs);
        CollectRangeCombos(table, sim.range);
        return CheckRangeNotEmpty(sim.range);
    }

    // Reads and checks the form into the record, in the order of the checks; the message of
    // the first that fails, or null.
    const char* ReadStudHiLoForm(
        Shell& shell, StudHiLoSim& sim, RangeInputs& inputs, LowRangeInputs& low)
    {
        const char* message = ReadTrials(shell, stud_ids::kTrials, &sim.trials);
        if (message != nullptr)
            return message;
        bool rangeHand = false;
        if ((message = ReadDoorCard(shell, inputs, &rangeHand)) != nullptr)
            return message;
        sim.rangeHand = rangeHand ? 1 : 0;
        StudHandList list;
        if ((message = ListStudHands(shell, rangeHand, list)) != nullptr)
            return message;
        if ((message = FillStudHands(shell, list, rangeHand ? &inputs : nullptr, sim)) != nullptr)
            return message;
        if (rangeHand)
            return PrepareRange(shell, sim, inputs, low);
        return nullptr;
    }

} // namespace

void RunStudHiLo(Shell& shell)
{
    StudHiLoSim sim;
    RangeInputs inputs;
    LowRangeInputs low;
    const char* message = ReadStudHiLoForm(shell, sim, inputs, low);
    if (message != nullptr) {
        ShowError(shell, message);
        return;
    }

    uint64_t perCombo = 0;
    const uint64_t runTrials
        = StudTrialsToRun(sim.rangeHand != 0, sim.trials, sim.range.comboCount, &perCombo);
    shell.currentForm->Enable(kStart, false);
    RunStudHiLoEngine(sim, shell.rng, shell.BeginRun(runTrials), shell.trace);
    shell.currentForm->Enable(kStart, true);

    // An empty range never reaches the engine.
    if (!ShowEngineFailure(shell, sim.status, sim.dupRank, sim.dupSuit, kDeckRanOutMessage,
            kEmptyRangeMessage))
        ReportStudHiLo(shell, sim, inputs, low);
}

} // namespace oddsmill
