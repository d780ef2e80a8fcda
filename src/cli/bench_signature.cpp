// FNV-1a over run figures.
#include "cli/bench_signature.h"

#include <bit>
#include <string>

namespace oddsmill::cli {

namespace {

    // The standard 64-bit FNV-1a start value and multiplier. Changing either one changes every
    // signature.
    constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ULL;
    constexpr uint64_t kFnvPrime = 0x100000001B3ULL;

    class Fnv1a {
    public:
        void Bytes(const void* data, size_t size)
        {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i) {
                // FNV-1a mixes the byte in first and multiplies second; the product wraps modulo
                // 2^64.
                hash_ ^= bytes[i];
                hash_ *= kFnvPrime;
            }
        }
        // Little-endian, so the signature is the same on every machine.
        void Word(uint64_t value)
        {
            for (int i = 0; i < 8; ++i) {
                // Takes the lowest byte first: 0x0102 feeds 02, then 01, then six zero bytes.
                const unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
                Bytes(&byte, 1);
            }
        }
        // Hashes the exact bits, so a difference in the last place shows, and 0.0 and -0.0 count
        // as different.
        void Double(double value) { Word(std::bit_cast<uint64_t>(value)); }
        void Text(const std::string& text)
        {
            // The length goes in first, so "ab" then "c" does not hash the same byte stream as "a"
            // then "bc".
            Word(text.size());
            Bytes(text.data(), text.size());
        }
        uint64_t Value() const { return hash_; }

    private:
        uint64_t hash_ = kFnvOffset;
    };

} // namespace

uint64_t FiguresSignature(const RunFigures& figures)
{
    // The order of the calls below is part of the signature; moving, adding or dropping one
    // changes the result for unchanged figures.
    Fnv1a hash;
    hash.Text(figures.game);
    hash.Word(figures.trials);
    hash.Word(figures.trialsRun);
    hash.Word(figures.hands.size());
    for (const HandFigures& hand : figures.hands) {
        hash.Word(uint64_t(hand.index));
        hash.Text(hand.cards);
        hash.Double(hand.ev);
        hash.Double(hand.win);
        hash.Double(hand.lose);
        hash.Double(hand.tie);
        hash.Word(hand.extra.size());
        for (const auto& [name, value] : hand.extra) {
            hash.Text(name);
            hash.Double(value);
        }
    }
    // The 1 or 0 marks whether range counts follow.
    hash.Word(figures.range ? 1 : 0);
    if (figures.range) {
        hash.Word(uint64_t(figures.range->combos));
        hash.Word(uint64_t(figures.range->perCombo));
        for (const auto& [name, count] : figures.range->categories) {
            hash.Text(name);
            hash.Word(uint64_t(count));
        }
    }
    return hash.Value();
}

} // namespace oddsmill::cli
