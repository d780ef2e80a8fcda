// START on the Badugi form: read and check every field in order, run the engine, and turn
// its status into a message or the report.
#include <memory>

#include "app/report.h"
#include "cards/text.h"
#include "games/badugi/badugi.h"
#include "games/badugi/report.h"
#include "games/report_parts.h"

namespace oddsmill {

namespace {

    constexpr char kTrialsMessage[] = "Error: Number of trials must be between 5000 and 2 billion";
    constexpr char kDrawsMessage[] = "Error: Number of draws must be between 1 and 3";
    constexpr char kTooFewHands[] = "Error: need to specify at least 2 hands";
    constexpr char kUnreadableHand[] = "Error: unreadable hand";
    constexpr char kTooManyCards[] = "Error: hand containing more than 4 cards";
    constexpr char kDeckOutMessage[] = "Error: deck ran out of cards, probably too many dead "
                                       "cards? Shuffling discards is not yet supported.";


    // A hand box that holds exactly "0": a hand given with no known card.
    bool IsZeroHand(const char16_t* text) { return text[0] == u'0' && text[1] == u'\0'; }

    // Reads one standard box into `standard`; false when the count rule fails.
    bool ReadStandard(Shell& shell, int id, int typedCards, DrawStandard& standard)
    {
        const int ranks = ParseDrawStandard(shell.ReadField(id), standard);
        return StandardCountFits(ranks, typedCards);
    }

    void FillSlots(BadugiHand& hand, const CardList& list)
    {
        for (int k = 0; k < kBadugiHandSize; ++k) {
            CardSlot& slot = hand.slots[k];
            slot = CardSlot {};
            if (k < list.count) {
                slot.rank = uint8_t(list.ranks[k]);
                slot.suit = uint8_t(list.suits[k]);
                slot.known = 1;
            }
        }
    }

} // namespace

void RunBadugi(Shell& shell)
{
    using namespace badugi_ids;
    auto sim = std::make_unique<BadugiSim>();
    sim->status = kBadugiOk;
    sim->handCount = 0;
    sim->deadCount = 0;
    sim->draws = 1;
    BadugiReportInput input {};

    // 1. Trials.
    bool ok = false;
    const uint32_t trials = shell.ReadUnsigned(kTrials, &ok);
    if (!ok || trials < kBadugiMinTrials || trials > kBadugiMaxTrials) {
        ShowError(shell, kTrialsMessage);
        return;
    }
    sim->trials = int32_t(trials);

    // 2. Draws.
    const uint32_t draws = shell.ReadUnsigned(kDraws, &ok);
    if (!ok || draws < 1 || draws > uint32_t(kBadugiMaxDraws)) {
        ShowError(shell, kDrawsMessage);
        return;
    }
    sim->draws = int32_t(draws);

    // 3. Every box with any text, a blank included, is the next hand.
    int rows[kBadugiMaxHands];
    int handCount = 0;
    for (int row = 0; row < kBadugiMaxHands; ++row) {
        if (shell.ReadField(kHand[row])[0] != u'\0')
            rows[handCount++] = row;
    }
    if (handCount < 2) {
        ShowError(shell, kTooFewHands);
        return;
    }

    // 4. Each hand's cards and, with later draws, its standards.
    for (int j = 0; j < handCount; ++j) {
        const int row = rows[j];
        char16_t* text = shell.ReadField(kHand[row]);
        ParseCardList(text, shell.cardList);
        const int count = shell.cardList.count;
        if (count == 0 && !IsZeroHand(text)) {
            ShowError(shell, kUnreadableHand);
            return;
        }
        if (count > kBadugiHandSize) {
            ShowError(shell, kTooManyCards);
            return;
        }
        BadugiHand& hand = sim->hands[j];
        FillSlots(hand, shell.cardList);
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
    ParseCardList(shell.ReadField(kDead), shell.cardList);
    for (int i = 0; i < shell.cardList.count && i < kBadugiMaxDead; ++i) {
        CardSlot& slot = sim->dead[sim->deadCount++];
        slot = CardSlot {};
        slot.rank = uint8_t(shell.cardList.ranks[i]);
        slot.suit = uint8_t(shell.cardList.suits[i]);
        slot.known = 1;
    }

    // 6. The engine, with START disabled while it works.
    Dialog* form = shell.currentForm;
    if (form != nullptr)
        form->Enable(kStart, false);
    SimulateBadugi(*sim, shell);
    if (form != nullptr)
        form->Enable(kStart, true);

    static_assert(kBadugiDuplicate == 1 && kBadugiDeckOut == 2);
    if (ShowEngineFailure(
            shell, sim->status, sim->dupRank, sim->dupSuit, kDeckOutMessage, kCancelledMessage))
        return;
    ShowBadugiReport(shell, *sim, input);
}

} // namespace oddsmill
