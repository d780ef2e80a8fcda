/*
 * Settles how many worker threads a run may use, at least one.
 */
#include "sim/driver.h"

namespace oddsmill {

int ResolveThreadCount(int requested)
{
    if (requested > 0)
        return requested;
    // The standard library may return 0 when it cannot tell the count.
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : int(hw);
}

} // namespace oddsmill
