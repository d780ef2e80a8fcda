/*
 * Turns one hand's tally into rows of percentages, matching kinds and tally rows by index.
 */
#include "games/final_hand_rows.h"

#include <cassert>

namespace oddsmill {

std::vector<FinalHandRow> FinalHandRows(
    const FinalHandCounts& counts, uint64_t trialsRun, std::span<const FinalHandKind> kinds)
{
    assert(kinds.size() <= size_t(kMaxFinalHandRows));
    std::vector<FinalHandRow> rows;
    for (size_t r = 0; r < kinds.size(); ++r) {
        const FinalHandTally& tally = counts.rows[r];
        // Besides dropping the row, this keeps the divisions by trials below from dividing by
        // zero.
        if (tally.trials == 0)
            continue;
        FinalHandRow row;
        row.name = kinds[r].name;
        row.label = kinds[r].label;
        row.apart = kinds[r].apart;
        row.partOf = kinds[r].partOf != nullptr ? kinds[r].partOf : "";
        row.trials = tally.trials;
        const double trials = double(tally.trials);
        // Share is of the whole run, win and ev of this row's own trials: 200 of 1000 trials with
        // 50 wins give share 20 and win 25.
        row.share = trialsRun > 0 ? 100.0 * trials / double(trialsRun) : 0;
        row.win = 100.0 * double(tally.wins) / trials;
        row.ev = 100.0 * double(tally.units) / (trials * double(kShareUnits));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace oddsmill
