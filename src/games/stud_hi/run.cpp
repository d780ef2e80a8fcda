// START of the stud high form: every check in the form's order, the range hand, the
// engine, the report.
#include <memory>

#include "app/report.h"
#include "games/engine_rounds.h"
#include "games/report_parts.h"
#include "games/stud_hi/stud_hi.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    // Why the range hand's categories chose nothing.
    FieldError EmptyHighRange(Shell& shell, const RangeInputs& inputs)
    {
        // range.boxes points into this array, so the record must not outlive the call.
        int boxes[kMaxRangeBoxes];
        EmptyRange range;
        range.anyCategory = AnyHighCategory(inputs);
        range.boxes = boxes;
        range.boxCount = TickedHighCategoryBoxes(inputs, boxes, 0);
        // The lambda runs the category selection alone. The ExcludeKnownCards step, which
        // ReadStudHiForm takes before selecting, is not part of it.
        range.choosesByDoorAlone = CombosChosen(inputs, [&](ComboTable& table) {
            SelectHighCategories(table, inputs);
        }) != 0;
        return EmptyRangeError(shell, range, stud_ids::kRolledUp);
    }

    // Reads the form into the record; the first failed check, or none. `cardFields` gets
    // the card fields read, for the engine's failures.
    FieldError ReadStudHiForm(Shell& shell, StudHiSim& sim, RangeInputs& inputs,
        int cardFields[kMaxStudCardFields], int* cardFieldCount)
    {
        *cardFieldCount = 0;
        // A FieldError tests true when a check failed, and the empty one returned at the end means
        // that all passed. The first failure ends the reading, so later fields are not looked at.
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
        // Without a range hand the category boxes and range fields are not read at all, so nothing
        // typed there can stop the run.
        if (!rangeHand)
            return {};

        ComboTable table;
        BuildComboTable(inputs.doorRank, inputs.doorSuit, table);
        // This needs the hands and dead cards already in sim, hence its place after FillStudHands,
        // and it must come before the combinations are collected.
        ExcludeKnownCards(table, sim);
        ReadHighCategoryInputs(shell, inputs);
        SelectHighCategories(table, inputs);
        CollectRangeCombos(table, sim.range);
        // An empty range is reported here, before the number of trials is worked out from
        // comboCount and before the engine starts.
        if (sim.range.comboCount == 0)
            return EmptyHighRange(shell, inputs);
        return {};
    }

} // namespace

void RunStudHi(Shell& shell)
{
    // Large records of one command: kept off the stack of front-end threads.
    auto sim = std::make_unique<StudHiSim>();
    RangeInputs inputs;
    int cardFields[kMaxStudCardFields];
    int cardFieldCount = 0;
    // START is disabled only further down, so a failed check leaves the form ready for another
    // try.
    if (FieldError error = ReadStudHiForm(shell, *sim, inputs, cardFields, &cardFieldCount)) {
        ShowError(shell, error);
        return;
    }

    uint64_t perCombo = 0;
    // With a range hand each combination gets equally many trials, so the total can differ from
    // the number typed: 100000 trials cannot be split evenly over 7 combinations.
    const uint64_t runTrials
        = StudTrialsToRun(sim->rangeHand != 0, sim->trials, sim->range.comboCount, &perCombo);
    shell.currentForm->Enable(stud_hi_ids::kStart, false);
    const int combos = sim->rangeHand ? sim->range.comboCount : 0;
    const RunRounds rounds
        = RunEngineRounds(shell, *sim, runTrials, combos, RunStudHiEngine, FillStudHiFigures);
    // Enabled again before the status is looked at, so that START works after a failed or
    // cancelled run as well as after a good one.
    shell.currentForm->Enable(stud_hi_ids::kStart, true);

    // Only the first cardFieldCount entries of cardFields were written, so the span stops there.
    // On a failure no report is composed.
    if (ShowEngineFailure(shell, sim->status, sim->dupRank, sim->dupSuit, kDeckRanOutMessage,
            kEmptyRangeMessage, std::span<const int>(cardFields, size_t(cardFieldCount))))
        return;

    auto plain = std::make_unique<char[]>(kReportCapacity);
    auto forum = std::make_unique<char[]>(kReportCapacity);
    ComposeStudHiReport(*sim, inputs, plain.get(), forum.get());
    FillStudHiFigures(*sim, shell.figures);
    ShowRunReport(shell, rounds, plain.get(), forum.get());
}

} // namespace oddsmill
