// The open-slot tables, built from the evaluator and PackDiscards themselves.
#include "games/badugi/open_slots.h"

namespace oddsmill {

namespace {

    // The choice of `cards` under the numbers `script` (as many as it reads): the positions
    // thrown, packed two bits each, first replaced lowest, with their count above.
    uint64_t OutcomeBits(const uint8_t cards[kBadugiHandSize], const KeepLimits& limits,
        const int script[2], BadugiValue& value, size_t& used, KeepList& keep)
    {
        Rng rng;
        rng.Script(script, 2);
        value = EvaluateBadugiIndexes(cards, keep, rng);
        used = rng.ScriptedUsed();
        int count = 0;
        const uint32_t list = PackDiscards(keep, value & 0x1FFF, limits, count);
        uint64_t bits = uint64_t(count) << 8;
        for (int k = 0; k < count; ++k)
            bits |= uint64_t((list >> (8 * k)) & 3) << (2 * k);
        return bits;
    }

    OpenSlotEntry EntryOf(const uint8_t cards[kBadugiHandSize], const KeepLimits& limits)
    {
        BadugiValue value = 0;
        size_t used = 0;
        KeepList keep = 0, other = 0;
        const int none[2] = { 0, 0 };
        uint64_t outcomes[4] = {};
        outcomes[0] = OutcomeBits(cards, limits, none, value, used, keep);
        BadugiChoiceDraw choice = kChoiceFixed;
        if (used == 2) {
            choice = kChoiceTwoParities;
            for (int outcome = 1; outcome < 4; ++outcome) {
                const int script[2] = { outcome >> 1, outcome & 1 };
                outcomes[outcome] = OutcomeBits(cards, limits, script, value, used, other);
            }
        } else if (used == 1) {
            // Each outcome keeps a different card: a number read by its parity keeps the
            // same for 2 as for 0; one read mod 3 the same for 3 as for 0.
            KeepList keeps[4] = { keep, 0, 0, 0 };
            for (int number = 1; number < 4; ++number) {
                const int script[2] = { number, 0 };
                outcomes[number] = OutcomeBits(cards, limits, script, value, used, keeps[number]);
            }
            choice = keeps[2] == keep ? kChoiceParity
                : keeps[3] == keep    ? kChoiceThird
                                      : kChoiceQuarter;
        }
        OpenSlotEntry entry = OpenSlotEntry(value) | OpenSlotEntry(choice) << kOpenSlotChoiceShift;
        for (int outcome = 0; outcome < 4; ++outcome)
            entry |= outcomes[outcome] << (kOpenSlotOutcomeShift + kOpenSlotOutcomeBits * outcome);
        return entry;
    }

} // namespace

OpenSlotTable BuildOpenSlotTable(const uint8_t start[kBadugiHandSize],
    const bool open[kBadugiHandSize], const KeepLimits& limits, uint64_t free)
{
    OpenSlotTable table;
    int positions[2] = { 0, 0 };
    int openCount = 0;
    for (int p = 0; p < kBadugiHandSize; ++p) {
        if (open[p]) {
            if (openCount == 2)
                return table;
            positions[openCount++] = p;
        }
    }
    if (openCount == 0)
        return table;
    table.openCount = openCount;
    OpenSlotKeys& keys = table.keys;
    keys.shift[0] = 8 * positions[0];
    // A missing second slot reads from past the packed hand's 32 bits: always zero.
    keys.shift[1] = openCount == 2 ? 8 * positions[1] : 32;
    keys.mask = 0x3Fu << keys.shift[0];
    if (openCount == 2)
        keys.mask |= 0x3Fu << keys.shift[1];
    const int secondCards = openCount == 2 ? 1 << kOpenSlotKeyBits : 1;
    table.entries.assign(size_t(1) << (kOpenSlotKeyBits * openCount), 0);
    uint8_t cards[kBadugiHandSize] = { start[0], start[1], start[2], start[3] };
    for (int first = 0; first < kDeckSize; ++first) {
        if (((free >> first) & 1) == 0)
            continue;
        cards[positions[0]] = uint8_t(first);
        for (int second = 0; second < secondCards; ++second) {
            if (openCount == 2) {
                if (second >= kDeckSize || second == first || ((free >> second) & 1) == 0)
                    continue;
                cards[positions[1]] = uint8_t(second);
            }
            table.entries[size_t(first) | size_t(second) << kOpenSlotKeyBits]
                = EntryOf(cards, limits);
        }
    }
    return table;
}

} // namespace oddsmill
