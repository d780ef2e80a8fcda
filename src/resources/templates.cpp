// The selection dialog and the lookup of all six templates.
#include "resources/template_data.h"

namespace oddsmill {

namespace {

    using K = ControlKind;

    // A small dialog of one centred label over the five game buttons, in the order of the
    // games' appearance. The buttons carry the game names so front ends can address them.
    constexpr ControlTemplate kSelectionControls[] = {
        { -1, K::Static, "Select game", { 6, 6, 108, 10 }, kCentered, nullptr },
        { 1019, K::PushButton, "7 card stud hi", { 18, 20, 84, 14 }, 0, "stud-hi" },
        { 1020, K::PushButton, "7 card stud/8", { 18, 38, 84, 14 }, 0, "stud-hilo" },
        { 1018, K::PushButton, "Badugi", { 18, 56, 84, 14 }, 0, "badugi" },
        { 1021, K::PushButton, "2-7 triple draw", { 18, 74, 84, 14 }, 0, "triple-draw" },
        { 1022, K::PushButton, "7 card razz", { 18, 92, 84, 14 }, 0, "razz" },
    };

    constexpr const DialogTemplate* kAllTemplates[] = {
        &kSelectionDialog,
        &kBadugiDialog,
        &kStudHiDialog,
        &kStudHiLoDialog,
        &kTripleDrawDialog,
        &kRazzDialog,
    };

} // namespace

// The selection dialog has no minimize box, unlike the forms.
const DialogTemplate kSelectionDialog = {
    kSelectionTemplate,
    "Oddsmill",
    120,
    114,
    kDialogFont,
    kDialogPointSize,
    kHasCaption | kHasSystemMenu | kModalFrame,
    kSelectionControls,
};

const DialogTemplate* FindTemplate(int id)
{
    for (const DialogTemplate* dialogTemplate : kAllTemplates) {
        if (dialogTemplate->id == id)
            return dialogTemplate;
    }
    return nullptr;
}

std::span<const DialogTemplate* const> AllTemplates() { return kAllTemplates; }

} // namespace oddsmill
