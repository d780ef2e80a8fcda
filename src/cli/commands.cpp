// What every subcommand shares.
#include "cli/commands.h"

#include <cstdio>

namespace oddsmill::cli {

int UsageError(const std::string& message)
{
    // The argument parser's own form, so every usage error reads alike.
    std::fprintf(stderr, "%s\nRun with --help for more information.\n", message.c_str());
    return kExitUsage;
}

} // namespace oddsmill::cli
