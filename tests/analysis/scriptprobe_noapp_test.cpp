// Runs in a test program without an application object, which the script engine needs.

#include <gtest/gtest.h>

#include "analysis/scriptprobe.h"

namespace snap {
namespace {

TEST(ScriptProbeWithoutApplication, ReportsTheEngineUnavailableAndKeepsFirstRun) {
    EXPECT_EQ(ProbeScriptEngine(), ScriptProbeResult::Unavailable);
    CMemorySettingsStore store;
    const ScriptSupportReport report = CheckScriptSupportAtStart(store);
    EXPECT_FALSE(report.available);
    EXPECT_FALSE(report.message.empty());
    EXPECT_EQ(store.Get("DEFAULT", "FIRSTRUN"), std::nullopt);
}

}  // namespace
}  // namespace snap
