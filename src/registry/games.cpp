// A new game is one line here (its folder's game.h and its GameInfo constant).
#include "registry/games.h"

#include "games/badugi/game.h"
#include "games/razz/game.h"
#include "games/stud_hi/game.h"
#include "games/stud_hilo/game.h"
#include "games/triple_draw/game.h"

namespace oddsmill {

namespace {

    // Keep this order in step with the selection dialog's buttons, top to bottom; GameNamesText
    // lists the names in the same order.
    constexpr GameInfo kGames[] = {
        kStudHiGame,
        kStudHiLoGame,
        kBadugiGame,
        kTripleDrawGame,
        kRazzGame,
    };

} // namespace

// The span views a static array, so it stays valid for the whole program.
std::span<const GameInfo> AllGames() { return kGames; }

// The match is exact and case-sensitive; the pointer refers into kGames, so the caller must not
// free it.
const GameInfo* FindGame(std::string_view name)
{
    for (const GameInfo& game : kGames) {
        if (name == game.name)
            return &game;
    }
    return nullptr;
}

std::string GameNamesText()
{
    std::string text;
    const size_t count = std::size(kGames);
    for (size_t i = 0; i < count; ++i) {
        // With five games, entries 1 to 3 are preceded by a comma and entry 4, the last, by " or
        // ".
        if (i > 0)
            text += i + 1 == count ? " or " : ", ";
        text += kGames[i].name;
    }
    return text;
}

} // namespace oddsmill
