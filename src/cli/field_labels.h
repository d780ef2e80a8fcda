// The label a person sees for a control of a form.
#pragma once

#include <string>

#include "resources/templates.h"

namespace oddsmill::cli {

// A button's or check box's own text; for an edit, the static text just left of it on its
// row, else the one just above it, with the heading above that when there is one ("2nd
// draw: pat"); an edit under another edit of the same column shares that one's label, as
// the hand fields share "Regular hands"; else the caption of the group box around it;
// else "".
std::string FieldLabel(const DialogTemplate& dialog, const ControlTemplate& control);

} // namespace oddsmill::cli
