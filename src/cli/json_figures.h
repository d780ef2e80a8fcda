// The JSON of one `run`, built from the launch's run figures (never from the report text).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/dialog.h"
#include "app/shell.h"

namespace oddsmill::cli {

// {"game", "trials", "trials_run", "hands": [...], "range": {...} (with a range hand),
//  "report": {"plain", "forum"}} from a successful run.
nlohmann::ordered_json RunFiguresJson(const Shell& shell);

// One line per hand after the report: "Hand 0: EV 47.70% ± 0.16 (95%: 47.39–48.01)", the EV
// with its standard error and its 95 % interval (kept within 0 to 100); then the breakdown by
// range category, and each hand's final hands when the run counted them.
std::string DetailLines(const RunFigures& figures);

// One hand's final hands as a small table: a heading line naming the hand, a column line,
// then per row its label (rows apart indented under the rows they belong to), share, win and
// EV in percent.
std::string FinalHandLines(const HandFigures& hand);

// {"game", "error", "field"} for a run that showed an error message; "field" is the name of
// the control it is about, left out when it is about none.
nlohmann::ordered_json RunErrorJson(
    const std::string& game, const std::string& message, const ControlState* field = nullptr);

} // namespace oddsmill::cli
