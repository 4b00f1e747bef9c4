/*
 * Fixes the C library's mapping threshold at 1 MB so large blocks return to the system.
 */
#include "common/largeblocks.h"

#include <malloc.h>

namespace snap {

void ReturnLargeBlocksToSystem() {
    constexpr int kLargeBlock = 1 << 20;
    (void)mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

}  // namespace snap
