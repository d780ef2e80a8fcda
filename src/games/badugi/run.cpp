// START on the Badugi form: read and check every field in order, run the engine, and turn
// its status into a message or the report.
#include <algorithm>
#include <memory>

#include "app/report.h"
#include "cards/text.h"
#include "games/badugi/badugi.h"
#include "games/badugi/report.h"
#include "games/form_input.h"
#include "games/report_parts.h"

namespace oddsmill {

namespace {

    constexpr char kTooManyCards[] = "Error: hand containing more than 4 cards";
    constexpr HandFieldRules kHandRules = { kBadugiHandSize, kTooManyCards, true };

    // Reads one standard box into `standard`; false when the count rule fails.
    bool ReadStandard(Shell& shell, int id, int typedCards, DrawStandard& standard)
    {
        const int ranks = ParseDrawStandard(shell.ReadField(id), standard);
        return StandardCountFits(ranks, typedCards);
    }

} // namespace

void RunBadugi(Shell& shell)
{
    using namespace badugi_ids;
    auto sim = std::make_unique<BadugiSim>();
    sim->handCount = 0;
    sim->deadCount = 0;
    BadugiReportInput input {};

    // 1. Trials. 2. Draws.
    if (FieldError error = ReadTrials(shell, kTrials, &sim->trials)) {
        ShowError(shell, error);
        return;
    }
    if (FieldError error = ReadDraws(shell, kDraws, kBadugiMaxDraws, &sim->draws)) {
        ShowError(shell, error);
        return;
    }
    const int draws = sim->draws;

    // 3. Every box with any text, a blank included, is the next hand.
    int fields[kBadugiMaxHands];
    const int handCount = ListFilledFields(shell, kHand, fields);
    if (handCount < 2) {
        ShowError(shell, TooFewHands(shell, kHand, kDrawTooFewHandsMessage));
        return;
    }

    // 4. Each hand's cards and, with later draws, its standards.
    for (int j = 0; j < handCount; ++j) {
        const int row = fields[j] - kHand[0]; // the hand boxes are numbered in row order
        BadugiHand& hand = sim->hands[j];
        int count = 0;
        if (FieldError error
            = ReadHandField(shell, kHand[row], kHandRules, hand.slots, kBadugiHandSize, &count)) {
            ShowError(shell, error);
            return;
        }
        input.typedCards[j] = count;
        hand.standard2 = kKingStandard;
        hand.standard3 = kKingStandard;
        if (draws >= 2 && !ReadStandard(shell, kDraw2[row], count, hand.standard2)) {
            ShowDrawStandardHelp(shell, row, 2, kDraw2[row]);
            return;
        }
        if (draws == 3 && !ReadStandard(shell, kDraw3[row], count, hand.standard3)) {
            ShowDrawStandardHelp(shell, row, 3, kDraw3[row]);
            return;
        }
    }
    sim->handCount = handCount;

    // 5. Dead cards.
    if (FieldError error = ReadDeadCards(shell, kDead, sim->dead, &sim->deadCount)) {
        ShowError(shell, error);
        return;
    }

    // 6. The engine, with START disabled while it works.
    Dialog* form = shell.currentForm;
    if (form != nullptr)
        form->Enable(kStart, false);
    const RunRounds rounds = RunEngineRounds(
        shell, *sim, uint64_t(uint32_t(sim->trials)), 0, RunBadugiEngine, FillBadugiFigures);
    if (form != nullptr)
        form->Enable(kStart, true);

    int cardFields[kBadugiMaxHands + 1];
    std::copy(fields, fields + handCount, cardFields);
    cardFields[handCount] = kDead;
    if (ShowEngineFailure(shell, sim->status, sim->dupRank, sim->dupSuit, kDrawDeckRanOutMessage,
            kCancelledMessage, std::span<const int>(cardFields, size_t(handCount + 1))))
        return;
    ShowBadugiReport(shell, *sim, input, rounds);
}

} // namespace oddsmill
