// The controls a command carries: which control an id or field name means, and the
// checks and writes of the texts and check marks the page sends with every command.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "cards/text.h"

namespace oddsmill::web {

constexpr size_t kMaxFieldLength = kInputTextSize - 1; // what the input buffer can hold

// Why a request is refused: its HTTP status and message.
struct Refusal {
    Refusal(int refusalStatus, std::string refusalMessage)
        : status(refusalStatus)
        , message(std::move(refusalMessage))
    {
    }
    int status;
    std::string message;
};

// A control named by its numeric id, its id as text, or its field name; null otherwise.
const ControlState* ResolveControl(const Dialog& dialog, const nlohmann::json& ref);
// The reference as the messages quote it, cut to a readable length.
std::string Describe(const nlohmann::json& ref);
// The field name of a control, or its id when it has none.
std::string NameOf(const ControlState& state);

// One entry of a command's controls, checked.
struct ControlChange {
    int id;
    std::optional<std::u16string> text;
    std::optional<bool> checked;
};

// Checks every entry of `controls` (an array of {id, text, checked}, or null for none)
// before anything is written, so a refused command leaves the dialog as it was. The
// entries go to `changes`; the first fault is returned.
std::optional<Refusal> CheckControls(
    const Dialog& dialog, const nlohmann::json& controls, std::vector<ControlChange>& changes);
void ApplyControls(Dialog& dialog, const std::vector<ControlChange>& changes);

} // namespace oddsmill::web
