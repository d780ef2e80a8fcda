// START of the razz form: every check in the form's order, the range hand, the engine, the
// report.
#include <memory>

#include "app/report.h"
#include "games/engine_rounds.h"
#include "games/razz/razz.h"
#include "games/report_parts.h"
#include "games/stud_range/low_form.h"
#include "games/stud_range/range_categories.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    // Reads the form into the record; the first failed check, or none. A razz range is
    // chosen by its low categories alone: the high ones have no boxes on this form.
    // `cardFields` gets the card fields read, for the engine's failures.
    FieldError ReadRazzForm(Shell& shell, RazzSim& sim, LowRangeInputs& low,
        int cardFields[kMaxStudCardFields], int* cardFieldCount)
    {
        *cardFieldCount = 0;
        if (FieldError error = ReadTrials(shell, stud_ids::kTrials, &sim.trials))
            return error;
        RangeInputs door;
        bool rangeHand = false;
        if (FieldError error = ReadDoorCard(shell, door, &rangeHand))
            return error;
        sim.rangeHand = rangeHand ? 1 : 0;
        StudHandList list;
        if (FieldError error = ListStudHands(shell, rangeHand, list))
            return error;
        if (FieldError error = FillStudHands(shell, list, rangeHand ? &door : nullptr, sim))
            return error;
        *cardFieldCount = StudCardFields(rangeHand, list, cardFields);
        if (!rangeHand)
            return {};

        ComboTable table;
        BuildComboTable(door.doorRank, door.doorSuit, table);
        ExcludeKnownCards(table, sim);
        if (FieldError error = SelectLowRange(shell, table, low))
            return error;
        CollectRangeCombos(table, sim.range);
        if (sim.range.comboCount == 0)
            return EmptyLowRangeError(shell, sim, door, low, nullptr, low_ids::kLowRainbow);
        return {};
    }

} // namespace

void RunRazz(Shell& shell)
{
    // Large records of one command: kept off the stack of front-end threads.
    auto sim = std::make_unique<RazzSim>();
    LowRangeInputs low;
    int cardFields[kMaxStudCardFields];
    int cardFieldCount = 0;
    if (FieldError error = ReadRazzForm(shell, *sim, low, cardFields, &cardFieldCount)) {
        ShowError(shell, error);
        return;
    }

    uint64_t perCombo = 0;
    const uint64_t runTrials
        = StudTrialsToRun(sim->rangeHand != 0, sim->trials, sim->range.comboCount, &perCombo);
    shell.currentForm->Enable(razz_ids::kStart, false);
    const RunRounds rounds = RunEngineRounds(shell, *sim, runTrials,
        sim->rangeHand ? sim->range.comboCount : 0, RunRazzEngine, FillRazzFigures);
    shell.currentForm->Enable(razz_ids::kStart, true);

    // An empty range never reaches the engine.
    if (ShowEngineFailure(shell, sim->status, sim->dupRank, sim->dupSuit, kDeckRanOutMessage,
            kEmptyRangeMessage, std::span<const int>(cardFields, size_t(cardFieldCount))))
        return;

    auto plain = std::make_unique<char[]>(kReportCapacity);
    auto forum = std::make_unique<char[]>(kReportCapacity);
    ComposeRazzReport(*sim, low, plain.get(), forum.get());
    FillRazzFigures(*sim, shell.figures);
    ShowRunReport(shell, rounds, plain.get(), forum.get());
}

} // namespace oddsmill
