// Triple draw drawing standards: reading the pat, keep and straights boxes, the help
// message that refuses bad ones, and the discard rule the engine applies in every draw.
#include "app/report.h"
#include "games/report_parts.h"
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

void ShowTripleDrawHelp(Shell& shell, int box)
{
    using namespace triple_draw_ids;
    static constexpr const char* kBoxWords[3] = { "pat", "keep", "straights" };
    const int place = box - kFirstStandardBox;
    const int row = place / kStandardBoxesPerRow;
    const int draw = place % kStandardBoxesPerRow / 3;
    char where[kLineCapacity];
    FormatText(where, sizeof where, "hand %d, %s draw: %s", row + 1, draw == 0 ? "2nd" : "3rd",
        kBoxWords[place % 3]);
    ShowErrorWithLine(shell, kTripleDrawHelp, where, box);
}

namespace {

    constexpr int kLowestPat2nd = 5; // a 2nd-draw pat rank below seven is refused

    // One later draw's boxes. The typed cards bound the pat rank: a hand cannot keep what it
    // was dealt and still stand pat below it. `minPat` is the lowest accepted pat rank.
    // Returns 0, or the box that fails.
    int ReadOneDraw(Shell& shell, int row, int draw, int minPat, RankMask typedRanks,
        int highestTyped, TripleDrawStandard& standard, RankMask& typedKeep,
        RankMask& typedStraights)
    {
        using triple_draw_ids::StandardBox;
        const int patBox = StandardBox(row, draw, 0);
        const int pat = ParseRank(shell.ReadField(patBox));
        if (pat < 0 || pat < minPat)
            return patBox;

        typedKeep = ParseRankSet(shell.ReadField(StandardBox(row, draw, 1)));
        // A card typed above the pat rank makes the pat box the one to mend.
        if (highestTyped > pat)
            return patBox;

        typedStraights = ParseRankSet(shell.ReadField(StandardBox(row, draw, 2)));
        if ((typedStraights & kLowStraightRanks) != 0)
            return StandardBox(row, draw, 2);

        standard.alwaysPat = 0;
        standard.patRank = uint8_t(pat);
        standard.keep = RankMask(typedKeep | kWheelKeep | typedRanks);
        standard.straights = typedStraights;
        return 0;
    }

} // namespace

bool ReadTripleDrawStandards(Shell& shell, int row, const CardSlot* typed, int typedCount,
    int draws, TripleDrawStandard standards[kTripleDrawLaterDraws], TypedDrawSets& typedSets,
    int* failedBox)
{
    RankMask typedRanks = 0;
    int highestTyped = -1;
    for (int i = 0; i < typedCount; ++i) {
        typedRanks = RankMask(typedRanks | (1u << typed[i].rank));
        if (typed[i].rank > highestTyped)
            highestTyped = typed[i].rank;
    }
    typedSets = {};

    int failed = ReadOneDraw(shell, row, 0, kLowestPat2nd, typedRanks, highestTyped, standards[0],
        typedSets.keep[0], typedSets.straights[0]);
    // Any rank is accepted in the 3rd draw: a pat rank below seven simply means "always draw".
    if (failed == 0 && draws == 3)
        failed = ReadOneDraw(shell, row, 1, 0, typedRanks, highestTyped, standards[1],
            typedSets.keep[1], typedSets.straights[1]);
    if (failed != 0) {
        if (failedBox != nullptr)
            *failedBox = failed;
        return false;
    }
    if (draws != 3)
        standards[1] = { 0, 0, 0, 0 };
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
