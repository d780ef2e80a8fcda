// The control layer that stands where the platform's dialog services stood.
#include "app/dialog.h"

#include <algorithm>

namespace oddsmill {

namespace {

    // Keeps a dialog's state in memory as one record per template control, created once by the
    // constructor in template order. Calls that take an id go through Find, so an unknown id reads
    // as empty, unchecked or disabled, and writes to it are dropped. Narrow text is widened byte
    // by byte before it is stored, and numbers are parsed from the text only when asked for.
    std::u16string Widen(std::string_view ascii)
    {
        std::u16string wide;
        wide.reserve(ascii.size());
        // Each byte becomes the character of the same code, as the report widening does.
        for (char c : ascii)
            wide.push_back(char16_t(static_cast<unsigned char>(c)));
        return wide;
    }

} // namespace

// The dialog and its records keep pointers into the template, which must therefore outlive them.
Dialog::Dialog(const DialogTemplate& dialogTemplate)
    : template_(&dialogTemplate)
{
    controls_.reserve(dialogTemplate.controls.size());
    for (const ControlTemplate& control : dialogTemplate.controls) {
        ControlState state { &control, {}, false, (control.flags & kDisabled) == 0 };
        // Edits and the output pane start empty; labels, boxes and buttons show their text.
        if (control.kind != ControlKind::Edit && control.kind != ControlKind::OutputPane)
            state.text = Widen(control.text != nullptr ? control.text : "");
        controls_.push_back(std::move(state));
    }
}

// A linear scan in which the first match wins. The pointer stays good for the dialog's life, since
// controls_ does not grow after construction.
ControlState* Dialog::Find(int id)
{
    // Labels share the id -1; no one addresses them.
    if (id < 0)
        return nullptr;
    for (ControlState& state : controls_) {
        if (state.control->id == id)
            return &state;
    }
    return nullptr;
}

const ControlState* Dialog::Find(int id) const { return const_cast<Dialog*>(this)->Find(id); }

ControlState* Dialog::FindByName(std::string_view name)
{
    for (ControlState& state : controls_) {
        // Unnamed controls are skipped first, because comparing against a null name would be
        // undefined.
        if (state.control->name != nullptr && name == state.control->name)
            return &state;
    }
    return nullptr;
}

const ControlState* Dialog::FindByName(std::string_view name) const
{
    return const_cast<Dialog*>(this)->FindByName(name);
}

// Cuts long text without saying so: with capacity 4, "12345" gives "123" plus the NUL and returns
// 3.
int Dialog::GetText(int id, char16_t* buffer, int capacity) const
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    const ControlState* state = Find(id);
    if (state == nullptr) {
        buffer[0] = u'\0';
        return 0;
    }
    const int count = int(std::min<size_t>(state->text.size(), size_t(capacity - 1)));
    std::copy_n(state->text.data(), count, buffer);
    buffer[count] = u'\0';
    return count;
}

const std::u16string& Dialog::Text(int id) const
{
    // Static, so the reference returned for an unknown id stays valid after the call.
    static const std::u16string noText;
    const ControlState* state = Find(id);
    return state != nullptr ? state->text : noText;
}

void Dialog::SetText(int id, std::u16string_view text)
{
    if (ControlState* state = Find(id))
        state->text.assign(text);
}

void Dialog::SetText(int id, std::string_view ascii)
{
    if (ControlState* state = Find(id))
        state->text = Widen(ascii);
}

// Whether the read worked shows only in ok, as a typed 0 also returns 0. "  42" gives 42, while
// "42 ", "-1" and blank text fail.
uint32_t Dialog::GetUnsigned(int id, bool* ok) const
{
    if (ok != nullptr)
        *ok = false;
    const ControlState* state = Find(id);
    if (state == nullptr)
        return 0;
    const std::u16string& text = state->text;
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    if (at == text.size())
        return 0;
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + uint64_t(c - u'0');
        // Checked after every digit, so value is at most 4294967295 before the next one and the
        // 64-bit product cannot overflow, however long the text is.
        if (value > UINT32_MAX)
            return 0;
    }
    if (ok != nullptr)
        *ok = true;
    return uint32_t(value);
}

bool Dialog::IsChecked(int id) const
{
    const ControlState* state = Find(id);
    return state != nullptr && state->checked;
}

void Dialog::SetChecked(int id, bool checked)
{
    if (ControlState* state = Find(id))
        state->checked = checked;
}

bool Dialog::IsEnabled(int id) const
{
    const ControlState* state = Find(id);
    return state != nullptr && state->enabled;
}

void Dialog::Enable(int id, bool enabled)
{
    if (ControlState* state = Find(id))
        state->enabled = enabled;
}

// Only records the outcome; the code showing the dialog has to look at Ended. A second call
// replaces the result.
void Dialog::End(int result)
{
    ended_ = true;
    result_ = result;
}

} // namespace oddsmill
