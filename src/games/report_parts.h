// Pieces of the report that the four games write alike.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "app/figures.h"
#include "cards/card.h"
#include "sim/outcomes.h"
#include "sim/status.h"

namespace oddsmill {

class Shell;

// The message of a run stopped by Cancel or Ctrl+C.
constexpr char kCancelledMessage[] = "Error: run cancelled";

// What a failed check of the form gives its run: the message to show and the control it is
// about, so that every front end can point at that control. A passed check is the empty
// value (false).
struct FieldError {
    const char* message = nullptr; // null when the check passed
    int field = 0; // control id; 0 when the message is about no control

    explicit operator bool() const { return message != nullptr; }
};

// Shows an error or help message as the plain text alone, so both copy buttons give it,
// and notes the control it is about (field 0: none).
void ShowError(Shell& shell, const char* message, int field = 0);
inline void ShowError(Shell& shell, const FieldError& error)
{
    ShowError(shell, error.message, error.field);
}

// Shows `message` with `line` inserted as its second line (after its first line break, or at
// its end), about control `field`: a help text that says where it applies.
void ShowErrorWithLine(Shell& shell, const char* message, const char* line, int field);

// "Error: duplicate card: Ah" for the card (rank, suit), about control `field`.
FieldError DuplicateCardError(Shell& shell, int rank, int suit, int field);

// Turns an engine status into its message: DuplicateCard "Error: duplicate card: Ah" for
// the card (dupRank, dupSuit), DeckRanOut `deckRanOutMessage` (each family of games words it
// its own way), Cancelled kCancelledMessage, and any other failure `otherMessage`. Returns
// false, and shows nothing, for Ok. `cardFields` are the card fields the run read, in the
// order it read them, the dead cards last: a duplicate card names the field where the card
// comes a second time, a Deck that ran out names the dead cards.
bool ShowEngineFailure(Shell& shell, EngineStatus status, int dupRank, int dupSuit,
    const char* deckRanOutMessage, const char* otherMessage, std::span<const int> cardFields = {});

// The report's first line: "<game> sim, N trials" of a Monte Carlo run, or with exactDeals
// above 0 "<game>, exact: 116,796,420 deals".
void AppendRunHeading(const char* game, int64_t trials, uint64_t exactDeals, char* plain);

// The first line of a draw game's report: "<game> sim, N trials, D draws:" of a Monte Carlo
// run, or with exactDeals above 0 "<game>, exact: 39,732 deals, 1 draw:".
void AppendDrawRunHeading(
    const char* game, int64_t trials, uint64_t exactDeals, int draws, char* plain);

// The trials a report counts per combination from: the form's, or the deals of exact mode.
inline int64_t ReportedTrials(int64_t trials, uint64_t exactDeals)
{
    return exactDeals > 0 ? int64_t(exactDeals) : trials;
}

// Ends the "Dead cards: " line both texts end with: each dead card's short text and a blank
// into plain, its forum text and a blank into forum; then "\n\n" (or "none\n\n" without dead
// cards) into plain only. Returns the offset in plain from which both versions read the
// same; the caller copies that passage into forum once it has written all of it.
size_t AppendDeadCards(const CardSlot* dead, int deadCount, char* plain, char* forum);

// A seven-card stud hand's line of the single-pot layout (stud high, razz) into both versions:
// "Hand h: <seven slots>: EV e% - WIN/LOSE/TIE %: w/l/t", the forum one with its EV in bold.
void AppendStudHandLine(
    int hand, const CardSlot* slots, const OutcomePercentages& pct, char* plain, char* forum);

// The slots' short texts separated by blanks ("xx xx 7c 7s Tc -- --"), for the run figures.
std::string SlotTexts(const CardSlot* slots, int count);

// A dealer's rule for a table that runs short of cards, as a report names it: the words of
// its line and its key in the run figures.
struct DealRule {
    const char* line;
    const char* key;
};
constexpr DealRule kShuffledDiscardsRule = { "Discards were shuffled back", "discards_shuffled" };
constexpr DealRule kCommunityCardRule = { "A community card was dealt", "community_card" };

// The line after the hands' lines of a run in which `rule` was needed in `count` of its
// `trials` trials: "<words> in 12.3% of trials\n" into both versions. Nothing when count is
// 0, so the report of a run that never needed it reads as before.
void AppendDealRuleLine(
    const DealRule& rule, uint64_t count, uint64_t trials, char* plain, char* forum);

// The same share, in percent of `trials`, among the run figures under the rule's key; nothing
// when count is 0.
void AddDealRuleFigure(RunFigures& figures, const DealRule& rule, uint64_t count, uint64_t trials);

// Starts the figures of a successful run: valid, the game's name and trial counts, no hands.
void BeginRunFigures(RunFigures& figures, const char* game, uint64_t trials, uint64_t trialsRun);

// Appends the next hand's figures: its slots' texts, its four percentages and their
// standard errors. The game adds its own figures (and theirs) to the result.
HandFigures& AddHandFigures(RunFigures& figures, const CardSlot* slots, int slotCount,
    const OutcomePercentages& pct, const OutcomeErrors& errors);

// Appends one of the game's own figures with its standard error.
void AddExtraFigure(HandFigures& hand, const char* name, double value, double error);

} // namespace oddsmill
