// The trial driver: results independent of the thread count, the last partial block,
// failing blocks, cancelling and progress.
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "sim/driver.h"

namespace oddsmill {
namespace {

    constexpr int kBuckets = 32;
    constexpr uint64_t kMaxBlocks = 64;

    uint64_t Mix(uint64_t trial, int value)
    {
        uint64_t z = trial * 0x9E3779B97F4A7C15ULL + uint64_t(value);
        z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ULL;
        return z ^ (z >> 29);
    }

    // Counts two values of its block's generator per trial into a histogram and folds each
    // trial's index together with its values into checksums, so a trial run with the wrong
    // generator, twice, or not at all changes the sums.
    struct CountingKernel {
        std::array<uint64_t, kBuckets> histogram {};
        uint64_t trialsRun = 0;
        uint64_t indexSum = 0;
        uint64_t checksum = 0;
        uint64_t blocksRun = 0;
        // Per block: the status its RunBlock returns instead of running (0: runs).
        std::array<EngineStatus, kMaxBlocks> failStatus {};
        // A block that waits before failing, so that later blocks fail first.
        uint64_t slowBlock = UINT64_MAX;
        // The block whose run sets this flag (as a user pressing Cancel would).
        uint64_t cancelAtBlock = UINT64_MAX;
        std::atomic<bool>* cancelFlag = nullptr;
        // Other blocks wait for that flag before they run, so no block but the cancelling
        // one can finish before it is set, however the threads are scheduled.
        bool othersWaitForCancel = false;

        EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count)
        {
            const uint64_t block = firstTrial / kBlockTrials;
            EXPECT_EQ(firstTrial % kBlockTrials, 0u);
            if (block == slowBlock)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (othersWaitForCancel && block != cancelAtBlock) {
                for (int i = 0; i < 10000 && !cancelFlag->load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (block < kMaxBlocks && failStatus[block] != EngineStatus::Ok)
                return failStatus[block];
            for (uint64_t i = 0; i < count; ++i) {
                const uint64_t trial = firstTrial + i;
                const int a = rng.Next();
                const int b = rng.Next();
                ++histogram[size_t(a % kBuckets)];
                ++histogram[size_t(b % kBuckets)];
                indexSum += trial;
                checksum += Mix(trial, a * 32768 + b);
            }
            trialsRun += count;
            ++blocksRun;
            if (block == cancelAtBlock && cancelFlag != nullptr)
                cancelFlag->store(true);
            return EngineStatus::Ok;
        }

        void Merge(const CountingKernel& other)
        {
            for (int i = 0; i < kBuckets; ++i)
                histogram[size_t(i)] += other.histogram[size_t(i)];
            trialsRun += other.trialsRun;
            indexSum += other.indexSum;
            checksum += other.checksum;
            blocksRun += other.blocksRun;
        }
    };

    // The same counters computed without the driver: block after block, each from its own
    // generator.
    CountingKernel SerialReference(uint64_t trials, uint64_t runKey)
    {
        CountingKernel reference;
        for (uint64_t first = 0, block = 0; first < trials; first += kBlockTrials, ++block) {
            Rng rng(runKey, block);
            reference.RunBlock(rng, first, std::min(kBlockTrials, trials - first));
        }
        return reference;
    }

    void ExpectSameCounters(const CountingKernel& a, const CountingKernel& b)
    {
        EXPECT_EQ(a.histogram, b.histogram);
        EXPECT_EQ(a.trialsRun, b.trialsRun);
        EXPECT_EQ(a.indexSum, b.indexSum);
        EXPECT_EQ(a.checksum, b.checksum);
        EXPECT_EQ(a.blocksRun, b.blocksRun);
    }

    TEST(RunTrials, CountersDoNotDependOnTheThreadCount)
    {
        // 9 whole blocks and a partial tenth.
        constexpr uint64_t kTrials = 9 * kBlockTrials + 5000;
        constexpr uint64_t kKey = 0x0123456789ABCDEULL;
        const CountingKernel reference = SerialReference(kTrials, kKey);
        EXPECT_EQ(reference.trialsRun, kTrials);
        EXPECT_EQ(reference.indexSum, kTrials * (kTrials - 1) / 2);
        EXPECT_EQ(reference.blocksRun, 10u);

        for (int threads : { 1, 2, 7, 16, 0 }) {
            SCOPED_TRACE(threads);
            CountingKernel kernel;
            std::atomic<uint64_t> progress { 0 };
            const RunControl control { threads, &progress, nullptr };
            EXPECT_EQ(RunTrials(kernel, kTrials, kKey, control), EngineStatus::Ok);
            ExpectSameCounters(kernel, reference);
            EXPECT_EQ(progress.load(), kTrials);
        }
    }

    TEST(RunTrials, TrialCountsAroundTheBlockSize)
    {
        constexpr uint64_t kKey = 77;
        for (uint64_t trials : { uint64_t(1), kBlockTrials - 1, kBlockTrials, kBlockTrials + 1,
                 3 * kBlockTrials, 3 * kBlockTrials + 17 }) {
            SCOPED_TRACE(trials);
            for (int threads : { 1, 7 }) {
                CountingKernel kernel;
                std::atomic<uint64_t> progress { 0 };
                EXPECT_EQ(RunTrials(kernel, trials, kKey, { threads, &progress, nullptr }),
                    EngineStatus::Ok);
                ExpectSameCounters(kernel, SerialReference(trials, kKey));
                EXPECT_EQ(kernel.indexSum, trials * (trials - 1) / 2);
                EXPECT_EQ(progress.load(), trials);
            }
        }
    }

    // Every figure of every engine follows from the block size, the generator each block
    // gets from the run key and the bits of each output a trial sees: changing any of them
    // silently changes every result, so a fixed run's counters are pinned here.
    TEST(RunTrials, AFixedRunKeepsItsSignature)
    {
        EXPECT_EQ(kBlockTrials, 16384u);
        constexpr uint64_t kTrials = 2 * kBlockTrials + 300;
        CountingKernel kernel;
        EXPECT_EQ(RunTrials(kernel, kTrials, 0x5EED, { 1, nullptr, nullptr }), EngineStatus::Ok);
        EXPECT_EQ(kernel.checksum, 0xe0edb0eb40667143ULL);
    }

    TEST(RunTrials, ZeroTrialsRunNothing)
    {
        CountingKernel kernel;
        std::atomic<uint64_t> progress { 0 };
        EXPECT_EQ(RunTrials(kernel, 0, 1, { 4, &progress, nullptr }), EngineStatus::Ok);
        EXPECT_EQ(kernel.trialsRun, 0u);
        EXPECT_EQ(progress.load(), 0u);
    }

    TEST(RunTrials, DifferentKeysGiveDifferentRuns)
    {
        CountingKernel a;
        CountingKernel b;
        RunTrials(a, 2 * kBlockTrials, 1, { 2, nullptr, nullptr });
        RunTrials(b, 2 * kBlockTrials, 2, { 2, nullptr, nullptr });
        EXPECT_NE(a.checksum, b.checksum);
    }

    TEST(RunTrials, AFailingBlockStopsTheRunWithItsStatus)
    {
        constexpr uint64_t kTrials = 20 * kBlockTrials;
        for (int threads : { 1, 2, 7, 16 }) {
            SCOPED_TRACE(threads);
            CountingKernel kernel;
            kernel.failStatus[12] = EngineStatus::DeckRanOut;
            std::atomic<uint64_t> progress { 0 };
            EXPECT_EQ(RunTrials(kernel, kTrials, 5, { threads, &progress, nullptr }),
                EngineStatus::DeckRanOut);
            // Every block before the failing one was taken before it, so all of them ran.
            EXPECT_GE(kernel.blocksRun, 12u);
            EXPECT_LT(kernel.blocksRun, 20u);
            EXPECT_LT(progress.load(), kTrials);
        }
    }

    TEST(RunTrials, TheEarliestFailingBlockWins)
    {
        constexpr uint64_t kTrials = 30 * kBlockTrials;
        for (int threads : { 1, 2, 7, 16 }) {
            SCOPED_TRACE(threads);
            CountingKernel kernel;
            kernel.failStatus[3] = EngineStatus::DuplicateCard;
            kernel.failStatus[4] = EngineStatus::EmptyRange;
            kernel.failStatus[9] = EngineStatus::DeckRanOut;
            // Block 3 waits, so with several threads blocks 4 and 9 fail before it does.
            kernel.slowBlock = 3;
            EXPECT_EQ(RunTrials(kernel, kTrials, 5, { threads, nullptr, nullptr }),
                EngineStatus::DuplicateCard);
        }
    }

    TEST(RunTrials, ACancelFlagSetBeforeTheRunRunsNoBlock)
    {
        for (int threads : { 1, 7 }) {
            SCOPED_TRACE(threads);
            CountingKernel kernel;
            std::atomic<bool> cancel { true };
            std::atomic<uint64_t> progress { 0 };
            EXPECT_EQ(RunTrials(kernel, 10 * kBlockTrials, 9, { threads, &progress, &cancel }),
                EngineStatus::Cancelled);
            EXPECT_EQ(kernel.blocksRun, 0u);
            EXPECT_EQ(progress.load(), 0u);
        }
    }

    TEST(RunTrials, ACancelFlagSetDuringTheRunStopsIt)
    {
        constexpr uint64_t kTrials = 40 * kBlockTrials;
        {
            // One thread: the flag is checked before the next block, so exactly the blocks
            // up to the one that set it ran.
            CountingKernel kernel;
            std::atomic<bool> cancel { false };
            std::atomic<uint64_t> progress { 0 };
            kernel.cancelFlag = &cancel;
            kernel.cancelAtBlock = 4;
            EXPECT_EQ(
                RunTrials(kernel, kTrials, 9, { 1, &progress, &cancel }), EngineStatus::Cancelled);
            EXPECT_EQ(kernel.blocksRun, 5u);
            EXPECT_EQ(progress.load(), 5 * kBlockTrials);
        }
        for (int threads : { 2, 7, 16 }) {
            SCOPED_TRACE(threads);
            CountingKernel kernel;
            std::atomic<bool> cancel { false };
            std::atomic<uint64_t> progress { 0 };
            kernel.cancelFlag = &cancel;
            kernel.cancelAtBlock = 0;
            kernel.othersWaitForCancel = true;
            EXPECT_EQ(RunTrials(kernel, kTrials, 9, { threads, &progress, &cancel }),
                EngineStatus::Cancelled);
            // Once the flag is set, each worker finishes at most the block it holds.
            EXPECT_GE(kernel.blocksRun, 1u);
            EXPECT_LE(kernel.blocksRun, uint64_t(threads));
            EXPECT_EQ(progress.load(), kernel.trialsRun);
        }
    }

    // A kernel of another type, to show a carry is kept for one kernel type only.
    struct OtherKernel : CountingKernel { };

    TEST(RunCarry, ALongerRunGoesOnFromTheBlocksItHolds)
    {
        constexpr uint64_t kKey = 0xC0FFEE;
        for (int threads : { 1, 7 }) {
            SCOPED_TRACE(threads);
            RunCarry carry;
            RunControl control { threads, nullptr, nullptr };
            control.carry = &carry;
            CountingKernel first;
            ASSERT_EQ(RunTrials(first, 3 * kBlockTrials, kKey, control), EngineStatus::Ok);
            EXPECT_EQ(carry.Trials(), 3 * kBlockTrials);
            // 7 blocks and a partial eighth: only blocks 3 to 7 run, the sum is the whole run's.
            constexpr uint64_t kTrials = 7 * kBlockTrials + 99;
            CountingKernel second;
            std::atomic<uint64_t> progress { 0 };
            control.progress = &progress;
            std::atomic<uint64_t> calls { 0 };
            control.afterBlock = [&](uint64_t) { ++calls; };
            ASSERT_EQ(RunTrials(second, kTrials, kKey, control), EngineStatus::Ok);
            ExpectSameCounters(second, SerialReference(kTrials, kKey));
            EXPECT_EQ(calls.load(), 5u);
            EXPECT_EQ(progress.load(), kTrials);
            EXPECT_EQ(carry.Trials(), kTrials);
            // It ends inside a block now: a longer run cannot go on from it and runs afresh.
            CountingKernel third;
            calls = 0;
            ASSERT_EQ(RunTrials(third, 9 * kBlockTrials, kKey, control), EngineStatus::Ok);
            ExpectSameCounters(third, SerialReference(9 * kBlockTrials, kKey));
            EXPECT_EQ(calls.load(), 9u);
        }
    }

    TEST(RunCarry, AnotherKeyOrKernelTypeIgnoresWhatItHolds)
    {
        RunCarry carry;
        RunControl control { 2, nullptr, nullptr };
        control.carry = &carry;
        CountingKernel held;
        RunTrials(held, 2 * kBlockTrials, 1, control);
        CountingKernel otherKey;
        RunTrials(otherKey, 4 * kBlockTrials, 2, control);
        ExpectSameCounters(otherKey, SerialReference(4 * kBlockTrials, 2));
        OtherKernel otherType;
        RunTrials(otherType, 5 * kBlockTrials, 2, control);
        ExpectSameCounters(otherType, SerialReference(5 * kBlockTrials, 2));
        // A failed run leaves nothing to go on from.
        CountingKernel failing;
        failing.failStatus[1] = EngineStatus::DeckRanOut;
        EXPECT_EQ(RunTrials(failing, 3 * kBlockTrials, 3, control), EngineStatus::DeckRanOut);
        EXPECT_EQ(carry.Trials(), 0u);
    }

    TEST(RunCarry, ACancelledRunHoldsItsFinishedBlocksAndTheirRunNeedsNoTrial)
    {
        constexpr uint64_t kTrials = 1000 * kBlockTrials;
        constexpr uint64_t kKey = 4242;
        for (int threads : { 1, 3, 8 }) {
            SCOPED_TRACE(threads);
            std::atomic<bool> cancel { false };
            RunCarry carry;
            RunControl control { threads, nullptr, &cancel };
            control.carry = &carry;
            // As a user pressing Cancel at some point during the fifth block's end.
            control.afterBlock = [&](uint64_t done) {
                if (done >= 5 * kBlockTrials)
                    cancel = true;
            };
            CountingKernel cancelled;
            ASSERT_EQ(RunTrials(cancelled, kTrials, kKey, control), EngineStatus::Cancelled);
            const uint64_t finished = carry.Trials();
            EXPECT_EQ(finished % kBlockTrials, 0u);
            EXPECT_GE(finished, 5 * kBlockTrials);
            // Each other worker finishes at most the block it holds, or one it just took.
            EXPECT_LE(finished, uint64_t(5 + 2 * threads) * kBlockTrials);
            if (threads == 1) {
                EXPECT_EQ(finished, 5 * kBlockTrials);
            }
            // The counters are those of the first blocks, without a gap.
            ExpectSameCounters(cancelled, SerialReference(finished, kKey));

            std::atomic<uint64_t> calls { 0 };
            control.cancel = nullptr;
            control.afterBlock = [&](uint64_t) { ++calls; };
            CountingKernel kept;
            ASSERT_EQ(RunTrials(kept, finished, kKey, control), EngineStatus::Ok);
            EXPECT_EQ(calls.load(), 0u);
            ExpectSameCounters(kept, SerialReference(finished, kKey));
        }
    }

    TEST(RunTrials, ACancelDuringTheLastBlocksStillFinishesTheRun)
    {
        std::atomic<bool> cancel { false };
        RunControl control { 1, nullptr, &cancel };
        control.afterBlock = [&](uint64_t done) { cancel = done >= 4 * kBlockTrials; };
        CountingKernel kernel;
        EXPECT_EQ(RunTrials(kernel, 4 * kBlockTrials, 5, control), EngineStatus::Ok);
        ExpectSameCounters(kernel, SerialReference(4 * kBlockTrials, 5));
    }

    // A kernel that takes blocks in pairs: each pair's blocks run one after the other (the
    // lockstep is the kernel's own affair); it records the pairs it was given.
    struct PairingKernel : CountingKernel {
        bool pairs = true;
        uint64_t pairsRun = 0;
        bool PairsBlocks() const { return pairs; }
        void RunBlockPair(Rng& a, uint64_t firstA, uint64_t countA, Rng& b, uint64_t firstB,
            uint64_t countB, EngineStatus status[2])
        {
            EXPECT_EQ(firstB, firstA + kBlockTrials);
            EXPECT_EQ(countA, kBlockTrials);
            ++pairsRun;
            status[0] = RunBlock(a, firstA, countA);
            status[1] = RunBlock(b, firstB, countB);
        }
        void Merge(const PairingKernel& other)
        {
            CountingKernel::Merge(other);
            pairsRun += other.pairsRun;
        }
    };
    static_assert(RunsBlockPairs<PairingKernel> && !RunsBlockPairs<CountingKernel>);

    TEST(RunTrials, PairedBlocksCountAsSingleOnes)
    {
        for (int threads : { 1, 2, 7 }) {
            for (uint64_t trials :
                { kBlockTrials - 1, 2 * kBlockTrials, 5 * kBlockTrials + 3, 40 * kBlockTrials }) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << trials);
                PairingKernel kernel;
                std::atomic<uint64_t> progress { 0 };
                EXPECT_EQ(RunTrials(kernel, trials, 77, { threads, &progress, nullptr }),
                    EngineStatus::Ok);
                ExpectSameCounters(kernel, SerialReference(trials, 77));
                EXPECT_EQ(progress.load(), trials);
                // Pairs only while every worker can still take one.
                const uint64_t blocks = (trials + kBlockTrials - 1) / kBlockTrials;
                EXPECT_LE(2 * kernel.pairsRun, blocks);
                if (threads == 1) {
                    EXPECT_EQ(kernel.pairsRun, blocks / 2);
                }
            }
        }
        PairingKernel declines;
        declines.pairs = false;
        RunTrials(declines, 40 * kBlockTrials, 77, { 1, nullptr, nullptr });
        EXPECT_EQ(declines.pairsRun, 0u);
        ExpectSameCounters(declines, SerialReference(40 * kBlockTrials, 77));
    }

    TEST(RunTrials, APairEndsWithTheStatusOfEachBlockAndFinishesBeforeACancel)
    {
        for (uint64_t failing : { 6, 7 }) {
            SCOPED_TRACE(failing);
            PairingKernel kernel;
            kernel.failStatus[failing] = EngineStatus::DeckRanOut;
            kernel.failStatus[9] = EngineStatus::EmptyRange;
            EXPECT_EQ(RunTrials(kernel, 20 * kBlockTrials, 5, { 1, nullptr, nullptr }),
                EngineStatus::DeckRanOut);
        }
        // The flag comes during block 4, the first of the pair 4 and 5: both finish.
        PairingKernel kernel;
        std::atomic<bool> cancel { false };
        RunCarry carry;
        RunControl control { 1, nullptr, &cancel };
        control.carry = &carry;
        kernel.cancelFlag = &cancel;
        kernel.cancelAtBlock = 4;
        EXPECT_EQ(RunTrials(kernel, 40 * kBlockTrials, 9, control), EngineStatus::Cancelled);
        EXPECT_EQ(carry.Trials(), 6 * kBlockTrials);
        ExpectSameCounters(kernel, SerialReference(6 * kBlockTrials, 9));
    }

    TEST(ResolveThreadCount, ZeroMeansEveryHardwareThread)
    {
        EXPECT_EQ(ResolveThreadCount(3), 3);
        EXPECT_GE(ResolveThreadCount(0), 1);
    }

} // namespace
} // namespace oddsmill
