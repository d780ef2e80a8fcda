// Reading the draw standard boxes and the help shown when one holds the wrong count.
#include "games/badugi/standards.h"

#include "app/report.h"
#include "cards/text.h"
#include "games/report_parts.h"

namespace oddsmill {

// The first line has to keep its own newline, because the line naming the failing box is put right
// after it.
const char kDrawStandardHelp[]
    = "Error: invalid draw standards\n"
      "When doing multiple draws you must specify the cards that each "
      "hand would be willing to keep between draws.\n\n"
      "Click on the EXAMPLE button to see the correct format for "
      "specifying drawing standards.\n"
      "The highest rank you specify is the worst badugi that this hand "
      "will stand pat on.  The next highest is the worst 3 card hand, "
      "and so on. For example if you have a 2 card hand drawing 2 and "
      "you want to set it to draw 1 when it improves to a 3 card 8 or "
      "better and stand pat on any badugi, you would enter \"K8\".  If "
      "you have a 3 card hand drawing 1 and want to stand pat on any J "
      "badugi or better, just enter \"J\".  You must specify one card "
      "rank for every card that is missing from the starting hand, i.e. "
      "a 2 card hand should specify 2 ranks, a 3 card hand should "
      "specify 1 rank, and a pat hand should leave the box empty.\n\n"
      "There are 2 columns for \"2nd\" and \"3rd\" draw, which allow you "
      "to specify different drawing standards for each draw. If you are "
      "doing 2 draws, you only need to set the 2nd column, and you can "
      "ignore both columns if doing 1 draw. ";

// Does not judge the count itself: the caller passes the result to StandardCountFits. An empty box
// gives 0, which fits only a hand typed with four cards.
int ParseDrawStandard(char16_t* text, DrawStandard& standard)
{
    // Filling with kings first means that entries without a typed rank never reject a card.
    standard = kKingStandard;
    UpperCase(text);

    // Unlike a card list, a character that is no rank does not end the scan.
    uint8_t read[kStandardRanks];
    int count = 0;
    // Stops at four ranks, which also keeps the writes inside read: a fifth rank is ignored rather
    // than reported.
    for (const char16_t* c = text; *c != u'\0' && count < kStandardRanks; ++c) {
        if (!IsAlphaNumeric(*c))
            continue;
        const int rank = RankOfChar(*c);
        if (rank >= 0)
            read[count++] = uint8_t(rank);
    }

    // Highest first by ace-low value, aces last; equal ranks keep their order.
    for (int pass = 0; pass < count; ++pass) {
        // A bubble sort, with as many passes as ranks, which is enough for any order. Since the
        // ace counts as 0 and the 8 as 7, "A8" becomes 8, A.
        for (int i = 0; i + 1 < count; ++i) {
            const bool secondIsAce = read[i + 1] == kRankCount - 1;
            if (!secondIsAce && AceLow(read[i]) < AceLow(read[i + 1])) {
                const uint8_t swap = read[i];
                read[i] = read[i + 1];
                read[i + 1] = swap;
            }
        }
    }
    // Only the typed ranks are copied: "8K" leaves K, 8, K, K, so a four-card hand is limited by
    // the king and the third-lowest kept card by the 8.
    for (int i = 0; i < count; ++i)
        standard.ranks[i] = read[i];
    return count;
}

void ShowDrawStandardHelp(Shell& shell, int row, int draw, int box)
{
    char where[kLineCapacity];
    // The row is 0-based but shown from 1: row 0 with draw 2 gives "hand 1, 2nd draw".
    FormatText(where, sizeof where, "hand %d, %s draw", row + 1, draw == 2 ? "2nd" : "3rd");
    ShowErrorWithLine(shell, kDrawStandardHelp, where, box);
}

} // namespace oddsmill
