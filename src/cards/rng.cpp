// Seeding of the launch and block generators.
#include "cards/rng.h"

namespace oddsmill {

namespace {

    // The starting state of every launch: "oddsmill" in ASCII.
    constexpr uint64_t kLaunchSeed = 0x6F6464736D696C6CULL;
    constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

    // The SplitMix64 finaliser: a bijection that scatters neighbouring inputs.
    uint64_t Mix64(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

} // namespace

Rng::Rng() { Seed(kLaunchSeed); }

// Seed 0 is the launch's own sequence; the exclusive or keeps every seed apart.
Rng Rng::FromSeed(uint64_t seed)
{
    Rng rng;
    rng.Seed(kLaunchSeed ^ seed);
    return rng;
}

// Mixing the key before adding the block keeps the seeds of neighbouring blocks (and of
// neighbouring keys) far apart, so their SplitMix64 streams never share state words.
Rng::Rng(uint64_t runKey, uint64_t block) { Seed(Mix64(Mix64(runKey) ^ block)); }

void Rng::Seed(uint64_t seed)
{
    uint64_t x = seed;
    for (uint64_t& word : s_) {
        x += kGoldenGamma;
        word = Mix64(x);
    }
}

void Rng::Script(const int* values, size_t count)
{
    scripted_ = values;
    scriptedCount_ = count;
    scriptedUsed_ = 0;
}

uint64_t Rng::DrawRunKey()
{
    uint64_t key = 0;
    for (int i = 0; i < 4; ++i)
        key = (key << 15) | uint64_t(Next());
    return key;
}

} // namespace oddsmill
