#pragma once

namespace snap {

// Makes every allocation of 1 MB or more a mapping of its own that goes back to the system when
// it is freed. The C library would otherwise raise that threshold to the size of the largest
// block freed so far, after which each worker thread's pool keeps the memory of the largest
// picture it held: eight workers on 17 MB photos then held 160 MB where 75 MB were in use.
// Called once at the start of a program, before its threads start.
void ReturnLargeBlocksToSystem();

}  // namespace snap
