// How an engine run ended. Every engine, the trial driver and the runs that turn a status
// into its message use these names; no code matches a bare number.
#pragma once

#include <cstdint>

namespace oddsmill {

enum class EngineStatus : int32_t {
    Ok = 0,
    DuplicateCard = 1, // a card given twice: the record names it (dupRank, dupSuit)
    DeckRanOut = 2, // a trial needed more cards than the Deck held
    EmptyRange = 3, // a stud range hand without combinations (the runs never allow it)
    NoExactMode = 4, // exact mode asked of a game or deal the engine cannot enumerate
    TooManyDeals = 5, // exact mode asked of more deals than enumerate in about a minute
    Cancelled = 100, // the run's cancel flag stopped it between blocks
};

} // namespace oddsmill
