// START on the Badugi form: read and check every field in order, run the engine, and turn
// its status into a message or the report.
#include <memory>

#include "app/report.h"
#include "cards/text.h"
#include "games/form_input.h"
#include "games/badugi/badugi.h"
#include "games/badugi/report.h"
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
    if (const char* message = ReadTrials(shell, kTrials, &sim->trials)) {
        ShowError(shell, message);
        return;
    }
    if (const char* message = ReadDraws(shell, kDraws, kBadugiMaxDraws, &sim->draws)) {
        ShowError(shell, message);
        return;
    }
    const int draws = sim->draws;

    // 3. Every box with any text, a blank included, is the next hand.
    int fields[kBadugiMaxHands];
    const int handCount = ListFilledFields(shell, kHand, fields);
    if (handCount < 2) {
        ShowError(shell, kDrawTooFewHandsMessage);
        return;
    }

    // 4. Each hand's cards and, with later draws, its standards.
    for (int j = 0; j < handCount; ++j) {
        const int row = fields[j] - kHand[0]; // the hand boxes are numbered in row order
        BadugiHand& hand = sim->hands[j];
        int count = 0;
        if (const char* message
            = ReadHandField(shell, kHand[row], kHandRules, hand.slots, kBadugiHandSize, &count)) {
            ShowError(shell, message);
            return;
        }
        input.typedCards[j] = count;
        hand.standard2 = kKingStandard;
        hand.standard3 = kKingStandard;
        if (draws >= 2 && !ReadStandard(shell, kDraw2[row], count, hand.standard2)) {
            ShowDrawStandardHelp(shell);
            return;
        }
        if (draws == 3 && !ReadStandard(shell, kDraw3[row], count, hand.standard3)) {
            ShowDrawStandardHelp(shell);
            return;
        }
    }
    sim->handCount = handCount;

    // 5. Dead cards, not checked: what does not read as cards is simply not there.
    sim->deadCount = ReadDeadCards(shell, kDead, sim->dead);

    // 6. The engine, with START disabled while it works.
    Dialog* form = shell.currentForm;
    if (form != nullptr)
        form->Enable(kStart, false);
    RunBadugiEngine(*sim, shell.rng, shell.BeginRun(uint64_t(uint32_t(sim->trials))), shell.trace);
    if (form != nullptr)
        form->Enable(kStart, true);

    if (ShowEngineFailure(
            shell, sim->status, sim->dupRank, sim->dupSuit, kDrawDeckRanOutMessage,
            kCancelledMessage))
        return;
    ShowBadugiReport(shell, *sim, input);
}

} // namespace oddsmill
