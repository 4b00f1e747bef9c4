#pragma once

#include <string>

#include "records/settingsstore.h"
#include "records/uisettings.h"

namespace snap {

// The start-up check of the script engine that the crawl uses to run pages' scripts.
enum class ScriptProbeResult {
    Works,        // the engine runs a page's script and reports the link the script writes
    Limited,      // the engine starts, but no link comes back from a page's script
    Unavailable,  // no engine can be made, or it cannot evaluate a plain expression
};

// Makes an engine with the page model, loads a small page whose script writes a link and looks
// for that link. Needs the application object (QCoreApplication) to exist; without one the
// engine is unavailable. Runs on the calling thread and leaves nothing behind.
[[nodiscard]] ScriptProbeResult ProbeScriptEngine();

// What the program tells the user about script support at start.
struct ScriptSupportReport {
    bool available = false;  // pages' scripts are run (perhaps not all of them)
    std::string message;     // shown once at start; empty when there is nothing to say
};

// The first-run rule: an unavailable engine is reported at every start and leaves FIRSTRUN as
// it is, since the check was not passed; the program still starts, without script support. A
// limited engine is reported on the first start only, and a working one silently; both then
// set FIRSTRUN to 0.
[[nodiscard]] ScriptSupportReport ReportScriptSupport(ScriptProbeResult result,
                                                      StartupSettings& startup);

// Probes the engine, applies the first-run rule to "DEFAULT"/"FIRSTRUN" in the store and writes
// it back when it changed.
[[nodiscard]] ScriptSupportReport CheckScriptSupportAtStart(SettingsStore& store);

}  // namespace snap
