// The launch's random generator: values 0..32767, the same sequence on every platform.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace oddsmill {

// One xoshiro256** step: the output of the state s0..s3, which moves on. Every generator
// form below steps through this, so their sequences cannot drift apart.
[[gnu::always_inline]] inline uint64_t XoshiroStep(
    uint64_t& s0, uint64_t& s1, uint64_t& s2, uint64_t& s3)
{
    const uint64_t result = std::rotl(s1 * 5, 7) * 9;
    const uint64_t t = s1 << 17;
    s2 ^= s0;
    s3 ^= s1;
    s1 ^= s2;
    s0 ^= s3;
    s2 ^= t;
    s3 = std::rotl(s3, 45);
    return result;
}

// The bare state of a generator with no scripted value left: NextPlain() on four words that
// the compiler can keep in registers over a trial loop, while an Rng, with its script
// fields, stays in memory. Rng::Stream() gives one, Rng::Resume() takes it back. Its address
// must not go to a call either, or the words go back to memory for the whole loop.
class RngStream {
public:
    // Through locals: bound to the members themselves, the step left GCC keeping the words
    // in memory over Badugi's trial loops (50 instructions a trial more).
    int NextPlain()
    {
        uint64_t s0 = s0_, s1 = s1_, s2 = s2_, s3 = s3_;
        const uint64_t result = XoshiroStep(s0, s1, s2, s3);
        s0_ = s0;
        s1_ = s1;
        s2_ = s2;
        s3_ = s3;
        return int(result >> 49);
    }
    // A stream holds no scripted values: its next value is always the plain one.
    int Next() { return NextPlain(); }

private:
    friend class Rng;
    uint64_t s0_, s1_, s2_, s3_;
};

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

    // NextPlain() with the state's update written as one instruction an operation, each in
    // place: in a long unrolled deal GCC's own code for it copies registers two or three
    // times a step. The same values, in the same order.
    int NextPlainInPlace()
    {
#if defined(__x86_64__)
        uint64_t s0 = s_[0], s1 = s_[1], s2 = s_[2], s3 = s_[3];
        const uint64_t result = std::rotl(s1 * 5, 7) * 9;
        uint64_t t;
        asm("mov %[s1], %[t]\n\t"
            "shl $17, %[t]\n\t"
            "xor %[s0], %[s2]\n\t"
            "xor %[s1], %[s3]\n\t"
            "xor %[s2], %[s1]\n\t"
            "xor %[s3], %[s0]\n\t"
            "xor %[t], %[s2]\n\t"
            "rol $45, %[s3]"
            : [t] "=&r"(t), [s0] "+r"(s0), [s1] "+r"(s1), [s2] "+r"(s2), [s3] "+r"(s3)
            :
            : "cc");
        s_[0] = s0;
        s_[1] = s1;
        s_[2] = s2;
        s_[3] = s3;
        return int(result >> 49);
#else
        return NextPlain();
#endif
    }

    // The state as a stream, for a loop that draws only plain values (Scripted() is false),
    // and the place such a loop left it at.
    RngStream Stream() const
    {
        RngStream stream;
        stream.s0_ = s_[0];
        stream.s1_ = s_[1];
        stream.s2_ = s_[2];
        stream.s3_ = s_[3];
        return stream;
    }
    void Resume(const RngStream& stream)
    {
        s_[0] = stream.s0_;
        s_[1] = stream.s1_;
        s_[2] = stream.s2_;
        s_[3] = stream.s3_;
    }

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
    uint64_t NextRaw() { return XoshiroStep(s_[0], s_[1], s_[2], s_[3]); }
    void Seed(uint64_t seed);

    uint64_t s_[4];
    const int* scripted_ = nullptr;
    size_t scriptedCount_ = 0;
    size_t scriptedUsed_ = 0;
};

} // namespace oddsmill
