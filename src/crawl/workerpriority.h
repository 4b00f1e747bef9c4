#pragma once

namespace snap {

// Puts the calling thread one step below the priority it has (the process's own, which a new
// thread inherits), so that a crawl's workers leave the user interface responsive; a thread
// already at the lowest priority stays there.
void LowerCurrentThreadPriority();

}  // namespace snap
