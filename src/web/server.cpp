#include "web/server.h"

#include <cstdio>

namespace oddsmill::web {

int Serve(const ServeOptions&)
{
    std::fprintf(stderr, "oddsmill serve: the web UI is not available yet\n");
    return 2;
}

}  // namespace oddsmill::web
