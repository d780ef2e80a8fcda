// The tally of the kinds of hand each hand ends its trials with, for the "final hands"
// figures: which share of the trials a hand ends with a flush, a 7 low, a three-card Badugi,
// and how it does with it.
//
// A kernel counts them only when the run asks (RunControl::finalHands): it is built as a
// second instance of its template with the counting on, so the plain kernel does no more
// work than before. Per hand and trial it calls Count(kind, wonAlone, units) once for the
// row its final hand falls in, and once more for each row apart (see FinalHandKind) that the
// trial also belongs to. Rows are a game's own, numbered from 0; every counter is an exact
// integer merged with Add, so the figures do not depend on the thread count.
#pragma once

#include <cstdint>

#include "sim/outcomes.h"

namespace oddsmill {

constexpr int kMaxFinalHandRows = 16;

struct FinalHandTally {
    uint64_t trials = 0; // trials the hand ended with this kind of hand
    uint64_t wins = 0; // of those, won alone (the whole pot: in stud/8 a scoop)
    uint64_t units = 0; // the hand's pot shares over them, in kShareUnits per whole pot
};

struct FinalHandCounts {
    FinalHandTally rows[kMaxFinalHandRows];

    void Count(int row, bool wonAlone, uint64_t units)
    {
        FinalHandTally& tally = rows[row];
        ++tally.trials;
        tally.wins += wonAlone ? 1 : 0;
        tally.units += units;
    }
    void Add(const FinalHandCounts& other)
    {
        for (int r = 0; r < kMaxFinalHandRows; ++r) {
            rows[r].trials += other.rows[r].trials;
            rows[r].wins += other.rows[r].wins;
            rows[r].units += other.rows[r].units;
        }
    }
};

// The share of a pot, in kShareUnits, of a hand that shares the best value with `sharers`
// hands in all (1: alone); 0 for a loss (sharers 0). A table: the trial loops look it up
// per hand, where a division would cost more than the rest of the count.
struct PotUnitsTable {
    uint64_t units[kMaxSharers + 1];
};
constexpr PotUnitsTable MakePotUnitsTable()
{
    PotUnitsTable table {};
    for (int k = 1; k <= kMaxSharers; ++k)
        table.units[k] = kShareUnits / uint64_t(k);
    return table;
}
inline constexpr PotUnitsTable kPotUnitsTable = MakePotUnitsTable();
constexpr uint64_t PotUnits(int sharers) { return kPotUnitsTable.units[sharers]; }

} // namespace oddsmill
