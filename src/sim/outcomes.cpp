#include "sim/outcomes.h"

#include <cmath>

namespace oddsmill {

double EquityPercent(const OutcomeCounts& counts, uint64_t trials, double pot)
{
    if (trials == 0)
        return 0;
    const double n = double(trials);
    // Summed win first, then ties by size: the figures the reports print depend on this
    // order of rounding. A share of a half pot halves the whole pot's share exactly.
    const double scale = pot / 100;
    double ev = double(counts.Wins()) * pot / n;
    for (int k = 2; k <= kMaxSharers; ++k)
        if (counts.bySharers[k] != 0)
            ev += double(counts.bySharers[k]) * (kPotShares.percent[k] * scale) / n;
    return ev;
}

ShareMoments MomentsOf(const OutcomeCounts& counts)
{
    ShareMoments moments;
    for (int k = 1; k <= kMaxSharers; ++k)
        moments.AddTrials(kShareUnits / uint64_t(k), counts.bySharers[k]);
    return moments;
}

double ShareError(const ShareMoments& moments, uint64_t trials)
{
    if (trials < 2)
        return 0;
    // n * sum of squares - sum^2 is n times the squared deviations from the mean summed:
    // worked out exactly in 128 bits (n times 5.6e15 overflows 64), so that a deal with one
    // outcome gives exactly 0.
    __extension__ using Wide = unsigned __int128;
    const Wide n = trials;
    const Wide scaledDeviations = n * moments.squares - Wide(moments.sum) * moments.sum;
    const double count = double(trials);
    // The sample variance of one trial's share, in units squared.
    const double variance = double(scaledDeviations) / (count * (count - 1));
    return 100.0 / double(kShareUnits) * std::sqrt(variance / count);
}

double ProportionError(uint64_t count, uint64_t trials)
{
    ShareMoments moments;
    moments.AddTrials(kShareUnits, count);
    return ShareError(moments, trials);
}

OutcomeErrors StandardErrors(const OutcomeCounts& counts, uint64_t trials)
{
    OutcomeErrors errors;
    errors.ev = ShareError(MomentsOf(counts), trials);
    errors.win = ProportionError(counts.Wins(), trials);
    errors.lose = ProportionError(counts.Losses(), trials);
    errors.tie = ProportionError(counts.Ties(), trials);
    return errors;
}

void TraceHandResult(Trace& trace, int hand, const OutcomePercentages& pct)
{
    trace.Print("Hand %d: EV %.1f%% ---- win %.1f%%, lose %.1f%%, tie %.1f%%\n", hand, pct.ev,
        pct.win, pct.lose, pct.tie);
}

OutcomePercentages Percentages(const OutcomeCounts& counts, uint64_t trials)
{
    OutcomePercentages p;
    if (trials == 0)
        return p;
    const double n = double(trials);
    p.win = double(counts.Wins()) * 100 / n;
    p.lose = double(counts.Losses()) * 100 / n;
    p.tie = double(counts.Ties()) * 100 / n;
    p.ev = EquityPercent(counts, trials);
    return p;
}

} // namespace oddsmill
