// The page, script and style of the web UI, and the guide (docs/guide.md) its Help shows,
// embedded in the binary at build time.
#pragma once

#include <cstddef>

namespace oddsmill::web {

struct Asset {
    const char* name; // file name under src/web/assets, e.g. "index.html", or "guide.md"
    const char* data;
    size_t size;
};

// The embedded files, ended by an entry whose name is null.
const Asset* Assets();

} // namespace oddsmill::web
