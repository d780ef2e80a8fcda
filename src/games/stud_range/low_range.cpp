/*
 * Picks the low-hand combinations of a stud high-low range out of a shared combination table and
 * writes the text that describes them. ParseLowRange turns typed text into a four-byte mask, and
 * SelectThreeCardLows looks up each combination's highest and lowest card in the mask of its flush
 * type. The two-card low selectors share one walk and differ in the three-flush side they take and
 * the category they count into. The selectors mark entries in the table as they go, so
 * ExcludeRanks has to run before them, and an entry stays with the selector that took it first.
 */
#include "games/stud_range/low_range.h"

#include "app/report.h"
#include "games/stud_range/range_categories.h"

namespace oddsmill {

namespace {

    constexpr int kAceRank = 12;
    constexpr int kLowRangeBytes = 4;
    constexpr uint32_t kAllLowsBit = 0x80; // bit 7 of a byte: every low of its highest card
    // Indexed by low value, so the bit number of a lowest card is also the place of its character:
    // bit 2 prints as 3.
    constexpr char kLowValueChars[] = "A2345678";

    bool IsLowRank(int rank) { return rank <= 6 || rank == kAceRank; }
    // Moves the ace from the top of the rank order to the bottom: rank index 12 becomes 0, the
    // deuce's 0 becomes 1 and the eight's 6 becomes 7. Ranks above the eight also get a value, so
    // IsLowRank has to be tested first.
    int LowValue(int rank) { return rank == kAceRank ? 0 : rank + 1; }

    // Low value of a card character of the low syntax ("A", "2".."9"), or -1 for anything else.
    int LowValueOfChar(char16_t c)
    {
        if (c == u'A')
            return 0;
        // The nine passes here as 8 although it is no low card; ParseLowRange refuses it through
        // its range checks, since a highest card ends at 7 and a lowest card at 5.
        if (c >= u'2' && c <= u'9')
            return int(c - u'1');
        return -1;
    }

    // The byte of a three-card low whose highest card has this low value.
    int LowRangeByte(int highestLowValue) { return highestLowValue <= 4 ? 0 : highestLowValue - 4; }

    enum class FlushType { Rainbow, TwoFlush, ThreeFlush };

    FlushType FlushTypeOf(const ComboEntry& entry, int doorSuit)
    {
        const bool first = entry.suit1 == doorSuit;
        const bool second = entry.suit2 == doorSuit;
        if (first && second)
            return FlushType::ThreeFlush;
        // Two hole cards that share a suit other than the door's are a two-flush as well. The
        // three-flush has to be ruled out before this test, because it would pass here too.
        if (first || second || entry.suit1 == entry.suit2)
            return FlushType::TwoFlush;
        return FlushType::Rainbow;
    }

    bool IsCandidate(const ComboEntry& entry)
    {
        return entry.selected == 0 && entry.available == 1;
    }

    // Flag, category and count change together, which keeps categoryCounts in step with the
    // entries. Call it only for an entry that passed IsCandidate; choosing one twice would count
    // it twice.
    void Choose(ComboTable& table, ComboEntry& entry, int category)
    {
        entry.selected = 1;
        entry.category = uint8_t(category);
        ++table.categoryCounts[category];
    }

    // The shared walk of the two two-card low categories; `threeFlushes` picks which side of
    // the three-flush test they take.
    void SelectTwoCardLowsOf(ComboTable& table, bool withAceOnly, bool threeFlushes, int category)
    {
        const int doorRank = table.doorRank;
        const int doorSuit = table.doorSuit;
        for (ComboEntry& entry : table.entries) {
            if (!IsCandidate(entry))
                continue;
            // These comparisons cover every pair the three cards can form, so three different
            // ranks remain.
            if (entry.rank1 == entry.rank2 || entry.rank1 == doorRank || entry.rank2 == doorRank)
                continue;
            const bool threeFlush = entry.suit1 == doorSuit && entry.suit2 == doorSuit;
            if (threeFlush != threeFlushes)
                continue;
            const int lowCards = int(IsLowRank(doorRank)) + int(IsLowRank(entry.rank1))
                + int(IsLowRank(entry.rank2));
            // Three lows are left to SelectThreeCardLows, so the two kinds never compete for an
            // entry. Behind a king, A-5 counts 2 and passes; behind a trey it counts 3 and is
            // skipped.
            if (lowCards != 2)
                continue;
            if (withAceOnly && doorRank != kAceRank && entry.rank1 != kAceRank
                && entry.rank2 != kAceRank)
                continue;
            Choose(table, entry, category);
        }
    }

    // Appends one mask in its normal form: highest cards 8 down to 5, lowest cards high to low.
    void AppendLowRangeMask(LowRangeMask mask, char* text, size_t capacity)
    {
        // Looks at the four bit 7s alone, so "8* 7* 6* 5*" typed out also prints as a single star.
        if ((mask & kLowRangeAll) == kLowRangeAll) {
            AppendText(text, capacity, "* ");
            return;
        }
        for (int byte = kLowRangeBytes - 1; byte >= 0; --byte) {
            const uint32_t bits = (mask >> (8 * byte)) & 0xFF;
            const char highest = char('5' + byte);
            if ((bits & kAllLowsBit) != 0) {
                AppendFormat(text, capacity, "%c* ", highest);
                continue;
            }
            // A byte without bits still prints its highest card and the x, so mask 0 reads "8x 7x
            // 6x 5x ".
            AppendFormat(text, capacity, "%cx", highest);
            for (int bit = 6; bit >= 0; --bit)
                if ((bits & (1u << bit)) != 0)
                    AppendFormat(text, capacity, "%c", kLowValueChars[bit]);
            AppendText(text, capacity, " ");
        }
    }

} // namespace

LowRangeMask ParseLowRange(char16_t* text)
{
    // The comparisons below know capitals only. The buffer must be writable and zero-terminated,
    // and it stays upper-cased even when the text turns out to be invalid.
    UpperCase(text);
    bool haveHighest = false;
    int highestLowValue = 0;
    int byte = 0;
    bool lowestMode = false;
    LowRangeMask result = 0;
    for (const char16_t* p = text; *p != 0; ++p) {
        const char16_t c = *p;
        // Tested ahead of the separator check, which would otherwise swallow the star. Before any
        // highest card it ends the reading at once; after one it sets bit 7 of that card's byte,
        // so "7*" gives 0x80 << 16 = 0x00800000.
        if (c == u'*') {
            if (!haveHighest)
                return kLowRangeAll;
            result |= kAllLowsBit << (8 * byte);
            continue;
        }
        // A separator ends the lowest cards but keeps the last highest card. Without one, the 7 in
        // "8x3 7xA" would be read as a lowest card and refused, its low value 6 being over the
        // limit of 5.
        if (!IsAlphaNumeric(c)) {
            lowestMode = false;
            continue;
        }
        if (c == u'X') {
            if (lowestMode)
                return kLowRangeInvalid;
            lowestMode = true;
            continue;
        }
        const int lowValue = LowValueOfChar(c);
        if (lowValue < 0)
            return kLowRangeInvalid;
        if (lowestMode) {
            // The middle card needs a rank of its own between the other two, hence the distance of
            // 2: under a 5 (low value 4) the ace, deuce and trey pass and a 4 is refused.
            if (!haveHighest || lowValue > highestLowValue - 2)
                return kLowRangeInvalid;
            // "8x3A" sets bits 8 * 3 + 2 = 26 and 24, which gives 0x05000000. Repeating a card
            // changes nothing.
            result |= 1u << (8 * byte + lowValue);
            continue;
        }
        if (lowValue < 4 || lowValue > 7) // a highest card is a 5, 6, 7 or 8
            return kLowRangeInvalid;
        // A highest card sets no bit by itself; that takes a star or a lowest card after it, so
        // "8" alone gives 0.
        haveHighest = true;
        highestLowValue = lowValue;
        byte = LowRangeByte(lowValue);
    }
    return result;
}

void ExcludeRanks(ComboTable& table, RankMask ranks)
{
    if (ranks == 0)
        return;
    // Only availability is cleared. An entry selected earlier would keep its category and its
    // count, and the door card's rank is not looked at.
    for (ComboEntry& entry : table.entries)
        if ((ranks & (1u << entry.rank1)) != 0 || (ranks & (1u << entry.rank2)) != 0)
            entry.available = 0;
}

void SelectThreeCardLows(
    ComboTable& table, LowRangeMask rainbow, LowRangeMask twoFlush, LowRangeMask threeFlush)
{
    const int doorRank = table.doorRank;
    if (!IsLowRank(doorRank))
        return;
    const int doorLow = LowValue(doorRank);
    for (ComboEntry& entry : table.entries) {
        if (!IsCandidate(entry))
            continue;
        if (!IsLowRank(entry.rank1) || !IsLowRank(entry.rank2) || entry.rank1 == entry.rank2
            || entry.rank1 == doorRank || entry.rank2 == doorRank)
            continue;
        LowRangeMask mask = rainbow;
        switch (FlushTypeOf(entry, table.doorSuit)) {
        case FlushType::ThreeFlush:
            mask = threeFlush;
            break;
        case FlushType::TwoFlush:
            mask = twoFlush;
            break;
        case FlushType::Rainbow:
            break;
        }
        if (mask == 0)
            continue;
        const int low1 = LowValue(entry.rank1);
        const int low2 = LowValue(entry.rank2);
        // The door card takes part in both extremes. Door 8 with 4-A gives hi 7 and lo 0, so byte
        // 3, bit 0, which "8xA" names; 4-3-2 gives hi 3 and lo 1 and falls into byte 0 with the
        // other wheels.
        int hi = doorLow, lo = doorLow;
        hi = low1 > hi ? low1 : hi;
        hi = low2 > hi ? low2 : hi;
        lo = low1 < lo ? low1 : lo;
        lo = low2 < lo ? low2 : lo;
        const uint32_t bits = (mask >> (8 * LowRangeByte(hi))) & 0xFF;
        // With three different low ranks lo is at most 5, so its bit cannot run into bit 7.
        if ((bits & (kAllLowsBit | (1u << lo))) != 0)
            Choose(table, entry, kThreeCardLowCategory);
    }
}

void SelectTwoCardLows(ComboTable& table, bool withAceOnly)
{
    SelectTwoCardLowsOf(table, withAceOnly, false, kTwoCardLowCategory);
}

void SelectThreeFlushTwoCardLows(ComboTable& table, bool withAceOnly)
{
    SelectTwoCardLowsOf(table, withAceOnly, true, kThreeFlushTwoCardLowCategory);
}

void DescribeLowRange(const LowRangeInputs& low, char* text, size_t capacity)
{
    // The flags decide which pieces appear, not the masks: a range that is on with mask 0 is still
    // described.
    if (low.threeCardLows) {
        AppendText(text, capacity, "3 card low, range: ");
        AppendText(text, capacity, "rainbow ");
        AppendLowRangeMask(low.rainbow, text, capacity);
        AppendText(text, capacity, "2-flush ");
        AppendLowRangeMask(low.twoFlush, text, capacity);
        AppendText(text, capacity, "3-flush ");
        AppendLowRangeMask(low.threeFlush, text, capacity);
        AppendText(text, capacity, " | ");
    }
    if (low.twoCardLows)
        AppendText(
            text, capacity, low.twoCardAceOnly ? "2 card low with ace | " : "2 card low (any) | ");
    if (low.threeFlushTwoCardLows)
        AppendText(text, capacity,
            low.threeFlushAceOnly ? "3-flush 2 card low with ace | "
                                  : "3-flush 2 card low (any) | ");
    if (low.threeCardLows || low.twoCardLows || low.threeFlushTwoCardLows)
        AppendText(text, capacity, "\n");
}

void AppendExcludedRanks(RankMask excluded, char* text, size_t capacity)
{
    AppendText(text, capacity, "Exclude card ranks: ");
    if (excluded == 0) {
        AppendText(text, capacity, "none");
        return;
    }
    for (int rank = 0; rank < kRankCount; ++rank)
        if ((excluded & (1u << rank)) != 0)
            AppendFormat(text, capacity, "%c", kRankChars[rank]);
}

void AppendLowCategoryBreakdown(const RangeBlock& range, char* text, size_t capacity)
{
    const uint32_t* counts = range.categoryCounts;
    AppendFormat(text, capacity,
        "3 card low: %u (%d%%), 2 card low: %u (%d%%), 2 card low with 3 flush: %u (%d%%)\n",
        counts[kThreeCardLowCategory], CategoryShare(range, kThreeCardLowCategory),
        counts[kTwoCardLowCategory], CategoryShare(range, kTwoCardLowCategory),
        counts[kThreeFlushTwoCardLowCategory], CategoryShare(range, kThreeFlushTwoCardLowCategory));
}

// A const at namespace scope is normally private to its source file; the extern declaration in the
// included header is what lets other files link to this text.
const char kInvalidLowRangeMessage[]
    = "Error: invalid low hand range\n\n"
      "Enter a * on its own to include all 3 card lows.\n"
      "Otherwise, you must separately specify the range of 3 card 8s, 7s, 6s and wheels.\n"
      "The highest card should come first, it must be 8,7,6 or 5 (5 includes all wheel cards "
      "including those without a 5).\n"
      "To include all 3 card lows of that type, follow with a *, e.g. 5* for all 3 card wheels, "
      "8* for all 3 card 8s etc.\n"
      "Otherwise, you must specify the range of lowest cards for each type of 3 card low, "
      "e.g:\n"
      "8x3 = an 8, 3 and any card in between, i.e. 873, 863, 853, 843\n"
      "8xA = any 3 card 8 with an ace\n"
      "8x3A = both of the above combinations\n\n"
      "Click on the preset tight/medium/loose buttons to see more example 3 card low ranges.\n"
      "Note that this only includes unpaired 3 card low combinations, pairs are automatically "
      "excluded from this.";

} // namespace oddsmill
