// The JSON the web API speaks: templates, a dialog's control state, a run's figures, and the
// text conversions between the dialogs' UTF-16 and the wire's UTF-8.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/dialog.h"
#include "app/figures.h"
#include "app/text_utf.h"
#include "resources/templates.h"

namespace oddsmill::web {

// "static", "edit", "checkbox", "button", "group", "output".
const char* ControlKindName(ControlKind kind);

// The whole template: caption, size, font, style and every control with its rectangle,
// flags and field name, in template order (which is also the tab order).
nlohmann::json TemplateToJson(const DialogTemplate& dialogTemplate);

// The live state of every addressable control (id other than -1), in template order:
// {id, name, kind, text, checked, enabled}.
nlohmann::json ControlsToJson(const Dialog& dialog);

// The figures of a successful run (FiguresJson, the command line's writer, with the keys
// in this API's sorted order); null when the figures are not valid.
nlohmann::json FiguresToJson(const RunFigures& figures);

// The error body of every refused request.
std::string ErrorBody(std::string_view message);

// Arrays and objects nest at most this deep in a request body.
constexpr int kMaxRequestDepth = 16;

// A request body as JSON; discarded (is_discarded()) when it is not JSON or nests deeper
// than kMaxRequestDepth, which the depth is checked for before anything is built.
nlohmann::json ParseRequestJson(std::string_view text);

} // namespace oddsmill::web
