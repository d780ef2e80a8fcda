// The six dialogs as data: the selection dialog and the five game forms.
#pragma once

#include <cstdint>
#include <span>

namespace oddsmill {

enum class ControlKind : uint8_t {
    Static, // a label
    Edit, // single-line edit with horizontal scrolling
    CheckBox,
    PushButton,
    GroupBox,
    OutputPane, // the static text inside the "Output" group that shows the report
};

enum ControlFlags : uint32_t {
    kDigitsOnly = 1u << 0, // the keyboard accepts digits only
    kDisabled = 1u << 1, // created disabled
    kRightAligned = 1u << 2,
    kCentered = 1u << 3,
    kDefaultButton = 1u << 4,
    kMultiline = 1u << 5,
};

struct DialogRect {
    int16_t x, y, width, height; // dialog units
};

struct ControlTemplate {
    int id; // -1 for labels and group boxes that no code addresses
    ControlKind kind;
    const char* text; // initial text or label
    DialogRect rect;
    uint32_t flags; // ControlFlags
    const char* name; // field name for scripts and the web page; null for unnamed labels
};

enum DialogStyle : uint32_t {
    kHasCaption = 1u << 0,
    kHasSystemMenu = 1u << 1,
    kHasMinimizeBox = 1u << 2,
    kModalFrame = 1u << 3,
};

struct DialogTemplate {
    int id; // 130 Badugi, 131 stud high, 132 selection, 133 stud high-low,
            // 134 triple draw, 135 razz
    const char* caption;
    int16_t width, height; // dialog units
    const char* font; // "MS Shell Dlg"
    int pointSize; // 8
    uint32_t style; // DialogStyle
    std::span<const ControlTemplate> controls;
};

constexpr int kSelectionTemplate = 132;
constexpr int kBadugiTemplate = 130;
constexpr int kStudHiTemplate = 131;
constexpr int kStudHiLoTemplate = 133;
constexpr int kTripleDrawTemplate = 134;
constexpr int kRazzTemplate = 135;

// The template with this id, or null.
const DialogTemplate* FindTemplate(int id);
// All six, selection first.
std::span<const DialogTemplate* const> AllTemplates();

} // namespace oddsmill
