#include "sim/outcomes.h"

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

}  // namespace oddsmill
