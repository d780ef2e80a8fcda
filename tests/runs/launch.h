// A launch with one game's form open, driven as the front ends drive it, and the deals the
// tests of every game's runs play.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialog.h"
#include "app/games.h"
#include "app/shell.h"
#include "app/text_utf.h"
#include "registry/games.h"
#include "resources/templates.h"

namespace oddsmill::test {

class Launch {
public:
    explicit Launch(const GameInfo& game, int threads = 2)
        : game_(game)
        , shell_(std::make_unique<Shell>(AllGames()))
        , dialog_(std::make_unique<Dialog>(*FindTemplate(game.templateId)))
    {
        shell_->gameChoice = &game;
        shell_->options.threads = threads;
        game.formProc(*shell_, *dialog_, Message { MessageKind::Init, 0 });
    }
    ~Launch() { game_.formProc(*shell_, *dialog_, Message { MessageKind::Destroy, 0 }); }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    Shell& shell() { return *shell_; }
    void Press(int id) { game_.formProc(*shell_, *dialog_, Message { MessageKind::Command, id }); }
    void Set(std::string_view name, std::string_view text)
    {
        const ControlState* control = dialog_->FindByName(name);
        ASSERT_NE(control, nullptr) << name;
        dialog_->SetText(control->control->id, text);
    }
    // START with the seed given; the run's figures.
    const RunFigures& Start(std::optional<uint64_t> seed)
    {
        shell_->options.seed = seed;
        Press(game_.startId);
        return shell_->figures;
    }
    std::string Output() const { return ToUtf8(dialog_->Text(game_.outputId)); }
    std::string Plain() const { return ToUtf8(shell_->reports.plainReport); }
    std::string Forum() const { return ToUtf8(shell_->reports.forumReport); }

private:
    const GameInfo& game_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<Dialog> dialog_;
};

// A deal of one game: how to fill the form, and whether hand 0 is a range hand.
struct Deal {
    std::string name;
    const GameInfo* game;
    std::vector<std::pair<std::string, std::string>> fields; // after Example, or after Clear
    bool fromExample = true;
    bool rangeHand = false;

    void Fill(Launch& launch) const
    {
        launch.Press(fromExample ? game->exampleId : game->clearId);
        for (const auto& [field, text] : fields)
            launch.Set(field, text);
    }
};

// Every game's Example (a range hand in the stud games), and in the stud games a deal of
// three known hands without one.
inline std::vector<Deal> Deals()
{
    std::vector<Deal> deals;
    for (const GameInfo& game : AllGames()) {
        if (!GameAvailable(game))
            continue;
        const std::string name = game.name;
        const bool stud = game.drawsId == 0;
        deals.push_back({ name + " Example", &game, {}, true, stud });
        if (stud)
            deals.push_back({ name + " known hands", &game,
                { { "hand1", "As Ks 9c" }, { "hand2", "Qh Qd 3s" }, { "hand3", "4c 5d 8h" } },
                false, false });
    }
    return deals;
}

// The value of figure `name` of a hand ("ev", "win", ... or one of the game's own), and its
// standard error.
inline std::pair<double, double> Figure(const HandFigures& hand, const std::string& name)
{
    if (name == "ev")
        return { hand.ev, hand.evSe };
    if (name == "win")
        return { hand.win, hand.winSe };
    if (name == "lose")
        return { hand.lose, hand.loseSe };
    if (name == "tie")
        return { hand.tie, hand.tieSe };
    for (size_t i = 0; i < hand.extra.size(); ++i)
        if (hand.extra[i].first == name)
            return { hand.extra[i].second, hand.extraSe[i] };
    ADD_FAILURE() << "no figure " << name;
    return { 0, 0 };
}

// Every figure and standard error of two runs is the same, to the last bit.
inline void ExpectSameFigures(const RunFigures& a, const RunFigures& b)
{
    EXPECT_EQ(a.trialsRun, b.trialsRun);
    ASSERT_EQ(a.hands.size(), b.hands.size());
    for (size_t h = 0; h < a.hands.size(); ++h) {
        const HandFigures& x = a.hands[h];
        const HandFigures& y = b.hands[h];
        EXPECT_EQ(x.cards, y.cards);
        EXPECT_EQ(x.ev, y.ev) << "hand " << h;
        EXPECT_EQ(x.win, y.win);
        EXPECT_EQ(x.lose, y.lose);
        EXPECT_EQ(x.tie, y.tie);
        EXPECT_EQ(x.evSe, y.evSe) << "hand " << h;
        EXPECT_EQ(x.winSe, y.winSe);
        EXPECT_EQ(x.loseSe, y.loseSe);
        EXPECT_EQ(x.tieSe, y.tieSe);
        EXPECT_EQ(x.extra, y.extra);
        EXPECT_EQ(x.extraSe, y.extraSe);
    }
}

} // namespace oddsmill::test
