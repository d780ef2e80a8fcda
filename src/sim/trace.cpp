/*
 * Formats printf-style text into the stream, returning before the arguments are read without one.
 */
#include "sim/trace.h"

#include <cstdarg>

namespace oddsmill {

void Trace::Print(const char* format, ...)
{
    if (out_ == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(out_, format, args);
    va_end(args);
}

} // namespace oddsmill
