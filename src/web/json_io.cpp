#include "web/json_io.h"

namespace oddsmill::web {

using nlohmann::json;

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out)
{
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = uint8_t(text[i]);
        int extra = 0;
        uint32_t c = 0;
        uint32_t least = 0; // overlong forms are refused
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + size_t(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += size_t(extra) + 1;
    }
    return true;
}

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
        if (control.id == -1)
            continue;
        controls.push_back({
            { "id", control.id },
            { "name", control.name != nullptr ? json(control.name) : json(nullptr) },
            { "kind", ControlKindName(control.kind) },
            { "text", Utf16ToUtf8(state.text) },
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
    json hands = json::array();
    for (const HandFigures& hand : figures.hands) {
        json entry = {
            { "index", hand.index },
            { "cards", hand.cards },
            { "ev", hand.ev },
            { "win", hand.win },
            { "lose", hand.lose },
            { "tie", hand.tie },
        };
        for (const auto& [name, value] : hand.extra)
            entry[name] = value;
        hands.push_back(std::move(entry));
    }
    json out = {
        { "game", figures.game },
        { "trials", figures.trials },
        { "trials_run", figures.trialsRun },
        { "hands", std::move(hands) },
    };
    if (figures.range) {
        json categories = json::object();
        for (const auto& [name, count] : figures.range->categories)
            categories[name] = count;
        out["range"] = {
            { "combos", figures.range->combos },
            { "per_combo", figures.range->perCombo },
            { "categories", std::move(categories) },
        };
    }
    return out;
}

std::string ErrorBody(std::string_view message)
{
    return json({ { "error", std::string(message) } }).dump();
}

} // namespace oddsmill::web
