// Triple draw drawing standards: reading the pat, keep and straights boxes, the help
// message that refuses bad ones, and the discard rule the engine applies in every draw.
#include "app/report.h"
#include "games/triple_draw/discard_rule.h"
#include "games/triple_draw/triple_draw.h"

namespace oddsmill {

const char kTripleDrawHelp[]
    = "Error: invalid draw standards\n"
      "When doing multiple draws you must specify the cards that each hand would be willing "
      "to keep between draws.\n"
      "\n"
      "Click on the EXAMPLE button to see the correct format for specifying which cards to "
      "keep.\n"
      "In the PAT box, specify the rank of the highest card to stand pat with.  In the KEEP "
      "box, specify all non-wheel cards to keep between draws.\n"
      "In the STRAIGHTS TO DISCARD HI box, list all straights that you prefer to break by "
      "discarding the highest card - by default the 2nd highest card is used to break "
      "straights. Note this only needs to be done for 8-high straights and higher, 6 and 7 "
      "high straights will automatically discard the 6.\n"
      "\n"
      "For hands where all 5 cards were specified, leave all boxes empty, it will stand pat "
      "on all draws.\n"
      "For a hand that is drawing at least 1, you need to specify at least the pat rank, the "
      "other boxes can be left blank if you want.\n"
      "For a hand drawing 2 or more, if it doesn't improve to a pat hand, the only cards it "
      "will keep going to the next draw are:\n"
      "Cards that you started with, wheel cards (75432), and card ranks listed in the KEEP "
      "box.\n"
      "\n"
      "Read the README.TXT file for more detailed instructions.";

void ShowTripleDrawHelp(Shell& shell) { ShowReport(shell, kTripleDrawHelp, nullptr); }

namespace {

    constexpr int kLowestPat2nd = 5; // a 2nd-draw pat rank below seven is refused

    // One later draw's boxes. The typed cards bound the pat rank: a hand cannot keep what it
    // was dealt and still stand pat below it. `minPat` is the lowest accepted pat rank.
    bool ReadOneDraw(Shell& shell, int row, int draw, int minPat, RankMask typedRanks,
        int highestTyped, TripleDrawStandard& standard, RankMask& typedKeep,
        RankMask& typedStraights)
    {
        using triple_draw_ids::StandardBox;
        const int pat = ParseRank(shell.ReadField(StandardBox(row, draw, 0)));
        if (pat < 0 || pat < minPat)
            return false;

        typedKeep = ParseRankSet(shell.ReadField(StandardBox(row, draw, 1)));
        if (highestTyped > pat)
            return false;

        typedStraights = ParseRankSet(shell.ReadField(StandardBox(row, draw, 2)));
        if ((typedStraights & kLowStraightRanks) != 0)
            return false;

        standard.alwaysPat = 0;
        standard.patRank = uint8_t(pat);
        standard.keep = RankMask(typedKeep | kWheelKeep | typedRanks);
        standard.straights = typedStraights;
        return true;
    }

} // namespace

bool ReadTripleDrawStandards(Shell& shell, int row, const CardSlot* typed, int typedCount,
    int draws, TripleDrawStandard standards[kTripleDrawLaterDraws], TypedDrawSets& typedSets)
{
    RankMask typedRanks = 0;
    int highestTyped = -1;
    for (int i = 0; i < typedCount; ++i) {
        typedRanks = RankMask(typedRanks | (1u << typed[i].rank));
        if (typed[i].rank > highestTyped)
            highestTyped = typed[i].rank;
    }
    typedSets = {};

    if (!ReadOneDraw(shell, row, 0, kLowestPat2nd, typedRanks, highestTyped, standards[0],
            typedSets.keep[0], typedSets.straights[0]))
        return false;
    if (draws == 3) {
        // Any rank is accepted here: a pat rank below seven simply means "always draw".
        if (!ReadOneDraw(shell, row, 1, 0, typedRanks, highestTyped, standards[1],
                typedSets.keep[1], typedSets.straights[1]))
            return false;
    } else {
        standards[1] = { 0, 0, 0, 0 };
    }
    return true;
}

uint8_t ChooseDiscards(
    const Card* const cards[kTripleDrawHandSize], const TripleDrawStandard& standard)
{
    uint8_t ranks[kTripleDrawHandSize];
    for (int i = 0; i < kTripleDrawHandSize; ++i)
        ranks[i] = cards[i]->rank;
    return ChooseDiscardsByRank(ranks, standard);
}

} // namespace oddsmill
