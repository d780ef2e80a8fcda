// `oddsmill serve`: the local web UI.
#pragma once

#include <string>

namespace oddsmill::web {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    bool open = false;  // open a browser when a display is present
    int threads = 0;    // engine threads per run; 0: every hardware thread
};

// Serves until SIGINT or SIGTERM; returns the process exit status.
int Serve(const ServeOptions& options);

}  // namespace oddsmill::web
