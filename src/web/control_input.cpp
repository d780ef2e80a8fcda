/*
 * Turns the JSON controls of a command into writes on a dialog, in two passes. CheckControls
 * resolves and validates the entries against a dialog it cannot change and collects ControlChange
 * values; ApplyControls then writes them. The second pass must run only when the first returned no
 * Refusal, because changes collected before a fault stay in the vector. A malformed entry gives
 * status 400, a change to a disabled control 409.
 */
#include "web/control_input.h"

#include "front/figures_json.h"
#include "web/json_io.h"

namespace oddsmill::web {

using nlohmann::json;

const ControlState* ResolveControl(const Dialog& dialog, const json& ref)
{
    if (ref.is_number_integer()) {
        const int64_t id = ref.get<int64_t>();
        // The range is tested on the 64-bit value, before the cast to int: 4294967297 would
        // otherwise be narrowed to id 1. An unsigned number too large for int64_t comes out
        // negative and is refused too.
        if (id < 0 || id > 0xFFFF)
            return nullptr;
        return dialog.Find(int(id));
    }
    if (!ref.is_string())
        return nullptr;
    const std::string& text = ref.get_ref<const std::string&>();
    // At most five digits keep stoi at 99999 or below, so it cannot throw. A longer run of digits
    // such as "123456" is looked up as a field name instead.
    if (!text.empty() && text.size() <= 5
        && text.find_first_not_of("0123456789") == std::string::npos)
        return dialog.Find(std::stoi(text));
    return dialog.FindByName(text);
}

std::string Describe(const json& ref)
{
    // A structure is named by its kind, never written out: its text could be as long as
    // the body allows.
    if (ref.is_array())
        return "an array";
    if (ref.is_object())
        return "an object";
    // Numbers, booleans and null have no string to take, so they are quoted in their JSON
    // spelling.
    std::string text = ref.is_string() ? ref.get<std::string>() : ref.dump();
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    return text;
}

std::string NameOf(const ControlState& state) { return FieldName(state); }

std::optional<Refusal> CheckControls(
    const Dialog& dialog, const json& controls, std::vector<ControlChange>& changes)
{
    if (controls.is_null())
        return std::nullopt;
    if (!controls.is_array())
        return Refusal(400, "controls must be an array of {id, text, checked}");
    for (const json& entry : controls) {
        if (!entry.is_object() || !entry.contains("id"))
            return Refusal(400, "each control needs an id");
        const ControlState* state = ResolveControl(dialog, entry["id"]);
        if (state == nullptr)
            return Refusal(400, "unknown control: " + Describe(entry["id"]));
        // Both optionals start empty: a member the entry leaves out stays untouched, and an entry
        // with only an id is accepted and changes nothing.
        ControlChange change { state->control->id, std::nullopt, std::nullopt };
        if (entry.contains("text")) {
            const json& text = entry["text"];
            if (!text.is_string())
                return Refusal(400, "the text of " + NameOf(*state) + " must be a string");
            if (state->control->kind != ControlKind::Edit)
                return Refusal(400, NameOf(*state) + " is not an edit");
            std::u16string wide;
            if (!FromUtf8(text.get_ref<const std::string&>(), wide))
                return Refusal(400, "the text of " + NameOf(*state) + " is not UTF-8");
            // The length is counted in UTF-16 units after the conversion, so a character outside
            // the basic plane counts as two.
            if (wide.size() > kMaxFieldLength)
                return Refusal(400,
                    NameOf(*state) + " is longer than " + std::to_string(kMaxFieldLength)
                        + " characters");
            // Commands carry the controls whether or not they were edited, so a disabled control
            // may repeat its present text; only a different one is refused.
            if (!state->enabled && wide != state->text)
                return Refusal(409, NameOf(*state) + " is disabled");
            change.text = std::move(wide);
        }
        if (entry.contains("checked")) {
            const json& checked = entry["checked"];
            if (!checked.is_boolean())
                return Refusal(400, "checked of " + NameOf(*state) + " must be true or false");
            if (state->control->kind != ControlKind::CheckBox)
                return Refusal(400, NameOf(*state) + " is not a check box");
            if (!state->enabled && checked.get<bool>() != state->checked)
                return Refusal(409, NameOf(*state) + " is disabled");
            change.checked = checked.get<bool>();
        }
        // Entries are not compared with each other. An id given twice yields two changes, and the
        // later one wins when they are applied in order.
        changes.push_back(std::move(change));
    }
    return std::nullopt;
}

void ApplyControls(Dialog& dialog, const std::vector<ControlChange>& changes)
{
    // A checked change holds at most one of the two values, since text requires an edit and a
    // check mark requires a check box.
    for (const ControlChange& change : changes) {
        if (change.text)
            dialog.SetText(change.id, std::u16string_view(*change.text));
        if (change.checked)
            dialog.SetChecked(change.id, *change.checked);
    }
}

} // namespace oddsmill::web
