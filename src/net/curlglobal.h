#pragma once

namespace snap {

// Initialises libcurl for the whole process the first time it is called, from any thread;
// later calls do nothing. Programs may call it early in main; every transfer object calls it
// before it makes a handle. Returns false when libcurl could not be initialised.
bool EnsureCurlReady();

}  // namespace snap
