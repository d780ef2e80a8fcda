// START of the stud high-low form: read and check the form, prepare the range hand, run
// the engine and hand its results to the report.
#include "app/report.h"
#include "app/shell.h"
#include "games/report_parts.h"
#include "games/stud_hilo/engine.h"
#include "games/stud_hilo/hilo_report.h"
#include "games/stud_hilo/stud_hilo.h"
#include "games/stud_range/low_form.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/range_categories.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    using namespace stud_hilo_ids;

    // The range hand's combinations: known cards and excluded ranks struck out, then the low
    // categories and the high ones in their order. Returns the refusal of a low range box
    // that cannot be read, or of an empty range; none when combinations were chosen.
    FieldError PrepareRange(
        Shell& shell, StudHiLoSim& sim, RangeInputs& inputs, LowRangeInputs& low)
    {
        ComboTable table;
        BuildComboTable(inputs.doorRank, inputs.doorSuit, table);
        ExcludeKnownCards(table, sim);
        if (FieldError error = SelectLowRange(shell, table, low))
            return error;
        ReadHighCategoryInputs(shell, inputs);
        SelectHighCategories(table, inputs);
        CollectRangeCombos(table, sim.range);
        if (sim.range.comboCount == 0)
            return EmptyLowRangeError(shell, sim, inputs, low, &inputs, stud_ids::kRolledUp);
        return {};
    }

    // Reads and checks the form into the record, in the order of the checks; the first that
    // fails, or none. `cardFields` gets the card fields read, for the engine's failures.
    FieldError ReadStudHiLoForm(Shell& shell, StudHiLoSim& sim, RangeInputs& inputs,
        LowRangeInputs& low, int cardFields[kMaxStudCardFields], int* cardFieldCount)
    {
        *cardFieldCount = 0;
        if (FieldError error = ReadTrials(shell, stud_ids::kTrials, &sim.trials))
            return error;
        bool rangeHand = false;
        if (FieldError error = ReadDoorCard(shell, inputs, &rangeHand))
            return error;
        sim.rangeHand = rangeHand ? 1 : 0;
        StudHandList list;
        if (FieldError error = ListStudHands(shell, rangeHand, list))
            return error;
        if (FieldError error = FillStudHands(shell, list, rangeHand ? &inputs : nullptr, sim))
            return error;
        *cardFieldCount = StudCardFields(rangeHand, list, cardFields);
        if (rangeHand)
            return PrepareRange(shell, sim, inputs, low);
        return {};
    }

} // namespace

void RunStudHiLo(Shell& shell)
{
    StudHiLoSim sim;
    RangeInputs inputs;
    LowRangeInputs low;
    int cardFields[kMaxStudCardFields];
    int cardFieldCount = 0;
    if (FieldError error = ReadStudHiLoForm(shell, sim, inputs, low, cardFields, &cardFieldCount)) {
        ShowError(shell, error);
        return;
    }

    uint64_t perCombo = 0;
    const uint64_t runTrials
        = StudTrialsToRun(sim.rangeHand != 0, sim.trials, sim.range.comboCount, &perCombo);
    shell.currentForm->Enable(kStart, false);
    const int combos = sim.rangeHand ? sim.range.comboCount : 0;
    const RunRounds rounds
        = RunEngineRounds(shell, sim, runTrials, combos, RunStudHiLoEngine, FillStudHiLoFigures);
    shell.currentForm->Enable(kStart, true);

    // An empty range never reaches the engine.
    if (!ShowEngineFailure(shell, sim.status, sim.dupRank, sim.dupSuit, kDeckRanOutMessage,
            kEmptyRangeMessage, std::span<const int>(cardFields, size_t(cardFieldCount))))
        ReportStudHiLo(shell, sim, inputs, low, rounds);
}

} // namespace oddsmill
