// The one writer of a run's figures as JSON, for the command line and the web API alike.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "app/dialog.h"
#include "app/figures.h"

namespace oddsmill {

// {"game", "trials", "trials_run", "cancelled", "precision" (null for none), "seed",
// "seed_run", "hands": [{"index", "cards", "ev", "ev_se", "win", "win_se", "lose", "lose_se",
// "tie", "tie_se", ...the game's own figures, each followed by its "<name>_se"}],
// "range": {"combos", "per_combo", "categories", "by_category": [{"category", "label", "combos",
// "trials", "ev": [by hand]}] of the categories holding combinations} (with a range hand only),
// "discards_shuffled" / "community_card" (percent of the trials run, only when some trial
// needed that rule)}, keys in this order; every "_se" is a standard error in percentage
// points. The figures must be valid.
nlohmann::ordered_json FiguresJson(const RunFigures& figures);

// How a message names the control it is about in JSON: the control's field name ("hand1"),
// or its id as text for a control without one.
std::string FieldName(const ControlState& state);

} // namespace oddsmill
