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
        if (const char* message = ReadStudTrials(shell, &sim.trials))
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

    sim->status = kStudOk;
    shell.currentForm->Enable(stud_hi_ids::kStart, false);
    SimulateStudHi(*sim, shell);
    shell.currentForm->Enable(stud_hi_ids::kStart, true);

    static_assert(kStudDuplicate == 1 && kStudDeckRanOut == 2);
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
