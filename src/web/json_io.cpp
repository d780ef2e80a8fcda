/*
 * Builds the JSON that describes dialogs and run figures, and parses request text coming the other
 * way. A dialog is written in two shapes: its fixed template with layout and style bits, and the
 * current state of its controls. Both spell a control's kind through the same function, so the two
 * can be compared. Parsing measures nesting first and hands the text to the parser only if it is
 * shallow enough. No state is kept between calls.
 */
#include "web/json_io.h"

#include "front/figures_json.h"

namespace oddsmill::web {

using nlohmann::json;

// A value that matches no case falls out of the switch and is also named "static".
const char* ControlKindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
        return "static";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::CheckBox:
        return "checkbox";
    case ControlKind::PushButton:
        return "button";
    case ControlKind::GroupBox:
        return "group";
    case ControlKind::OutputPane:
        return "output";
    }
    return "static";
}

json TemplateToJson(const DialogTemplate& dialogTemplate)
{
    json controls = json::array();
    for (const ControlTemplate& control : dialogTemplate.controls) {
        const uint32_t flags = control.flags;
        // A null text is written as "", but a null name as JSON null, so an unnamed control stays
        // distinct from one with an empty name.
        controls.push_back({
            { "id", control.id },
            { "kind", ControlKindName(control.kind) },
            { "text", control.text != nullptr ? control.text : "" },
            { "rect", { control.rect.x, control.rect.y, control.rect.width, control.rect.height } },
            { "name", control.name != nullptr ? json(control.name) : json(nullptr) },
            { "digitsOnly", (flags & kDigitsOnly) != 0 },
            { "disabled", (flags & kDisabled) != 0 },
            { "rightAligned", (flags & kRightAligned) != 0 },
            { "centered", (flags & kCentered) != 0 },
            { "defaultButton", (flags & kDefaultButton) != 0 },
            { "multiline", (flags & kMultiline) != 0 },
        });
    }
    const uint32_t style = dialogTemplate.style;
    return {
        { "id", dialogTemplate.id },
        { "caption", dialogTemplate.caption != nullptr ? dialogTemplate.caption : "" },
        { "width", dialogTemplate.width },
        { "height", dialogTemplate.height },
        { "font", dialogTemplate.font != nullptr ? dialogTemplate.font : "" },
        { "pointSize", dialogTemplate.pointSize },
        { "hasCaption", (style & kHasCaption) != 0 },
        { "hasSystemMenu", (style & kHasSystemMenu) != 0 },
        { "hasMinimizeBox", (style & kHasMinimizeBox) != 0 },
        { "controls", std::move(controls) },
    };
}

json ControlsToJson(const Dialog& dialog)
{
    json controls = json::array();
    for (const ControlState& state : dialog.Controls()) {
        const ControlTemplate& control = *state.control;
        // TemplateToJson does list controls with id -1, so the two arrays can differ in length:
        // match their entries by id, not by position.
        if (control.id == -1)
            continue;
        controls.push_back({
            { "id", control.id },
            { "name", control.name != nullptr ? json(control.name) : json(nullptr) },
            { "kind", ControlKindName(control.kind) },
            { "text", ToUtf8(state.text) },
            { "checked", state.checked },
            { "enabled", state.enabled },
        });
    }
    return controls;
}

json FiguresToJson(const RunFigures& figures)
{
    if (!figures.valid)
        return nullptr;
    return json(FiguresJson(figures));
}

std::string ErrorBody(std::string_view message)
{
    // dump() escapes quotes and control characters, but throws if the message is not valid UTF-8.
    return json({ { "error", std::string(message) } }).dump();
}

namespace {

    // Deep nesting is refused before parsing: a parsed value is copied, compared and
    // written by recursion, and a body of a few hundred thousand brackets would exhaust the
    // stack. For valid JSON this counts exactly the parser's depth; invalid text fails the
    // parse anyway.
    bool NestsDeeperThan(std::string_view text, int limit)
    {
        int depth = 0;
        bool inString = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                // Skips the escaped character, so in "a\"[" the inner quote does not end the
                // string and the bracket is not counted.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                // With a limit of 2, [[1]] passes and [[[ is refused at its third bracket.
                if (++depth > limit)
                    return true;
            } else if (c == ']' || c == '}') {
                // Stray closers can take this below zero and hide later openers, but the parser
                // stops at the first stray one and never descends into them.
                --depth;
            }
        }
        return false;
    }

} // namespace

// Text nested too deeply and text that is not valid JSON give the same discarded value, so callers
// must test is_discarded() before using the result.
json ParseRequestJson(std::string_view text)
{
    if (NestsDeeperThan(text, kMaxRequestDepth))
        return json(json::value_t::discarded);
    // The false turns parse exceptions off; nullptr means no parser callback.
    return json::parse(text, nullptr, false);
}

} // namespace oddsmill::web
