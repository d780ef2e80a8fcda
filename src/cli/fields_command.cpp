// `oddsmill fields GAME`: the named controls of a form with their ids, labels and the texts
// they hold once the form has opened.
#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/text_utf.h"
#include "cli/commands.h"
#include "cli/field_labels.h"

namespace oddsmill::cli {

namespace {

    // FieldsCommand compares these words to decide which JSON keys to write and which values to
    // quote, so a word changed here must be changed there too.
    const char* KindName(ControlKind kind)
    {
        switch (kind) {
        case ControlKind::Static:
            return "label";
        case ControlKind::Edit:
            return "text";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::PushButton:
            return "button";
        case ControlKind::GroupBox:
            return "group";
        case ControlKind::OutputPane:
            return "output";
        }
        // Reached only by a value that matches none of the cases above.
        return "?";
    }

    // The id is kept as text so that its column can be measured like the others; the JSON branch
    // turns it back into a number. The check mark is copied for every control but written only for
    // check boxes.
    struct FieldRow {
        std::string name, id, kind, label, value;
        bool checked, enabled;
    };

    // What the control holds after initialisation: an edit's text, a box's check mark.
    std::string DefaultText(const ControlState& state)
    {
        // Only edits and check boxes have a value to show; all other kinds give an empty text.
        switch (state.control->kind) {
        case ControlKind::Edit:
            return ToUtf8(state.text);
        case ControlKind::CheckBox:
            return state.checked ? "[x]" : "[ ]";
        default:
            return "";
        }
    }

    constexpr size_t kLineSize = 8192; // a row; field texts are short after opening

    // Makes an empty text visible as "" in the table and adds the two characters that the label
    // width allows for.
    std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

// Gathers all rows first, because the table's column widths depend on the longest entry in each
// column.
int FieldsCommand(const std::string& gameName, OutputFormat format)
{
    std::string why;
    // Also refuses a game that is known but has no form yet; the reason becomes the usage error.
    const GameInfo* game = FindAvailableGame(gameName, &why);
    if (game == nullptr)
        return UsageError(why);
    // Constructing the session sends the form its Init message, so the values read below are those
    // of a freshly opened form.
    FormSession form(*game);
    const Dialog& dialog = form.dialog();

    std::vector<FieldRow> rows;
    for (const ControlState& state : dialog.Controls()) {
        const ControlTemplate& control = *state.control;
        // Controls without a name are left out of both output formats.
        if (control.name == nullptr)
            continue;
        rows.push_back({ control.name, std::to_string(control.id), KindName(control.kind),
            FieldLabel(dialog.Template(), control), DefaultText(state), state.checked,
            state.enabled });
    }

    if (format == OutputFormat::Json) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const FieldRow& row : rows) {
            nlohmann::ordered_json entry;
            entry["name"] = row.name;
            // The text came from to_string on an integer, so this conversion cannot fail.
            entry["id"] = std::stoi(row.id);
            entry["kind"] = row.kind;
            entry["label"] = row.label;
            if (row.kind == "text" || row.kind == "output")
                entry["text"] = row.value;
            if (row.kind == "checkbox")
                entry["checked"] = row.checked;
            entry["enabled"] = row.enabled;
            array.push_back(std::move(entry));
        }
        std::printf("%s\n", array.dump(2).c_str());
        return kExitOk;
    }

    // The starting widths are the lengths of the headings NAME, ID, KIND and LABEL, so a column is
    // never narrower than its heading.
    size_t nameWidth = 4, idWidth = 2, kindWidth = 4, labelWidth = 5;
    for (const FieldRow& row : rows) {
        nameWidth = std::max(nameWidth, row.name.size());
        idWidth = std::max(idWidth, row.id.size());
        kindWidth = std::max(kindWidth, row.kind.size());
        // Two more for the quotes put round the label when it is printed: a label of 7 characters
        // needs a width of 9.
        labelWidth = std::max(labelWidth, row.label.size() + 2);
    }
    auto printRow = [&](const std::string& name, const std::string& id, const std::string& kind,
                        const std::string& label, const std::string& value) {
        char line[kLineSize];
        // A row longer than the buffer is cut, never written past its end. The casts are needed
        // because a width given by * must be an int.
        std::snprintf(line, sizeof line, "%-*s  %-*s  %-*s  %-*s  %s", int(nameWidth), name.c_str(),
            int(idWidth), id.c_str(), int(kindWidth), kind.c_str(), int(labelWidth), label.c_str(),
            value.c_str());
        std::string text = line;
        // Removes the padding left when the last column is empty. If nothing but blanks were
        // found, npos + 1 would wrap to 0 and the whole text would go.
        text.erase(text.find_last_not_of(' ') + 1);
        std::printf("%s\n", text.c_str());
    };
    printRow("NAME", "ID", "KIND", "LABEL", "DEFAULT");
    for (const FieldRow& row : rows) {
        // Only edit texts are quoted, so a disabled edit holding 100 reads "100" (disabled), and a
        // disabled button just (disabled).
        std::string value = row.kind == "text" ? Quoted(row.value) : row.value;
        if (!row.enabled)
            value += value.empty() ? "(disabled)" : " (disabled)";
        printRow(row.name, row.id, row.kind, Quoted(row.label), value);
    }
    return kExitOk;
}

} // namespace oddsmill::cli
