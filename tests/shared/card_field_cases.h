// The texts players type into card fields, for every card field of every game whose form has
// landed: what each run must play, or the message it must refuse it with. The command line's
// form layer and the web API run the same table (tests/cli, tests/web).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games.h"
#include "registry/games.h"
#include "resources/templates.h"

namespace oddsmill::testing {

// A field to fill in (its text) or a check box to tick, by field name.
struct FieldSetting {
    std::string name;
    std::string text;
    bool tick = false;
};

// One START over a freshly opened form.
struct CardFieldRun {
    const GameInfo* game;
    std::string label; // "badugi hand3 suit symbols", for failure traces
    std::vector<FieldSetting> settings;
    std::string field; // the card field under test
    // A refusal: the whole message, about `field`. Empty when the run must give a report.
    std::string error;
    // A report: how many hands it has, the hand whose cards come from `field` (-1: none)
    // and how the figures show them, open positions ("--") after them left out; for the dead
    // cards, the report's dead-cards line.
    size_t hands = 0;
    int hand = -1;
    std::string cards;
    std::string deadLine;
};

// A text and the cards it reads as (empty: none), or the token it is refused at.
struct CardText {
    const char* what;
    const char* text;
    std::vector<const char*> cards;
    const char* badToken = nullptr;
};

// For hands, dead cards and the board: cards that clash with nothing the runs put around them.
inline const std::vector<CardText>& ListTexts()
{
    static const std::vector<CardText> texts = {
        { "typo after good cards", "9s 9d 9x", {}, "9x" },
        { "10 for the ten", "10h", { "Th" } },
        { "suit symbols", "A\u2665 10\u2663", { "Ah", "Tc" } },
        { "emoji suit symbols", "a\u2665\uFE0F, t\u2663\uFE0F", { "Ah", "Tc" } },
        { "commas", "ah,tc", { "Ah", "Tc" } },
        { "trailing blanks", "ah tc   ", { "Ah", "Tc" } },
        { "empty", "", {} },
    };
    return texts;
}

// The same for the door card, which takes one card.
inline const std::vector<CardText>& DoorTexts()
{
    static const std::vector<CardText> texts = {
        { "typo after the card", "ah 9x", {}, "9x" },
        { "10 for the ten", "10h", { "Th" } },
        { "a suit symbol", "A\u2665", { "Ah" } },
        { "an emoji suit symbol", "a\u2665\uFE0F", { "Ah" } },
        { "a comma", "ah,", { "Ah" } },
        { "trailing blanks", "ah   ", { "Ah" } },
        { "empty", "", {} },
    };
    return texts;
}

// The range categories a door or board run ticks, the first the form has: rolled up takes
// the door card's trips, a two-card low takes hole cards behind any door.
inline bool IsRangeCategoryBox(std::string_view name)
{
    return name == "rolled_up" || name == "two_low_all";
}

// The hands the runs play beside the field under test.
constexpr const char* kOtherHands[] = { "2s 3d", "4s 5d" };

inline std::string FieldWordsOf(std::string_view name)
{
    if (name == "dead")
        return "dead cards";
    if (name == "door")
        return "door card";
    if (name.starts_with("hand"))
        return "hand " + std::string(name.substr(4));
    return std::string(name);
}

inline std::string JoinCards(const std::vector<const char*>& cards)
{
    std::string text;
    for (const char* card : cards)
        text += (text.empty() ? "" : " ") + std::string(card);
    return text;
}

inline std::vector<CardFieldRun> CardFieldRuns()
{
    std::vector<CardFieldRun> runs;
    for (const GameInfo& game : AllGames()) {
        if (game.formProc == nullptr)
            continue;
        const DialogTemplate& form = *FindTemplate(game.templateId);
        std::vector<std::string> handBoxes;
        bool hasDoor = false;
        bool hasBoard = false;
        bool hasDraws = false;
        std::string category; // the range category the door and board runs tick
        for (const ControlTemplate& control : form.controls) {
            if (control.name == nullptr)
                continue;
            const std::string_view name = control.name;
            if (control.kind == ControlKind::CheckBox && category.empty()
                && IsRangeCategoryBox(name))
                category = name;
            if (control.kind != ControlKind::Edit)
                continue;
            if (name.starts_with("hand") && (control.flags & kDisabled) == 0)
                handBoxes.emplace_back(name);
            hasDoor = hasDoor || name == "door";
            hasBoard = hasBoard || name == "board";
            hasDraws = hasDraws || name == "draws";
        }
        std::vector<FieldSetting> base = { { "trials", "5000" } };
        if (hasDraws)
            base.push_back({ "draws", "1" });

        auto add = [&](const std::string& field, const CardText& text,
                       std::vector<FieldSetting> settings, CardFieldRun run) {
            run.game = &game;
            run.label = std::string(game.name) + " " + field + " " + text.what;
            run.field = field;
            settings.push_back({ field, text.text });
            run.settings = std::move(settings);
            if (text.badToken != nullptr) {
                run.error
                    = "Error: " + FieldWordsOf(field) + ": \"" + text.badToken + "\" is not a card";
                run.hand = -1;
            }
            runs.push_back(std::move(run));
        };

        // Each hand box, the two other hands in the first boxes besides it.
        for (size_t box = 0; box < handBoxes.size(); ++box) {
            std::vector<FieldSetting> settings = base;
            int before = 0;
            size_t others = 0;
            for (size_t other = 0; other < handBoxes.size() && others < 2; ++other) {
                if (other == box)
                    continue;
                settings.push_back({ handBoxes[other], kOtherHands[others++] });
                before += other < box ? 1 : 0;
            }
            for (const CardText& text : ListTexts()) {
                CardFieldRun run;
                run.hands = text.cards.empty() ? 2 : 3;
                run.hand = text.cards.empty() ? -1 : before;
                run.cards = JoinCards(text.cards);
                add(handBoxes[box], text, settings, run);
            }
        }

        std::vector<FieldSetting> twoHands = base;
        twoHands.push_back({ handBoxes[0], kOtherHands[0] });
        twoHands.push_back({ handBoxes[1], kOtherHands[1] });
        for (const CardText& text : ListTexts()) {
            CardFieldRun run;
            run.hands = 2;
            run.deadLine = text.cards.empty() ? "Dead cards: none"
                                              : "Dead cards: " + JoinCards(text.cards) + " ";
            add("dead", text, twoHands, run);
        }

        // The range hand, of one category that takes some hole cards behind any door.
        std::vector<FieldSetting> range = twoHands;
        range.push_back({ category, "", true });
        if (hasDoor) {
            for (const CardText& text : DoorTexts()) {
                CardFieldRun run;
                run.hands = text.cards.empty() ? 2 : 3;
                run.hand = text.cards.empty() ? -1 : 0;
                run.cards = "xx xx " + JoinCards(text.cards);
                add("door", text, range, run);
            }
        }
        if (hasDoor && hasBoard) {
            std::vector<FieldSetting> door = range;
            door.push_back({ "door", "7c" });
            for (const CardText& text : ListTexts()) {
                CardFieldRun run;
                run.hands = 3;
                run.hand = 0;
                run.cards = "xx xx 7c" + (text.cards.empty() ? "" : " " + JoinCards(text.cards));
                add("board", text, door, run);
            }
        }
    }
    return runs;
}

// Checks one run's outcome: the output pane's text, the run's figures as JSON (null after a
// refusal) and the field the message names (null for none).
inline void ExpectCardFieldOutcome(const CardFieldRun& run, const std::string& output,
    const nlohmann::json& figures, const nlohmann::json& field)
{
    SCOPED_TRACE(run.label);
    if (!run.error.empty()) {
        EXPECT_EQ(output, run.error);
        EXPECT_TRUE(figures.is_null());
        EXPECT_EQ(field, run.field);
        return;
    }
    ASSERT_TRUE(figures.is_object()) << output;
    EXPECT_TRUE(field.is_null());
    ASSERT_EQ(figures["hands"].size(), run.hands) << output;
    if (run.hand >= 0) {
        const std::string cards = figures["hands"][size_t(run.hand)]["cards"];
        ASSERT_EQ(cards.substr(0, run.cards.size()), run.cards) << output;
        std::string open = cards.substr(run.cards.size());
        while (open.starts_with(" --"))
            open = open.substr(3);
        EXPECT_EQ(open, "") << cards;
    }
    if (!run.deadLine.empty()) {
        const size_t line = output.find('\n') + 1;
        EXPECT_EQ(output.substr(line, output.find('\n', line) - line), run.deadLine);
    }
}

} // namespace oddsmill::testing
