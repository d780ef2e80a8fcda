// Opening the page in the desktop's browser for `oddsmill serve --open`.
#pragma once

#include <string>

namespace oddsmill::web {

// True when a graphical session is there to show a browser (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

// Starts xdg-open with `url` as its one argument (an argument vector, never a shell line)
// and does not wait for it. False, with a message on standard error, when it cannot start.
bool OpenBrowser(const std::string& url);

} // namespace oddsmill::web
