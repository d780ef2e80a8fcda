// The live state of one dialog made from a template: per control its text, check mark and
// whether it is enabled. This layer stands where the platform's dialog services stood; the
// dialog procedures call only these operations, and front ends only build dialogs, deliver
// messages and show control texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/templates.h"

namespace oddsmill {

class Shell;

constexpr int kIdOk = 1; // the Enter key's default command; no procedure handles it
constexpr int kIdCancel = 2; // the close box or Escape

enum class MessageKind : uint8_t { Init, Destroy, Command };

struct Message {
    MessageKind kind;
    int id; // the control id of a Command
};

struct ControlState {
    const ControlTemplate* control;
    std::u16string text;
    bool checked = false;
    bool enabled = true;
};

class Dialog {
public:
    explicit Dialog(const DialogTemplate& dialogTemplate);

    const DialogTemplate& Template() const { return *template_; }
    int TemplateId() const { return template_->id; }

    // Null when the dialog has no control with this id.
    ControlState* Find(int id);
    const ControlState* Find(int id) const;
    // Null when no control has this field name.
    ControlState* FindByName(std::string_view name);
    const ControlState* FindByName(std::string_view name) const;
    const std::vector<ControlState>& Controls() const { return controls_; }

    // Copies at most capacity - 1 characters of the control's text and a NUL into buffer;
    // returns the number copied (0 for an unknown control).
    int GetText(int id, char16_t* buffer, int capacity) const;
    const std::u16string& Text(int id) const;
    void SetText(int id, std::u16string_view text);
    void SetText(int id, std::string_view ascii);

    // Reads the control as an unsigned number: leading blanks skipped, then decimal digits
    // only, fitting 32 bits; `ok` false (and 0 returned) otherwise.
    uint32_t GetUnsigned(int id, bool* ok) const;

    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    bool IsEnabled(int id) const;
    void Enable(int id, bool enabled);

    void End(int result);
    bool Ended() const { return ended_; }
    int Result() const { return result_; }

private:
    const DialogTemplate* template_;
    std::vector<ControlState> controls_;
    bool ended_ = false;
    int result_ = 0;
};

// A dialog procedure: true when it handled the message.
using DialogProc = bool (*)(Shell& shell, Dialog& dialog, const Message& message);

} // namespace oddsmill
