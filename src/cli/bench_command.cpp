// `oddsmill bench`: evaluator and dealing rates, then one fixed run per available game with
// its trials, time, rate and a signature of every figure, so a change in results shows.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "cli/bench_signature.h"
#include "cli/commands.h"
#include "eval/evaluators.h"
#include "games/form_input.h"
#include "registry/games.h"
#include "sim/driver.h"

namespace oddsmill::cli {

namespace {

    using Clock = std::chrono::steady_clock;

    constexpr int kSampleHands = 1 << 16;
    constexpr int kEvaluationPasses = 200;
    constexpr int kDealingRounds = 2000000;
    constexpr int kDealtPerRound = 7;
    // The scaling rows time a short run on one thread first and size both runs from its
    // rate, so that each lasts about kScalingSeconds: a run of a few milliseconds on every
    // core measures thread start-up, not the engine.
    constexpr uint64_t kProbeTrials = 2097152;
    constexpr double kScalingSeconds = 0.3;
    constexpr int kScalingRounds = 3;

    // Reads the clock once more and gives fractional seconds; the steady clock never runs
    // backwards, so the result is never negative.
    double SecondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // kSampleHands random hands of `size` distinct cards, as indexes into `deck`.
    std::vector<const Card*> SampleHands(Deck& deck, int size)
    {
        Rng rng;
        std::vector<const Card*> hands;
        // The hands lie end to end with no separators: with size 7, hand 3 takes entries 21 to 27.
        // BenchEvaluator steps through them with the same stride.
        hands.reserve(size_t(kSampleHands) * size_t(size));
        for (int h = 0; h < kSampleHands; ++h) {
            Card* dealt[kDeckSize];
            // The whole hand is dealt before any card goes back, which is what keeps its cards
            // distinct. Returning them afterwards makes the deck full again for the next hand. The
            // size must not exceed kDeckSize, the length of the array.
            for (int i = 0; i < size; ++i)
                dealt[i] = DealCard(deck, rng);
            for (int i = 0; i < size; ++i) {
                hands.push_back(dealt[i]);
                ReturnCard(deck, dealt[i]);
            }
        }
        return hands;
    }

    // Deals the hands before the clock starts, so only evaluation is timed. Taking the evaluator
    // as a template parameter gives each lambda its own copy of the loop, where the call can be
    // inlined.
    template <class Evaluate> void BenchEvaluator(const char* name, int size, Evaluate evaluate)
    {
        Deck deck;
        BuildDeck(deck);
        // The list holds card pointers that came from this deck, so the deck stays in scope as
        // long as the hands are used.
        const std::vector<const Card*> hands = SampleHands(deck, size);
        // Summing and printing the values keeps the evaluator calls from being optimised away. The
        // sum may wrap, which is well defined for an unsigned type.
        uint64_t checksum = 0;
        const auto start = Clock::now();
        for (int pass = 0; pass < kEvaluationPasses; ++pass) {
            for (int h = 0; h < kSampleHands; ++h)
                checksum += evaluate(&hands[size_t(h) * size_t(size)]);
        }
        const double seconds = SecondsSince(start);
        // If the 13,107,200 evaluations took 0.1 seconds, the line would show 131.1 M hands/s.
        const double count = double(kEvaluationPasses) * kSampleHands;
        std::printf("%-22s %8.1f M hands/s  (checksum %016" PRIx64 ")\n", name,
            count / seconds / 1e6, checksum);
    }

    // Times dealing and returning together, including the small cost of CardIndex and the sum.
    // Each round puts its seven cards back, so every round starts from a full deck.
    void BenchDealing()
    {
        Deck deck;
        BuildDeck(deck);
        Rng rng;
        uint64_t checksum = 0;
        const auto start = Clock::now();
        for (int round = 0; round < kDealingRounds; ++round) {
            Card* dealt[kDealtPerRound];
            for (Card*& card : dealt) {
                card = DealCard(deck, rng);
                checksum += uint64_t(CardIndex(deck, card));
            }
            for (Card* card : dealt)
                ReturnCard(deck, card);
        }
        const double seconds = SecondsSince(start);
        // 2,000,000 rounds of 7 cards are 14,000,000 cards; 0.14 seconds in all would print as
        // 10.00 ns per card.
        const double cards = double(kDealingRounds) * kDealtPerRound;
        std::printf("%-22s %8.2f ns per card  (checksum %016" PRIx64 ")\n", "DealCard + ReturnCard",
            seconds / cards * 1e9, checksum);
    }

    // The Example's trials per second on `threads` engine threads, 0 when the run fails.
    double ExampleRate(const GameInfo& game, int threads, uint64_t trials)
    {
        FormSession form(game);
        form.shell().options.threads = threads;
        form.Command(game.exampleId);
        form.dialog().SetText(game.trialsId, std::to_string(trials));
        const auto start = Clock::now();
        const std::string output = form.Start();
        const double seconds = SecondsSince(start);
        const RunFigures& figures = form.shell().figures;
        if (IsErrorMessage(output) || !figures.valid)
            return 0;
        return double(figures.trialsRun) / seconds;
    }

    // Trials for about `seconds` at `rate`, in whole blocks and within the trials field's
    // limit.
    uint64_t TrialsFor(double rate, double seconds)
    {
        const double wanted = std::max(rate * seconds, double(kProbeTrials));
        const uint64_t blocks = uint64_t(wanted / double(kBlockTrials)) + 1;
        return std::min(blocks * kBlockTrials, uint64_t(kMaxTrials) / kBlockTrials * kBlockTrials);
    }

    // Runs the Example with the game's own trial count and prints one table row. A failed run
    // prints the form's output text in place of the figures, and the caller goes on to the next
    // game.
    void BenchGame(const GameInfo& game, int threads)
    {
        FormSession form(game);
        form.shell().options.threads = threads;
        form.Command(game.exampleId);
        form.dialog().SetText(game.trialsId, std::string_view(game.benchTrials));
        const auto start = Clock::now();
        const std::string output = form.Start();
        const double seconds = SecondsSince(start);
        const RunFigures& figures = form.shell().figures;
        if (IsErrorMessage(output) || !figures.valid) {
            std::printf("%-12s %s\n", game.name, output.c_str());
            return;
        }
        std::printf("%-12s %12" PRIu64 " %9.3f %14.0f  %016" PRIx64 "\n", game.name,
            figures.trialsRun, seconds, double(figures.trialsRun) / seconds,
            FiguresSignature(figures));
        // Pushes the row out as soon as its game ends, even when standard output is a pipe or a
        // file.
        std::fflush(stdout);
    }

} // namespace

int BenchCommand(int threads)
{
    BuildRankTables();
    BenchEvaluator(
        "EvaluateHigh", 7, [](const Card* const* cards) { return uint64_t(EvaluateHigh(cards)); });
    BenchEvaluator("EvaluateDeuceToSeven", 5,
        [](const Card* const* cards) { return uint64_t(EvaluateDeuceToSeven(cards)); });
    BenchDealing();

    std::printf(
        "\n%-12s %12s %9s %14s  %s\n", "game", "trials", "seconds", "trials/s", "signature");
    for (const GameInfo& game : AllGames()) {
        if (game.formProc == nullptr) {
            std::printf("%-12s not available yet\n", game.name);
            continue;
        }
        BenchGame(game, threads);
    }

    // Per-core speed and how it scales: one thread against every core, the same Example.
    const int cores = ResolveThreadCount(0);
    std::printf("\n%-12s %14s %14s %8s  (trials/s, %d threads)\n", "scaling", "1 thread",
        "all threads", "speedup", cores);
    for (const GameInfo& game : AllGames()) {
        if (game.formProc == nullptr)
            continue;
        const double probe = ExampleRate(game, 1, kProbeTrials);
        const uint64_t oneTrials = TrialsFor(probe, kScalingSeconds);
        const uint64_t allTrials = TrialsFor(probe * cores, kScalingSeconds);
        // Other work on a shared machine slows single runs: alternate, take medians.
        double ones[kScalingRounds] = {};
        double alls[kScalingRounds] = {};
        for (int round = 0; probe > 0 && round < kScalingRounds; ++round) {
            ones[round] = ExampleRate(game, 1, oneTrials);
            alls[round] = ExampleRate(game, cores, allTrials);
        }
        std::sort(ones, ones + kScalingRounds);
        std::sort(alls, alls + kScalingRounds);
        const double one = ones[kScalingRounds / 2];
        const double all = alls[kScalingRounds / 2];
        std::printf("%-12s %14.0f %14.0f %7.1fx\n", game.name, one, all, one > 0 ? all / one : 0.0);
        std::fflush(stdout);
    }
    return kExitOk;
}

} // namespace oddsmill::cli
