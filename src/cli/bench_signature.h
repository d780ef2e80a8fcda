// The signature `oddsmill bench` prints: a hash of every figure of a run.
#pragma once

#include <cstdint>

#include "app/figures.h"

namespace oddsmill::cli {

// FNV-1a over the trial counts, every hand's cards and figures (the bit patterns of the
// doubles, names included) and the range counts. Equal runs give equal signatures.
uint64_t FiguresSignature(const RunFigures& figures);

} // namespace oddsmill::cli
