// The razz form: the stud/8 form's low side on a layout of our own. Its controls keep the
// stud/8 form's ids and names, so one reader serves the low ranges of both; a razz range is
// described by its lows alone, so the high categories are left out. The hand rows abut
// rather than overlap, and the presets stand under a label of their own inside the range
// group.
#include "resources/template_data.h"

namespace oddsmill {

namespace {

    using K = ControlKind;

    constexpr ControlTemplate kRazzControls[] = {
        { -1, K::Static, "Number of trials", { 6, 6, 60, 12 }, 0, nullptr },
        { 1011, K::Edit, "", { 96, 6, 66, 12 }, kDigitsOnly, "trials" },
        { -1, K::Static, "Dead cards", { 6, 18, 84, 8 }, 0, nullptr },
        { 1008, K::Edit, "", { 96, 18, 150, 12 }, 0, "dead" },
        { -1, K::Static, "Regular hands", { 6, 42, 84, 8 }, 0, nullptr },
        { 1001, K::Edit, "", { 6, 54, 102, 12 }, 0, "hand1" },
        { 1002, K::Edit, "", { 6, 66, 102, 12 }, 0, "hand2" },
        { 1003, K::Edit, "", { 6, 78, 102, 12 }, 0, "hand3" },
        { 1004, K::Edit, "", { 6, 90, 102, 12 }, 0, "hand4" },
        { 1005, K::Edit, "", { 6, 102, 102, 12 }, 0, "hand5" },
        { 1006, K::Edit, "", { 6, 114, 102, 12 }, 0, "hand6" },
        { 1007, K::Edit, "", { 6, 126, 102, 12 }, kDisabled, "hand7" },
        { -1, K::GroupBox, "Range hand", { 114, 36, 414, 104 }, 0, nullptr },
        { -1, K::Static, "Door", { 126, 48, 24, 12 }, 0, nullptr },
        { 1009, K::Edit, "", { 150, 48, 18, 12 }, 0, "door" },
        { -1, K::Static, "Board (4th-6th st)", { 174, 48, 60, 12 }, 0, nullptr },
        { 1010, K::Edit, "", { 240, 48, 48, 12 }, 0, "board" },
        { -1, K::Static, "3 card low range (rainbow)", { 126, 66, 96, 12 }, kRightAligned,
            nullptr },
        { 1025, K::Edit, "", { 222, 66, 126, 12 }, 0, "low_rainbow" },
        { -1, K::Static, "3 card low range (2 flush)", { 126, 78, 96, 12 }, kRightAligned,
            nullptr },
        { 1024, K::Edit, "", { 222, 78, 126, 12 }, 0, "low_2flush" },
        { -1, K::Static, "3 card low range (3 flush)", { 126, 90, 96, 12 }, kRightAligned,
            nullptr },
        { 1023, K::Edit, "", { 222, 90, 126, 12 }, 0, "low_3flush" },
        { -1, K::Static, "3 card low presets", { 366, 54, 72, 12 }, kCentered, nullptr },
        { 1041, K::PushButton, "Tight", { 372, 66, 60, 12 }, 0, "tight" },
        { 1040, K::PushButton, "Medium", { 372, 79, 60, 12 }, 0, "medium" },
        { 1042, K::PushButton, "Loose", { 372, 92, 60, 12 }, 0, "loose" },
        { -1, K::Static, "2 card low, no flush", { 126, 110, 66, 12 }, 0, nullptr },
        { 1038, K::CheckBox, "all", { 198, 110, 24, 8 }, 0, "two_low_all" },
        { 1039, K::CheckBox, "only with ace", { 222, 110, 54, 8 }, 0, "two_low_ace" },
        { -1, K::Static, "2 card low, 3-flush", { 294, 110, 66, 12 }, 0, nullptr },
        { 1026, K::CheckBox, "all", { 360, 110, 24, 8 }, 0, "flush_low_all" },
        { 1033, K::CheckBox, "only with ace", { 384, 110, 60, 8 }, 0, "flush_low_ace" },
        { -1, K::Static, "Exclude card ranks:", { 126, 122, 66, 12 }, 0, nullptr },
        { 1084, K::Edit, "", { 198, 122, 60, 12 }, 0, "exclude" },
        { 1034, K::PushButton, "START", { 444, 6, 84, 24 }, 0, "start" },
        { 1036, K::PushButton, "Example", { 360, 6, 84, 12 }, 0, "example" },
        { 1035, K::PushButton, "Clear", { 360, 18, 84, 12 }, 0, "clear" },
        { -1, K::GroupBox, "Output", { 6, 144, 522, 156 }, 0, nullptr },
        { 1037, K::OutputPane, "", { 12, 156, 510, 138 }, 0, "output" },
        { 1012, K::PushButton, "Copy output (plain text)", { 6, 300, 102, 18 }, 0, "copy_plain" },
        { 1044, K::PushButton, "Copy output (forum format)", { 108, 300, 102, 18 }, 0,
            "copy_forum" },
    };

} // namespace

const DialogTemplate kRazzDialog = {
    kRazzTemplate,
    "[x] Oddsmill 7 Card Razz v0.5 zet",
    533,
    324,
    kDialogFont,
    kDialogPointSize,
    kFormStyle,
    kRazzControls,
};

} // namespace oddsmill
