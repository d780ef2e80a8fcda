// The six templates, each defined in the file of its family; templates.cpp lists them.
#pragma once

#include "resources/templates.h"

namespace oddsmill {

extern const DialogTemplate kSelectionDialog;
extern const DialogTemplate kBadugiDialog;
extern const DialogTemplate kStudHiDialog;
extern const DialogTemplate kStudHiLoDialog;
extern const DialogTemplate kTripleDrawDialog;
extern const DialogTemplate kRazzDialog;

// The frame every game form shares: caption, system menu and minimize box, modal frame.
constexpr uint32_t kFormStyle = kHasCaption | kHasSystemMenu | kHasMinimizeBox | kModalFrame;
constexpr const char* kDialogFont = "MS Shell Dlg";
constexpr int kDialogPointSize = 8;

} // namespace oddsmill
