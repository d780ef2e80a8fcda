// Run figures as JSON.
#include "cli/json_figures.h"

#include "app/text_utf.h"
#include "front/figures_json.h"

namespace oddsmill::cli {

nlohmann::ordered_json RunFiguresJson(const Shell& shell)
{
    nlohmann::ordered_json json = FiguresJson(shell.figures);
    json["report"] = { { "plain", ToUtf8(shell.reports.plainReport) },
        { "forum", ToUtf8(shell.reports.forumReport) } };
    return json;
}

nlohmann::ordered_json RunErrorJson(
    const std::string& game, const std::string& message, const ControlState* field)
{
    nlohmann::ordered_json json;
    json["game"] = game;
    json["error"] = message;
    if (field != nullptr)
        json["field"] = FieldName(*field);
    return json;
}


} // namespace oddsmill::cli
