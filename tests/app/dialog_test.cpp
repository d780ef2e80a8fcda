// The control layer: initial state from the template, texts, numbers, check marks.
#include <gtest/gtest.h>

#include <string>

#include "app/dialog.h"

namespace oddsmill {
namespace {

    // Drives a Dialog built from the stud hi template through its setters and reads the state back
    // by control id. Each test takes a fresh dialog from this helper, so texts, check marks and
    // enabled flags start from the template and no test sees another's changes. Most groups end
    // with 4242, an id the template lacks, which has to give an empty, false or zero answer
    // instead of failing. The template must exist, because the lookup result is dereferenced at
    // once.
    Dialog StudHiForm() { return Dialog(*FindTemplate(kStudHiTemplate)); }

    TEST(Dialog, InitialStateFollowsTheTemplate)
    {
        const Dialog dialog = StudHiForm();
        EXPECT_EQ(dialog.TemplateId(), kStudHiTemplate);
        EXPECT_EQ(dialog.Controls().size(), FindTemplate(kStudHiTemplate)->controls.size());
        for (const ControlState& state : dialog.Controls()) {
            SCOPED_TRACE(state.control->id);
            // Edit fields and the output pane start empty whatever the template holds for them;
            // the other kinds carry the template's text, widened one char to one char16_t.
            if (state.control->kind == ControlKind::Edit
                || state.control->kind == ControlKind::OutputPane)
                EXPECT_TRUE(state.text.empty());
            else
                EXPECT_EQ(state.text,
                    std::u16string(state.control->text,
                        state.control->text + std::string(state.control->text).size()));
            EXPECT_FALSE(state.checked);
            // In this form 1007 is the one control that starts disabled. Ids have a meaning only
            // within one template: the badugi form uses 1007 for its output pane.
            EXPECT_EQ(state.enabled, state.control->id != 1007);
        }
        EXPECT_EQ(dialog.Text(1024), u"START");
        EXPECT_FALSE(dialog.IsEnabled(1007));
        EXPECT_FALSE(dialog.Ended());
    }

    TEST(Dialog, FindByIdAndName)
    {
        Dialog dialog = StudHiForm();
        ASSERT_NE(dialog.Find(1009), nullptr);
        // Compares addresses, so both lookups must lead to the same state object and not to equal
        // copies.
        EXPECT_EQ(dialog.FindByName("door"), dialog.Find(1009));
        EXPECT_EQ(dialog.Find(-1), nullptr); // labels are not addressable
        EXPECT_EQ(dialog.Find(4242), nullptr);
        EXPECT_EQ(dialog.FindByName("nope"), nullptr);
        EXPECT_EQ(dialog.FindByName(""), nullptr);
    }

    TEST(Dialog, TextsAreBoundedByTheCapacity)
    {
        Dialog dialog = StudHiForm();
        dialog.SetText(1008, std::string_view("as 4c"));
        EXPECT_EQ(dialog.Text(1008), u"as 4c");
        dialog.SetText(1008, std::u16string_view(u"k\u2660"));
        EXPECT_EQ(dialog.Text(1008), u"k\u2660");
        dialog.SetText(1008, std::string_view("\xe9")); // a byte widens to the same code
        EXPECT_EQ(dialog.Text(1008), std::u16string(1, char16_t(0xE9)));

        dialog.SetText(1001, std::string_view("js jc 9h"));
        // The buffer has five units but the first call below is told four, so the last x shows any
        // write past the limit.
        char16_t buffer[5] = { u'x', u'x', u'x', u'x', u'x' };
        // The capacity includes the terminator: with 4, the three characters "js " and a NUL fit,
        // and the count returned leaves the NUL out.
        EXPECT_EQ(dialog.GetText(1001, buffer, 4), 3);
        EXPECT_EQ(std::u16string(buffer), u"js ");
        EXPECT_EQ(buffer[4], u'x'); // nothing past the capacity
        // Capacity 1 has room for the NUL alone, so the text is empty and the count 0.
        EXPECT_EQ(dialog.GetText(1001, buffer, 1), 0);
        EXPECT_EQ(buffer[0], u'\0');
        EXPECT_EQ(dialog.GetText(1001, buffer, 0), 0);
        EXPECT_EQ(dialog.GetText(4242, buffer, 5), 0);
        EXPECT_EQ(buffer[0], u'\0');

        // Writing an unknown control does nothing; its text reads empty.
        dialog.SetText(4242, std::string_view("x"));
        EXPECT_TRUE(dialog.Text(4242).empty());
    }

    TEST(Dialog, ReadingANumber)
    {
        // A failed read gives 0, the same value as the valid text "0", so a caller needs the flag
        // to tell them apart.
        struct Case {
            const char16_t* text;
            bool ok;
            uint32_t value;
        };
        // 4294967295 is the largest uint32_t and one more is refused rather than wrapped. Leading
        // zeros do not count against that limit. Blanks and tabs are skipped in front, but a
        // trailing blank makes the whole text invalid.
        const Case cases[] = {
            { u"5000", true, 5000 }, { u" 5000", true, 5000 }, { u"   \t12", true, 12 },
            { u"0", true, 0 }, { u"007", true, 7 }, { u"4294967295", true, 4294967295u },
            { u"00000000004294967295", true, 4294967295u }, { u"4294967296", false, 0 },
            { u"99999999999999999999999", false, 0 }, { u"5000x", false, 0 },
            { u"5000 ", false, 0 }, { u"50 00", false, 0 }, { u"-1", false, 0 },
            { u"+1", false, 0 }, { u"", false, 0 }, { u"   ", false, 0 }, { u"1e5", false, 0 },
            { u"\uFF15", false, 0 }, // a full-width digit is not a decimal digit here
        };
        Dialog dialog = StudHiForm();
        for (const Case& c : cases) {
            dialog.SetText(1011, std::u16string_view(c.text));
            // Starts as the opposite of what is expected, so a read that leaves the flag unwritten
            // fails the test.
            bool ok = !c.ok;
            EXPECT_EQ(dialog.GetUnsigned(1011, &ok), c.value)
                << std::string(c.text, c.text + std::u16string_view(c.text).size());
            EXPECT_EQ(ok, c.ok) << std::string(c.text, c.text + std::u16string_view(c.text).size());
        }
        bool ok = true;
        EXPECT_EQ(dialog.GetUnsigned(4242, &ok), 0u);
        EXPECT_FALSE(ok);
        dialog.SetText(1011, std::string_view("17"));
        // A caller that does not need the flag may pass null.
        EXPECT_EQ(dialog.GetUnsigned(1011, nullptr), 17u);
    }

    TEST(Dialog, ChecksEnableAndEnd)
    {
        Dialog dialog = StudHiForm();
        dialog.SetChecked(1017, true);
        EXPECT_TRUE(dialog.IsChecked(1017));
        EXPECT_FALSE(dialog.IsChecked(1018));
        dialog.SetChecked(1017, false);
        EXPECT_FALSE(dialog.IsChecked(1017));
        EXPECT_FALSE(dialog.IsChecked(4242));

        dialog.Enable(1024, false);
        EXPECT_FALSE(dialog.IsEnabled(1024));
        dialog.Enable(1024, true);
        EXPECT_TRUE(dialog.IsEnabled(1024));
        EXPECT_FALSE(dialog.IsEnabled(4242));

        // Ending marks the dialog and stores the result code; the object stays alive and both can
        // still be read from it.
        dialog.End(2);
        EXPECT_TRUE(dialog.Ended());
        EXPECT_EQ(dialog.Result(), 2);
    }

} // namespace
} // namespace oddsmill
