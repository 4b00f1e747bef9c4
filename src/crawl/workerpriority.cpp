#include "crawl/workerpriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace snap {

void LowerCurrentThreadPriority() {
    // On Linux each thread has a nice value of its own, addressed by its thread id.
    constexpr int kLowest = 19;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, thread);
    if (own == -1 && errno != 0) return;
    (void)setpriority(PRIO_PROCESS, thread, std::min(own + 1, kLowest));
}

}  // namespace snap
