// The list of games, above the games: the one place that knows them all. The shell and the
// forms know only GameInfo (app/games.h); the front ends and the benchmark take the games
// from here and hand them to each launch.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/games.h"

namespace oddsmill {

// Every game, in the order of the selection dialog's buttons, top to bottom.
std::span<const GameInfo> AllGames();

// The game of this name, or null.
const GameInfo* FindGame(std::string_view name);

// The games' names for a message: "stud-hi, stud-hilo, badugi or triple-draw".
std::string GameNamesText();

} // namespace oddsmill
