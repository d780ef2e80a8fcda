/*
 * Turns the figures of a run into one JSON object and names a control for messages. The run-wide
 * values come first, then one entry per hand, then the range block and the deal rules, and
 * ordered_json keeps the keys in the order they are assigned here. Optional parts are left out or
 * null when the run has no such figures, so a reader has to allow for both.
 */
#include "front/figures_json.h"

namespace oddsmill {

nlohmann::ordered_json FiguresJson(const RunFigures& figures)
{
    nlohmann::ordered_json json;
    json["game"] = figures.game;
    json["trials"] = figures.trials;
    json["trials_run"] = figures.trialsRun;
    json["cancelled"] = figures.cancelled;
    // Null, not 0, tells a reader that no precision was set.
    json["precision"] = figures.precision > 0 ? nlohmann::ordered_json(figures.precision) : nullptr;
    json["exact"] = figures.exact;
    if (figures.exact)
        json["deals"] = figures.trialsRun;
    json["seed"] = figures.seed;
    json["seed_run"] = figures.seedRun;
    nlohmann::ordered_json hands = nlohmann::ordered_json::array();
    for (const HandFigures& hand : figures.hands) {
        nlohmann::ordered_json entry;
        entry["index"] = hand.index;
        entry["cards"] = hand.cards;
        entry["ev"] = hand.ev;
        entry["ev_se"] = hand.evSe;
        entry["win"] = hand.win;
        entry["win_se"] = hand.winSe;
        entry["lose"] = hand.lose;
        entry["lose_se"] = hand.loseSe;
        entry["tie"] = hand.tie;
        entry["tie_se"] = hand.tieSe;
        // The extra figures become keys of the entry itself, each followed by its error. extraSe
        // may be shorter than extra; the errors it lacks are written as 0.0.
        for (size_t i = 0; i < hand.extra.size(); ++i) {
            const auto& [name, value] = hand.extra[i];
            entry[name] = value;
            entry[name + "_se"] = i < hand.extraSe.size() ? hand.extraSe[i] : 0.0;
        }
        // Without finalHands the key is absent; with it, a hand that has no rows still gets an
        // empty array.
        if (figures.finalHands) {
            nlohmann::ordered_json rows = nlohmann::ordered_json::array();
            for (const FinalHandRow& row : hand.finalHands)
                rows.push_back({ { "name", row.name }, { "label", row.label },
                    { "trials", row.trials }, { "share", row.share }, { "win", row.win },
                    { "ev", row.ev }, { "apart", row.apart },
                    { "part_of",
                        row.partOf.empty() ? nlohmann::ordered_json(nullptr)
                                           : nlohmann::ordered_json(row.partOf) } });
            entry["final_hands"] = std::move(rows);
        }
        hands.push_back(std::move(entry));
    }
    json["hands"] = std::move(hands);
    if (figures.range) {
        nlohmann::ordered_json categories = nlohmann::ordered_json::object();
        for (const auto& [name, count] : figures.range->categories)
            categories[name] = count;
        json["range"] = { { "combos", figures.range->combos },
            { "per_combo", figures.range->perCombo }, { "categories", std::move(categories) } };
        // Added only after json["range"] has been assigned, since that assignment replaces the
        // whole value.
        if (!figures.range->byCategory.empty()) {
            nlohmann::ordered_json byCategory = nlohmann::ordered_json::array();
            for (const CategoryFigures& category : figures.range->byCategory)
                byCategory.push_back({ { "category", category.name }, { "label", category.label },
                    { "combos", category.combos }, { "trials", category.trials },
                    { "ev", category.ev } });
            json["range"]["by_category"] = std::move(byCategory);
        }
    }
    // These land at the top level beside the run's own keys, so a rule named like one of them
    // would overwrite its value.
    for (const auto& [name, share] : figures.dealRules)
        json[name] = share;
    return json;
}

std::string FieldName(const ControlState& state)
{
    // A control without a name goes by its id in decimal, so the result is not empty for a null
    // name.
    const char* name = state.control->name;
    return name != nullptr ? std::string(name) : std::to_string(state.control->id);
}

} // namespace oddsmill
