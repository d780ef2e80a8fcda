// The launch's random generator: values 0..32767, the same sequence on every platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oddsmill {

// xoshiro256** seeded through SplitMix64; each value is the top 15 bits of one output.
// A launch starts from a fixed state, so it repeats its results and every later run of the
// launch continues the sequence. Tests may script the values it returns.
class Rng {
public:
    static constexpr int kMax = 32767;

    // The fixed starting state of every launch: the sequence of seed 0.
    Rng();
    // The starting state of seed `seed`; every seed gives its own sequence.
    static Rng FromSeed(uint64_t seed);
    // The generator of block `block` of a run whose key is `runKey`.
    Rng(uint64_t runKey, uint64_t block);

    // Next value in 0..32767.
    int Next()
    {
        // The scripted path stays inline: a call here would make every caller keep the
        // generator's state in memory.
        if (scriptedUsed_ < scriptedCount_) [[unlikely]]
            return scripted_[scriptedUsed_++] & kMax;
        return int(NextRaw() >> 49);
    }

    // True while scripted values remain. A loop that finds none left can call NextPlain()
    // instead of Next() until it scripts the generator again.
    bool Scripted() const { return scriptedUsed_ < scriptedCount_; }
    // Next() of a generator with no scripted value left.
    int NextPlain() { return int(NextRaw() >> 49); }

    // From now on Next() returns values[0], values[1], ... (each taken mod 32768); after the
    // last one it returns to the generator's own sequence. The array must outlive its use.
    void Script(const int* values, size_t count);
    // Number of values handed out since Script() was called (to check consumption order).
    size_t ScriptedUsed() const { return scriptedUsed_; }

    // Draws a run key from this (launch) generator: four values, 60 bits.
    uint64_t DrawRunKey();

    // True when both are at the same place of the same sequence (scripts aside).
    bool SameState(const Rng& other) const
    {
        return s_[0] == other.s_[0] && s_[1] == other.s_[1] && s_[2] == other.s_[2]
            && s_[3] == other.s_[3];
    }

private:
    uint64_t NextRaw()
    {
        const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    void Seed(uint64_t seed);

    uint64_t s_[4];
    const int* scripted_ = nullptr;
    size_t scriptedCount_ = 0;
    size_t scriptedUsed_ = 0;
};

} // namespace oddsmill
