// The six dialog templates: every control the forms name, with its exact text, and the
// geometry rules our own layouts promise.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/templates.h"

namespace oddsmill {
namespace {

    // One row of an expectation table. ExpectControls finds the control by id and then lets the
    // kind decide which of its strings the text is held against. The text pointer is not owned, so
    // what it points at must live until ExpectControls has run; TripleDrawForm builds its names at
    // run time and has to arrange for that.
    struct Expected {
        int id;
        ControlKind kind;
        const char* text; // for edits and the output pane: the field name instead
    };

    using K = ControlKind;

    // Returns the first control with this id in template order, or null. Labels share the id -1,
    // so a lookup makes sense just for controls with an id of their own; labels go through
    // HasLabel.
    const ControlTemplate* FindControl(const DialogTemplate& dialog, int id)
    {
        for (const ControlTemplate& control : dialog.controls)
            if (control.id == id)
                return &control;
        return nullptr;
    }

    // Labels cannot be told apart by id, so they are matched by the id -1 plus the exact text. The
    // kind is not looked at, so a group box caption counts as well as a static text. One match is
    // enough: a repeated label still passes.
    bool HasLabel(const DialogTemplate& dialog, const std::string& text)
    {
        for (const ControlTemplate& control : dialog.controls)
            if (control.id == -1 && control.text == text)
                return true;
        return false;
    }

    // Checks that the listed controls are present and right, and says nothing about further
    // controls in the dialog. A test can therefore call it several times with partial lists, as
    // the stud tests do, but a control that must be absent needs a check of its own, as in
    // RazzForm.
    void ExpectControls(const DialogTemplate& dialog, const std::vector<Expected>& expected)
    {
        for (const Expected& e : expected) {
            // The assertions below stand on the same source lines for all rows, so without this
            // trace a failure would not tell which control it belongs to.
            SCOPED_TRACE(testing::Message() << "template " << dialog.id << " control " << e.id);
            const ControlTemplate* control = FindControl(dialog, e.id);
            // A failed ASSERT returns from this helper and not from the calling test: the
            // remaining rows of the list are skipped, while the test itself goes on. It also needs
            // the helper to return void.
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->kind, e.kind);
            // Edits and output panes must start empty, so their text cannot identify them. The
            // expected string is compared with the field name here, and the text is checked to be
            // blank.
            if (e.kind == K::Edit || e.kind == K::OutputPane) {
                EXPECT_STREQ(control->text, "");
                ASSERT_NE(control->name, nullptr);
                EXPECT_STREQ(control->name, e.text);
            } else {
                // For buttons and check boxes the visible text is compared and the name is left
                // alone; names get their checks in RazzForm, TripleDrawForm and
                // NamesUniqueAndLabelsUnnamed.
                EXPECT_STREQ(control->text, e.text);
            }
        }
    }

    // EXPECT does not stop the loop, so one run reports all the missing labels of a dialog.
    void ExpectLabels(const DialogTemplate& dialog, const std::vector<std::string>& labels)
    {
        for (const std::string& label : labels)
            EXPECT_TRUE(HasLabel(dialog, label)) << dialog.id << ": " << label;
    }

    // Controls both stud forms share, with the same ids and texts.
    const std::vector<Expected> kStudCommon = {
        { 1011, K::Edit, "trials" },
        { 1008, K::Edit, "dead" },
        { 1001, K::Edit, "hand1" },
        { 1002, K::Edit, "hand2" },
        { 1003, K::Edit, "hand3" },
        { 1004, K::Edit, "hand4" },
        { 1005, K::Edit, "hand5" },
        { 1006, K::Edit, "hand6" },
        { 1007, K::Edit, "hand7" },
        { 1009, K::Edit, "door" },
        { 1010, K::Edit, "board" },
        { 1017, K::CheckBox, "rolled up" },
        { 1018, K::CheckBox, "split pairs -" },
        { 1019, K::CheckBox, "wired pairs -" },
        { 1020, K::CheckBox, "3-flushes -" },
        { 1021, K::CheckBox, "3-straights -" },
        { 1022, K::CheckBox, "hi cards -" },
        { 1013, K::Edit, "split_offsuit" },
        { 1014, K::Edit, "split_2flush" },
        { 1015, K::Edit, "wired_offsuit" },
        { 1016, K::Edit, "wired_2flush" },
        { 1027, K::Edit, "flush_lowest" },
        { 1028, K::Edit, "straight_0gap" },
        { 1029, K::Edit, "straight_1gap" },
        { 1030, K::Edit, "straight_2gap" },
        { 1031, K::Edit, "hi_1" },
        { 1032, K::Edit, "hi_2" },
        { 1012, K::PushButton, "Copy output (plain text)" },
        { 1044, K::PushButton, "Copy output (forum format)" },
    };

    // Both stud forms are checked against this whole list. The match is on the full text, so the
    // entry "1" is not satisfied by the label "1 gap". Razz lacks the kicker and pair range labels
    // and therefore carries its own list.
    const std::vector<std::string> kStudLabels = { "Number of trials", "Dead cards",
        "Regular hands", "Range hand", "Door", "Board (4th-6th st)", "kicker range (offsuit)",
        "kicker range (2 flush)", "pair range (offsuit)", "pair range (2 flush)", "lowest card",
        "0 gap", "1 gap", "2 gap", "1", "2", "Output" };

    TEST(Templates, SelectionDialog)
    {
        const DialogTemplate* dialog = FindTemplate(kSelectionTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, "Oddsmill");
        // The complete style word is compared, so an extra bit fails too. This is the place where
        // the selection dialog's style is tested, because FrameFontAndFlags skips it: it has no
        // minimize box, unlike the game forms.
        EXPECT_EQ(dialog->style, uint32_t(kHasCaption | kHasSystemMenu | kModalFrame));
        // Ids are unique within one template and not across them: 1019 is a push button here and
        // the "wired pairs -" check box on the stud forms.
        ExpectControls(*dialog,
            { { 1019, K::PushButton, "7 card stud hi" }, { 1020, K::PushButton, "7 card stud/8" },
                { 1018, K::PushButton, "Badugi" }, { 1021, K::PushButton, "2-7 triple draw" },
                { 1022, K::PushButton, "7 card razz" } });
        ExpectLabels(*dialog, { "Select game" });
        // Top to bottom in the order of the games' table.
        const int order[] = { 1019, 1020, 1018, 1021, 1022 };
        // Compares each button with the one before it, so five ids give four comparisons. The
        // strict less-than also fails when two buttons share a line.
        for (size_t i = 1; i < std::size(order); ++i)
            EXPECT_LT(
                FindControl(*dialog, order[i - 1])->rect.y, FindControl(*dialog, order[i])->rect.y);
    }

    TEST(Templates, StudHiForm)
    {
        const DialogTemplate* dialog = FindTemplate(kStudHiTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, "[x] Oddsmill 7 Card Stud Hi v0.5 zet");
        EXPECT_EQ(dialog->width, 532);
        EXPECT_EQ(dialog->height, 328);
        // The shared table goes first and this form's own controls follow. START, Example, Clear
        // and the output pane cannot join the shared table, since their ids 1024, 1025, 1026 and
        // 1033 belong to low-hand edits and check boxes on the stud/8 form.
        ExpectControls(*dialog, kStudCommon);
        ExpectControls(*dialog,
            { { 1024, K::PushButton, "START" }, { 1025, K::PushButton, "Example" },
                { 1026, K::PushButton, "Clear" }, { 1033, K::OutputPane, "output" } });
        ExpectLabels(*dialog, kStudLabels);
        // A few rectangles, unit for unit; the fourth hand row no longer runs into the fifth.
        EXPECT_EQ(FindControl(*dialog, 1004)->rect.y, 90);
        EXPECT_EQ(FindControl(*dialog, 1024)->rect.height, 24);
        // In a dialog 532 units wide, a pane of 510 leaves 22 units for the left and right margins
        // together.
        EXPECT_EQ(FindControl(*dialog, 1033)->rect.width, 510);
    }

    TEST(Templates, StudHiLoForm)
    {
        const DialogTemplate* dialog = FindTemplate(kStudHiLoTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, "[x] Oddsmill 7 Card Stud/8 v0.5 zet");
        // One unit wider and 36 units taller than the stud hi form (532 by 328), so the two sizes
        // are easily mistaken for each other when one layout is changed.
        EXPECT_EQ(dialog->width, 533);
        EXPECT_EQ(dialog->height, 364);
        ExpectControls(*dialog, kStudCommon);
        // The texts "all" and "only with ace" both occur twice, as 1038 and 1039 and again as 1026
        // and 1033, so the id is what tells the pairs apart. START, Example and Clear sit at 1034,
        // 1036 and 1035, because the low-range edits occupy 1024 and 1025 and a check box occupies
        // 1026.
        ExpectControls(*dialog,
            { { 1034, K::PushButton, "START" }, { 1036, K::PushButton, "Example" },
                { 1035, K::PushButton, "Clear" }, { 1037, K::OutputPane, "output" },
                { 1025, K::Edit, "low_rainbow" }, { 1024, K::Edit, "low_2flush" },
                { 1023, K::Edit, "low_3flush" }, { 1038, K::CheckBox, "all" },
                { 1039, K::CheckBox, "only with ace" }, { 1026, K::CheckBox, "all" },
                { 1033, K::CheckBox, "only with ace" }, { 1084, K::Edit, "exclude" },
                { 1041, K::PushButton, "Tight" }, { 1040, K::PushButton, "Medium" },
                { 1042, K::PushButton, "Loose" } });
        ExpectLabels(*dialog, kStudLabels);
        // Adds the low-side labels to the shared ones just checked; the two lists together cover
        // this form.
        ExpectLabels(*dialog,
            { "3 card low range (rainbow)", "3 card low range (2 flush)",
                "3 card low range (3 flush)", "2 card low, no flush", "2 card low, 3-flush",
                "Exclude card ranks:", "3 card low presets" });
        EXPECT_EQ(FindControl(*dialog, 1042)->rect.y, 136);
    }

    // The stud/8 form's low side with the same ids and names, and none of the high categories.
    TEST(Templates, RazzForm)
    {
        const DialogTemplate* dialog = FindTemplate(kRazzTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, "[x] Oddsmill 7 Card Razz v0.5 zet");
        const DialogTemplate* hilo = FindTemplate(kStudHiLoTemplate);
        std::vector<Expected> expected = { { 1011, K::Edit, "trials" }, { 1008, K::Edit, "dead" },
            { 1009, K::Edit, "door" }, { 1010, K::Edit, "board" }, { 1034, K::PushButton, "START" },
            { 1036, K::PushButton, "Example" }, { 1035, K::PushButton, "Clear" },
            { 1037, K::OutputPane, "output" }, { 1025, K::Edit, "low_rainbow" },
            { 1024, K::Edit, "low_2flush" }, { 1023, K::Edit, "low_3flush" },
            { 1038, K::CheckBox, "all" }, { 1039, K::CheckBox, "only with ace" },
            { 1026, K::CheckBox, "all" }, { 1033, K::CheckBox, "only with ace" },
            { 1084, K::Edit, "exclude" }, { 1041, K::PushButton, "Tight" },
            { 1040, K::PushButton, "Medium" }, { 1042, K::PushButton, "Loose" },
            { 1012, K::PushButton, "Copy output (plain text)" },
            { 1044, K::PushButton, "Copy output (forum format)" } };
        static const char* const kHands[]
            = { "hand1", "hand2", "hand3", "hand4", "hand5", "hand6", "hand7" };
        // The hand edits have consecutive ids, so i = 0 gives 1001 with "hand1" and i = 6 gives
        // 1007 with "hand7".
        for (int i = 0; i < 7; ++i)
            expected.push_back({ 1001 + i, K::Edit, kHands[i] });
        ExpectControls(*dialog, expected);
        // Every named control is the stud/8 control of that id and name.
        for (const ControlTemplate& control : dialog->controls) {
            // Labels have no id to find a twin by; their texts are compared with a list further
            // down.
            if (control.id == -1)
                continue;
            // This looks in one direction: whatever razz has must exist on the stud/8 form. A
            // stud/8 control that razz lacks goes unnoticed here, which is why the high categories
            // are ruled out by id in the next loop.
            const ControlTemplate* twin = FindControl(*hilo, control.id);
            ASSERT_NE(twin, nullptr) << control.id;
            EXPECT_EQ(twin->kind, control.kind) << control.id;
            // ExpectControls does not compare the names of buttons and check boxes, so for those
            // this line is what ties the razz names to the stud/8 names.
            EXPECT_STREQ(twin->name, control.name) << control.id;
            EXPECT_STREQ(twin->text, control.text) << control.id;
        }
        // These are the category check boxes and their range edits from kStudCommon. Neither
        // earlier check would catch one left on this form: ExpectControls ignores extra controls,
        // and the twin check would accept it because the stud/8 form has the same control.
        for (int id : { 1017, 1018, 1019, 1020, 1021, 1022, 1013, 1014, 1015, 1016, 1027, 1028,
                 1029, 1030, 1031, 1032 })
            EXPECT_EQ(FindControl(*dialog, id), nullptr) << id;
        ExpectLabels(*dialog,
            { "Number of trials", "Dead cards", "Regular hands", "Range hand", "Door",
                "Board (4th-6th st)", "3 card low range (rainbow)", "3 card low range (2 flush)",
                "3 card low range (3 flush)", "2 card low, no flush", "2 card low, 3-flush",
                "Exclude card ranks:", "3 card low presets", "Output" });
        // The hand rows stand one under the other, from the first to the seventh.
        for (int id = 1002; id <= 1007; ++id)
            EXPECT_EQ(FindControl(*dialog, id)->rect.y, FindControl(*dialog, id - 1)->rect.y + 12);
    }

    TEST(Templates, BadugiForm)
    {
        const DialogTemplate* dialog = FindTemplate(kBadugiTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, "[x] Oddsmill Badugi v0.5 zet");
        // Familiar ids have other roles here: 1010 is START and not the board edit, 1007 is the
        // output pane and not the seventh hand, and 1016 is the number of draws.
        std::vector<Expected> expected = { { 1011, K::Edit, "trials" }, { 1016, K::Edit, "draws" },
            { 1008, K::Edit, "dead" }, { 1010, K::PushButton, "START" },
            { 1013, K::PushButton, "Example" }, { 1014, K::PushButton, "Clear" },
            { 1007, K::OutputPane, "output" }, { 1012, K::PushButton, "Copy output (plain text)" },
            { 1044, K::PushButton, "Copy output (forum format)" } };
        // Row i: hand box, 2nd-draw box, 3rd-draw box, side by side on one line.
        const int rows[6][3] = { { 1001, 1009, 1015 }, { 1002, 1017, 1022 }, { 1003, 1018, 1023 },
            { 1004, 1019, 1024 }, { 1005, 1020, 1025 }, { 1006, 1021, 1026 } };
        // Runs parallel to rows, with the same row and column index. Row 2 pairs 1003, 1018 and
        // 1023 with "hand3", "draw2_3" and "draw3_3". The ids are spelled out because they follow
        // no formula: the second column starts at 1009 and then jumps to 1017.
        static const char* const kNames[6][3]
            = { { "hand1", "draw2_1", "draw3_1" }, { "hand2", "draw2_2", "draw3_2" },
                  { "hand3", "draw2_3", "draw3_3" }, { "hand4", "draw2_4", "draw3_4" },
                  { "hand5", "draw2_5", "draw3_5" }, { "hand6", "draw2_6", "draw3_6" } };
        for (int row = 0; row < 6; ++row) {
            for (int k = 0; k < 3; ++k)
                expected.push_back({ rows[row][k], K::Edit, kNames[row][k] });
            const DialogRect hand = FindControl(*dialog, rows[row][0])->rect;
            const DialogRect second = FindControl(*dialog, rows[row][1])->rect;
            const DialogRect third = FindControl(*dialog, rows[row][2])->rect;
            // Vertical positions must match exactly, while horizontally the order alone is fixed,
            // so the columns may move as long as they stay hand, 2nd draw, 3rd draw.
            EXPECT_EQ(hand.y, second.y);
            EXPECT_EQ(hand.y, third.y);
            EXPECT_LT(hand.x, second.x);
            EXPECT_LT(second.x, third.x);
            // The first row has no row above it. Comparing the hand boxes is enough, since the
            // other two boxes of a row were just shown to share their hand box's line.
            if (row > 0) {
                EXPECT_GT(hand.y, FindControl(*dialog, rows[row - 1][0])->rect.y);
            }
        }
        ExpectControls(*dialog, expected);
        ExpectLabels(*dialog,
            { "Number of trials", "Number of draws", "Discards and dead cards", "Hands",
                "Draw to:", "2nd", "3rd", "Output" });
        // Example above Clear above START, right of the standards.
        EXPECT_LT(FindControl(*dialog, 1013)->rect.y, FindControl(*dialog, 1014)->rect.y);
        EXPECT_LT(FindControl(*dialog, 1014)->rect.y, FindControl(*dialog, 1010)->rect.y);
        // Compares left edges with the third-draw box of the top row, the rightmost column.
        EXPECT_GT(FindControl(*dialog, 1010)->rect.x, FindControl(*dialog, 1015)->rect.x);
    }

    TEST(Templates, TripleDrawForm)
    {
        const DialogTemplate* dialog = FindTemplate(kTripleDrawTemplate);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->caption, "[x] Oddsmill 2-7 Triple Draw v0.5 zet");
        // Here 1044 is START and the forum copy button is 1089; on the other four game forms 1044
        // is the forum copy button.
        std::vector<Expected> expected = { { 1011, K::Edit, "trials" }, { 1016, K::Edit, "draws" },
            { 1008, K::Edit, "dead" }, { 1044, K::PushButton, "START" },
            { 1046, K::PushButton, "Example" }, { 1045, K::PushButton, "Clear" },
            { 1043, K::OutputPane, "output" }, { 1012, K::PushButton, "Copy output (plain text)" },
            { 1089, K::PushButton, "Copy output (forum format)" } };
        static std::vector<std::string> names; // keeps the c_str()s alive
        // The vector is static and outlives the test body, so when the test runs again in one
        // process the old names are still there. Without clearing, the new ones would go past the
        // reserved room.
        names.clear();
        // Six rows of seven names, 42 in all, and exactly that many are pushed below. The reserve
        // is essential: a short string may keep its characters inside the string object, so a
        // reallocation would leave the c_str() pointers already stored in expected dangling. Raise
        // it with any name added per row.
        names.reserve(6 * 7);
        for (int row = 0; row < 6; ++row) {
            const std::string n = std::to_string(row + 1);
            // Each row owns six consecutive ids: the first has 1047 to 1052 and the last 1077 to
            // 1082, which ends just before the row buttons at 1083 to 1088.
            const int base = 1047 + 6 * row;
            const char* prefixes[] = { "pat2_", "keep2_", "break2_", "pat3_", "keep3_", "break3_" };
            // The order of the prefixes is the order of the ids. For row 1 and k = 3 the id is
            // 1053 + 3 = 1056 and the name "pat3_2".
            for (int k = 0; k < 6; ++k) {
                names.push_back(prefixes[k] + n);
                expected.push_back({ base + k, K::Edit, names.back().c_str() });
            }
            names.push_back("hand" + n);
            expected.push_back({ 1001 + row, K::Edit, names.back().c_str() });
            expected.push_back({ 1083 + row, K::PushButton, "->" });
            // All six row buttons show the same "->", so their text cannot prove which row a
            // button serves. The name can, and ExpectControls does not look at it for buttons.
            EXPECT_STREQ(FindControl(*dialog, 1083 + row)->name, ("copy_row_" + n).c_str());
        }
        ExpectControls(*dialog, expected);
        ExpectLabels(*dialog,
            { "Number of trials", "Number of draws", "Discards and dead cards", "Hands",
                "2nd draw:", "3rd draw:", "pat", "keep", "straights to discard hi", "Output" });
        // Tests this single bit, so other flags on START are free to change.
        EXPECT_TRUE(FindControl(*dialog, 1044)->flags & kMultiline);
    }

    TEST(Templates, FrameFontAndFlags)
    {
        // Stops before the first element is read from a list that might be empty. Adding or
        // dropping a template changes this count, which is a reminder to extend the tests of the
        // form names too.
        ASSERT_EQ(AllTemplates().size(), 6u);
        EXPECT_EQ(AllTemplates()[0]->id, kSelectionTemplate);
        for (const DialogTemplate* dialog : AllTemplates()) {
            SCOPED_TRACE(dialog->id);
            // Compares addresses: the lookup must hand out the very object in the list. This also
            // rules out two templates with one id, since a lookup can return just one of them.
            EXPECT_EQ(FindTemplate(dialog->id), dialog);
            EXPECT_STREQ(dialog->font, "MS Shell Dlg");
            EXPECT_EQ(dialog->pointSize, 8);
            // The selection dialog is exempt from the form style and from the flag rules below.
            if (dialog->id != kSelectionTemplate) {
                EXPECT_EQ(dialog->style,
                    uint32_t(kHasCaption | kHasSystemMenu | kHasMinimizeBox | kModalFrame));
                // Only the number edits take digits only; only the stud seventh hand is disabled.
                for (const ControlTemplate& control : dialog->controls) {
                    // The id alone does not settle it: 1016 is "draws" on the badugi and triple
                    // draw forms but "wired_2flush" on the stud forms, where card ranks are typed.
                    // The null test must come before the std::string is built from the name.
                    const bool number = control.id == 1011
                        || (control.id == 1016 && control.kind == K::Edit && control.name != nullptr
                            && std::string(control.name) == "draws");
                    // Comparing two booleans checks both directions: a number edit without the
                    // flag fails, and so does any other control that has it.
                    EXPECT_EQ((control.flags & kDigitsOnly) != 0, number) << control.id;
                    const bool stud = dialog->id == kStudHiTemplate
                        || dialog->id == kStudHiLoTemplate || dialog->id == kRazzTemplate;
                    // The form matters because 1007 is the seventh hand on the three stud forms
                    // but the output pane on the badugi form, which must stay enabled.
                    EXPECT_EQ((control.flags & kDisabled) != 0, stud && control.id == 1007)
                        << control.id;
                }
            }
        }
        // An id that belongs to none of the templates must give null, not a default dialog.
        EXPECT_EQ(FindTemplate(136), nullptr);
    }

    TEST(Templates, NamesUniqueAndLabelsUnnamed)
    {
        for (const DialogTemplate* dialog : AllTemplates()) {
            SCOPED_TRACE(dialog->id);
            // Both sets start empty for each dialog, so uniqueness is required within a dialog;
            // different forms may and do reuse ids and names.
            std::set<std::string> names;
            std::set<int> ids;
            for (const ControlTemplate& control : dialog->controls) {
                if (control.id == -1) {
                    EXPECT_EQ(control.name, nullptr) << control.text;
                    EXPECT_TRUE(control.kind == K::Static || control.kind == K::GroupBox);
                    // Leaves the labels out of the id set, where the second -1 would count as a
                    // duplicate.
                    continue;
                }
                // This has to be an ASSERT: the next line builds a std::string from the name,
                // which is undefined for a null pointer.
                ASSERT_NE(control.name, nullptr) << control.id;
                // insert reports false in second when the value was already there, so the
                // duplicate itself is what fails.
                EXPECT_TRUE(names.insert(control.name).second) << control.name;
                EXPECT_TRUE(ids.insert(control.id).second) << control.id;
            }
        }
        // Every form has the common command names.
        for (int id : { kBadugiTemplate, kStudHiTemplate, kStudHiLoTemplate, kTripleDrawTemplate,
                 kRazzTemplate }) {
            // Ids cannot serve as the common handle: the START button is 1024, 1034, 1010 or 1044
            // depending on the form. The test therefore gathers the names of a form and looks for
            // the shared ones.
            std::set<std::string> names;
            for (const ControlTemplate& control : FindTemplate(id)->controls)
                if (control.name != nullptr)
                    names.insert(control.name);
            // The list ends at "hand6" because the badugi and triple draw forms have six hand
            // rows; "hand7" exists on the stud forms alone.
            for (const char* name : { "trials", "dead", "hand1", "hand6", "start", "example",
                     "clear", "copy_plain", "copy_forum", "output" })
                EXPECT_TRUE(names.count(name)) << id << ": " << name;
        }
    }

    // A rectangle may touch the dialog's edge: at x = 10 in a width of 532, a control 522 wide
    // passes and one 523 wide fails. Empty or negative sizes fail as well.
    bool Inside(const DialogRect& inner, int width, int height)
    {
        return inner.x >= 0 && inner.y >= 0 && inner.width > 0 && inner.height > 0
            && inner.x + inner.width <= width && inner.y + inner.height <= height;
    }

    // The strict comparisons make edges that merely touch count as apart: a control at x = 0 with
    // width 10 overlaps one starting at 9 but not one starting at 10. Both axes must intersect,
    // and swapping the arguments gives the same answer.
    bool Overlap(const DialogRect& a, const DialogRect& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height
            && b.y < a.y + a.height;
    }

    // Shared borders are allowed, so a rectangle contains itself.
    bool Contains(const DialogRect& outer, const DialogRect& inner)
    {
        return inner.x >= outer.x && inner.y >= outer.y
            && inner.x + inner.width <= outer.x + outer.width
            && inner.y + inner.height <= outer.y + outer.height;
    }

    TEST(Templates, RectanglesInsideTheDialog)
    {
        for (const DialogTemplate* dialog : AllTemplates())
            for (const ControlTemplate& control : dialog->controls)
                EXPECT_TRUE(Inside(control.rect, dialog->width, dialog->height))
                    << dialog->id << ": " << control.id << " " << control.text;
    }

    // Nothing but group boxes may overlap anything, and what stands inside a group box lies
    // wholly inside it (a group box may stand inside another).
    TEST(Templates, NoControlsOverlap)
    {
        for (const DialogTemplate* each : AllTemplates()) {
            const DialogTemplate& dialog = *each;
            const int id = dialog.id;
            // Both passes below walk this one local, so the address comparison in the second pass
            // reliably recognises a box meeting itself.
            const auto controls = dialog.controls;
            for (size_t i = 0; i < controls.size(); ++i) {
                if (controls[i].kind == K::GroupBox)
                    continue;
                // Starting after i visits each pair once, which is enough because Overlap is
                // symmetric.
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    if (controls[j].kind == K::GroupBox)
                        continue;
                    EXPECT_FALSE(Overlap(controls[i].rect, controls[j].rect))
                        << id << ": " << controls[i].id << " '" << controls[i].text << "' and "
                        << controls[j].id << " '" << controls[j].text << "'";
                }
            }
            // The first pass skipped group boxes altogether; this one takes each of them against
            // the whole list, other group boxes included.
            for (const ControlTemplate& box : controls) {
                if (box.kind != K::GroupBox)
                    continue;
                for (const ControlTemplate& control : controls) {
                    // A box overlaps itself and has to be left out, and a control entirely outside
                    // the box has no rule to meet.
                    if (&control == &box || !Overlap(box.rect, control.rect))
                        continue;
                    // Covers nested boxes seen from the inner one: the enclosing box overlaps it
                    // without being contained in it, and that is fine. Two boxes that cross
                    // without either holding the other still fail.
                    const bool holdsBox
                        = control.kind == K::GroupBox && Contains(control.rect, box.rect);
                    EXPECT_TRUE(holdsBox || Contains(box.rect, control.rect))
                        << id << ": " << control.id << " '" << control.text << "' straddles "
                        << box.text;
                }
            }
        }
    }

} // namespace
} // namespace oddsmill
