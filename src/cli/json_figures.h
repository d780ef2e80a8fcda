// The JSON of one `run`, built from the launch's run figures (never from the report text).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/shell.h"

namespace oddsmill::cli {

// {"game", "trials", "trials_run", "hands": [...], "range": {...} (with a range hand),
//  "report": {"plain", "forum"}} from a successful run.
nlohmann::ordered_json RunFiguresJson(const Shell& shell);

// {"game", "error"} for a run that showed an error message.
nlohmann::ordered_json RunErrorJson(const std::string& game, const std::string& message);

} // namespace oddsmill::cli
