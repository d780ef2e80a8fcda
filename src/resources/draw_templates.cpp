// The two draw forms. Their layout is our own, following the arrangement of the original
// forms: numbers and buttons on top, one row per hand with its draw standards beside it,
// the output box below. No two controls overlap.
#include "resources/template_data.h"

namespace oddsmill {

namespace {

    using K = ControlKind;

    // Badugi: the hands block is one row per hand (hand, 2nd-draw and 3rd-draw standard);
    // Example, Clear and a tall START stand right of the standards.
    constexpr ControlTemplate kBadugiControls[] = {
        { -1, K::Static, "Number of trials", { 6, 6, 60, 12 }, 0, nullptr },
        { 1011, K::Edit, "", { 96, 6, 66, 12 }, kDigitsOnly, "trials" },
        { -1, K::Static, "Number of draws", { 6, 20, 60, 12 }, 0, nullptr },
        { 1016, K::Edit, "", { 96, 20, 24, 12 }, kDigitsOnly, "draws" },
        { -1, K::Static, "Discards and dead cards", { 6, 34, 84, 12 }, 0, nullptr },
        { 1008, K::Edit, "", { 96, 34, 150, 12 }, 0, "dead" },
        { -1, K::Static, "Draw to:", { 114, 48, 66, 8 }, 0, nullptr },
        { -1, K::Static, "Hands", { 6, 58, 102, 8 }, 0, nullptr },
        { -1, K::Static, "2nd", { 114, 58, 30, 8 }, 0, nullptr },
        { -1, K::Static, "3rd", { 150, 58, 30, 8 }, 0, nullptr },
        { 1001, K::Edit, "", { 6, 70, 102, 12 }, 0, "hand1" },
        { 1009, K::Edit, "", { 114, 70, 30, 12 }, 0, "draw2_1" },
        { 1015, K::Edit, "", { 150, 70, 30, 12 }, 0, "draw3_1" },
        { 1002, K::Edit, "", { 6, 84, 102, 12 }, 0, "hand2" },
        { 1017, K::Edit, "", { 114, 84, 30, 12 }, 0, "draw2_2" },
        { 1022, K::Edit, "", { 150, 84, 30, 12 }, 0, "draw3_2" },
        { 1003, K::Edit, "", { 6, 98, 102, 12 }, 0, "hand3" },
        { 1018, K::Edit, "", { 114, 98, 30, 12 }, 0, "draw2_3" },
        { 1023, K::Edit, "", { 150, 98, 30, 12 }, 0, "draw3_3" },
        { 1004, K::Edit, "", { 6, 112, 102, 12 }, 0, "hand4" },
        { 1019, K::Edit, "", { 114, 112, 30, 12 }, 0, "draw2_4" },
        { 1024, K::Edit, "", { 150, 112, 30, 12 }, 0, "draw3_4" },
        { 1005, K::Edit, "", { 6, 126, 102, 12 }, 0, "hand5" },
        { 1020, K::Edit, "", { 114, 126, 30, 12 }, 0, "draw2_5" },
        { 1025, K::Edit, "", { 150, 126, 30, 12 }, 0, "draw3_5" },
        { 1006, K::Edit, "", { 6, 140, 102, 12 }, 0, "hand6" },
        { 1021, K::Edit, "", { 114, 140, 30, 12 }, 0, "draw2_6" },
        { 1026, K::Edit, "", { 150, 140, 30, 12 }, 0, "draw3_6" },
        { 1013, K::PushButton, "Example", { 192, 70, 84, 12 }, 0, "example" },
        { 1014, K::PushButton, "Clear", { 192, 84, 84, 12 }, 0, "clear" },
        { 1010, K::PushButton, "START", { 192, 98, 84, 54 }, 0, "start" },
        // The result lines run to some 170 characters: the pane is as wide as the stud forms'.
        { -1, K::GroupBox, "Output", { 6, 158, 518, 150 }, 0, nullptr },
        { 1007, K::OutputPane, "", { 12, 170, 506, 132 }, 0, "output" },
        { 1012, K::PushButton, "Copy output (plain text)", { 6, 312, 102, 18 }, 0, "copy_plain" },
        { 1044, K::PushButton, "Copy output (forum format)", { 108, 312, 102, 18 }, 0,
            "copy_forum" },
    };

    // Triple draw: a row holds the hand, the 2nd draw's pat, keep and straights fields, the
    // "->" button that copies them, and the 3rd draw's three fields.
    constexpr ControlTemplate kTripleDrawControls[] = {
        { -1, K::Static, "Number of trials", { 6, 6, 60, 12 }, 0, nullptr },
        { 1011, K::Edit, "", { 66, 6, 54, 12 }, kDigitsOnly, "trials" },
        { -1, K::Static, "Number of draws", { 126, 6, 60, 12 }, 0, nullptr },
        { 1016, K::Edit, "", { 186, 6, 24, 12 }, kDigitsOnly, "draws" },
        { 1046, K::PushButton, "Example", { 276, 6, 84, 12 }, 0, "example" },
        { 1045, K::PushButton, "Clear", { 276, 18, 84, 12 }, 0, "clear" },
        { 1044, K::PushButton, "START", { 360, 6, 84, 24 }, kMultiline, "start" },
        { -1, K::Static, "Discards and dead cards", { 6, 36, 84, 12 }, 0, nullptr },
        { 1008, K::Edit, "", { 96, 36, 150, 12 }, 0, "dead" },
        { -1, K::Static, "2nd draw:", { 114, 52, 72, 10 }, 0, nullptr },
        { -1, K::Static, "3rd draw:", { 292, 52, 72, 10 }, 0, nullptr },
        { -1, K::Static, "Hands", { 6, 72, 102, 8 }, 0, nullptr },
        { -1, K::Static, "pat", { 114, 64, 24, 16 }, 0, nullptr },
        { -1, K::Static, "keep", { 142, 64, 48, 16 }, 0, nullptr },
        { -1, K::Static, "straights to discard hi", { 194, 64, 72, 16 }, 0, nullptr },
        { -1, K::Static, "pat", { 292, 64, 24, 16 }, 0, nullptr },
        { -1, K::Static, "keep", { 320, 64, 48, 16 }, 0, nullptr },
        { -1, K::Static, "straights to discard hi", { 372, 64, 72, 16 }, 0, nullptr },
        { 1001, K::Edit, "", { 6, 82, 102, 12 }, 0, "hand1" },
        { 1047, K::Edit, "", { 114, 82, 24, 12 }, 0, "pat2_1" },
        { 1048, K::Edit, "", { 142, 82, 48, 12 }, 0, "keep2_1" },
        { 1049, K::Edit, "", { 194, 82, 72, 12 }, 0, "break2_1" },
        { 1083, K::PushButton, "->", { 270, 82, 18, 12 }, 0, "copy_row_1" },
        { 1050, K::Edit, "", { 292, 82, 24, 12 }, 0, "pat3_1" },
        { 1051, K::Edit, "", { 320, 82, 48, 12 }, 0, "keep3_1" },
        { 1052, K::Edit, "", { 372, 82, 72, 12 }, 0, "break3_1" },
        { 1002, K::Edit, "", { 6, 96, 102, 12 }, 0, "hand2" },
        { 1053, K::Edit, "", { 114, 96, 24, 12 }, 0, "pat2_2" },
        { 1054, K::Edit, "", { 142, 96, 48, 12 }, 0, "keep2_2" },
        { 1055, K::Edit, "", { 194, 96, 72, 12 }, 0, "break2_2" },
        { 1084, K::PushButton, "->", { 270, 96, 18, 12 }, 0, "copy_row_2" },
        { 1056, K::Edit, "", { 292, 96, 24, 12 }, 0, "pat3_2" },
        { 1057, K::Edit, "", { 320, 96, 48, 12 }, 0, "keep3_2" },
        { 1058, K::Edit, "", { 372, 96, 72, 12 }, 0, "break3_2" },
        { 1003, K::Edit, "", { 6, 110, 102, 12 }, 0, "hand3" },
        { 1059, K::Edit, "", { 114, 110, 24, 12 }, 0, "pat2_3" },
        { 1060, K::Edit, "", { 142, 110, 48, 12 }, 0, "keep2_3" },
        { 1061, K::Edit, "", { 194, 110, 72, 12 }, 0, "break2_3" },
        { 1085, K::PushButton, "->", { 270, 110, 18, 12 }, 0, "copy_row_3" },
        { 1062, K::Edit, "", { 292, 110, 24, 12 }, 0, "pat3_3" },
        { 1063, K::Edit, "", { 320, 110, 48, 12 }, 0, "keep3_3" },
        { 1064, K::Edit, "", { 372, 110, 72, 12 }, 0, "break3_3" },
        { 1004, K::Edit, "", { 6, 124, 102, 12 }, 0, "hand4" },
        { 1065, K::Edit, "", { 114, 124, 24, 12 }, 0, "pat2_4" },
        { 1066, K::Edit, "", { 142, 124, 48, 12 }, 0, "keep2_4" },
        { 1067, K::Edit, "", { 194, 124, 72, 12 }, 0, "break2_4" },
        { 1086, K::PushButton, "->", { 270, 124, 18, 12 }, 0, "copy_row_4" },
        { 1068, K::Edit, "", { 292, 124, 24, 12 }, 0, "pat3_4" },
        { 1069, K::Edit, "", { 320, 124, 48, 12 }, 0, "keep3_4" },
        { 1070, K::Edit, "", { 372, 124, 72, 12 }, 0, "break3_4" },
        { 1005, K::Edit, "", { 6, 138, 102, 12 }, 0, "hand5" },
        { 1071, K::Edit, "", { 114, 138, 24, 12 }, 0, "pat2_5" },
        { 1072, K::Edit, "", { 142, 138, 48, 12 }, 0, "keep2_5" },
        { 1073, K::Edit, "", { 194, 138, 72, 12 }, 0, "break2_5" },
        { 1087, K::PushButton, "->", { 270, 138, 18, 12 }, 0, "copy_row_5" },
        { 1074, K::Edit, "", { 292, 138, 24, 12 }, 0, "pat3_5" },
        { 1075, K::Edit, "", { 320, 138, 48, 12 }, 0, "keep3_5" },
        { 1076, K::Edit, "", { 372, 138, 72, 12 }, 0, "break3_5" },
        { 1006, K::Edit, "", { 6, 152, 102, 12 }, 0, "hand6" },
        { 1077, K::Edit, "", { 114, 152, 24, 12 }, 0, "pat2_6" },
        { 1078, K::Edit, "", { 142, 152, 48, 12 }, 0, "keep2_6" },
        { 1079, K::Edit, "", { 194, 152, 72, 12 }, 0, "break2_6" },
        { 1088, K::PushButton, "->", { 270, 152, 18, 12 }, 0, "copy_row_6" },
        { 1080, K::Edit, "", { 292, 152, 24, 12 }, 0, "pat3_6" },
        { 1081, K::Edit, "", { 320, 152, 48, 12 }, 0, "keep3_6" },
        { 1082, K::Edit, "", { 372, 152, 72, 12 }, 0, "break3_6" },
        { -1, K::GroupBox, "Output", { 6, 170, 438, 126 }, 0, nullptr },
        { 1043, K::OutputPane, "", { 12, 182, 426, 108 }, 0, "output" },
        { 1012, K::PushButton, "Copy output (plain text)", { 6, 300, 102, 18 }, 0, "copy_plain" },
        { 1089, K::PushButton, "Copy output (forum format)", { 108, 300, 102, 18 }, 0,
            "copy_forum" },
    };

} // namespace

// The values follow DialogTemplate's field order, and the span takes its length from the array, so
// a new control needs no count changed. The size leaves a margin of 6 units past the outermost
// controls: the output group ends at 6 + 518 = 524 of 530, the copy buttons at 312 + 18 = 330 of
// 336. Move those and the size must follow. Control ids are unique only within one template: 1044
// is the forum copy button here but START in the triple draw form. The extern declaration in
// template_data.h gives this const external linkage, which the table in templates.cpp needs.
const DialogTemplate kBadugiDialog = {
    kBadugiTemplate,
    "[x] Oddsmill Badugi v0.5 zet",
    530,
    336,
    kDialogFont,
    kDialogPointSize,
    kFormStyle,
    kBadugiControls,
};

// The ids of this form's standard boxes are computed, not looked up: StandardBox expects 1047 to
// 1082 without a gap, six per row, in the order pat, keep, straights for the 2nd draw and then the
// 3rd. Row 5, draw 1, box 2 gives 1047 + 30 + 3 + 2 = 1082, named break3_6. ShowTripleDrawHelp
// inverts this: 1062 is place 15, so it reports hand 3, 3rd draw, pat. Renumbering a box would
// therefore read or blame the wrong one. The copy buttons likewise run from 1083 to 1088, one per
// row. The width is 6 + 438 + 6 = 450 and the height 300 + 18 + 6 = 324.
const DialogTemplate kTripleDrawDialog = {
    kTripleDrawTemplate,
    "[x] Oddsmill 2-7 Triple Draw v0.5 zet",
    450,
    324,
    kDialogFont,
    kDialogPointSize,
    kFormStyle,
    kTripleDrawControls,
};

} // namespace oddsmill
