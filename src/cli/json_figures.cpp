// Run figures as JSON.
#include "cli/json_figures.h"

#include "app/text_utf.h"

namespace oddsmill::cli {

nlohmann::ordered_json RunFiguresJson(const Shell& shell)
{
    const RunFigures& figures = shell.figures;
    nlohmann::ordered_json json;
    json["game"] = figures.game;
    json["trials"] = figures.trials;
    json["trials_run"] = figures.trialsRun;
    nlohmann::ordered_json hands = nlohmann::ordered_json::array();
    for (const HandFigures& hand : figures.hands) {
        nlohmann::ordered_json entry;
        entry["index"] = hand.index;
        entry["cards"] = hand.cards;
        entry["ev"] = hand.ev;
        entry["win"] = hand.win;
        entry["lose"] = hand.lose;
        entry["tie"] = hand.tie;
        for (const auto& [name, value] : hand.extra)
            entry[name] = value;
        hands.push_back(std::move(entry));
    }
    json["hands"] = std::move(hands);
    if (figures.range) {
        nlohmann::ordered_json categories = nlohmann::ordered_json::object();
        for (const auto& [name, count] : figures.range->categories)
            categories[name] = count;
        json["range"] = { { "combos", figures.range->combos },
            { "per_combo", figures.range->perCombo }, { "categories", std::move(categories) } };
    }
    json["report"] = { { "plain", ToUtf8(shell.reports.plainReport) },
        { "forum", ToUtf8(shell.reports.forumReport) } };
    return json;
}

nlohmann::ordered_json RunErrorJson(const std::string& game, const std::string& message)
{
    nlohmann::ordered_json json;
    json["game"] = game;
    json["error"] = message;
    return json;
}

} // namespace oddsmill::cli
