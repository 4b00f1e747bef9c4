#include <gtest/gtest.h>

#include "analysis/scriptprobe.h"

namespace snap {
namespace {

TEST(ScriptProbe, TheEngineOfThisBuildRunsAPageScript) {
    EXPECT_EQ(ProbeScriptEngine(), ScriptProbeResult::Works);
}

TEST(ScriptProbe, FirstRunRuleDecidesWhatIsShownAndStored) {
    const struct {
        const char* name;
        ScriptProbeResult result;
        int32_t firstRunBefore;
        bool available;
        bool message;
        int32_t firstRunAfter;
    } cases[] = {
        {"works on the first start", ScriptProbeResult::Works, 1, true, false, 0},
        {"works later", ScriptProbeResult::Works, 0, true, false, 0},
        {"limited on the first start: advice once", ScriptProbeResult::Limited, 1, true, true, 0},
        {"limited later: nothing more", ScriptProbeResult::Limited, 0, true, false, 0},
        {"unavailable on the first start", ScriptProbeResult::Unavailable, 1, false, true, 1},
        {"unavailable after a start that passed", ScriptProbeResult::Unavailable, 0, false, true,
         0},
    };
    for (const auto& c : cases) {
        StartupSettings startup{c.firstRunBefore};
        const ScriptSupportReport report = ReportScriptSupport(c.result, startup);
        EXPECT_EQ(report.available, c.available) << c.name;
        EXPECT_EQ(!report.message.empty(), c.message) << c.name;
        EXPECT_EQ(startup.firstRun, c.firstRunAfter) << c.name;
    }
}

TEST(ScriptProbe, TheTwoMessagesSayWhatIsMissingAndWhereToGetIt) {
    StartupSettings first{1};
    const std::string unavailable =
        ReportScriptSupport(ScriptProbeResult::Unavailable, first).message;
    const std::string limited = ReportScriptSupport(ScriptProbeResult::Limited, first).message;
    EXPECT_NE(unavailable, limited);
    for (const std::string& text : {unavailable, limited}) {
        EXPECT_NE(text.find("libqt6qml6"), std::string::npos) << text;
    }
    EXPECT_NE(unavailable.find("unavailable"), std::string::npos);
}

TEST(ScriptProbe, AStartThatPassesStoresFirstRunZeroOnce) {
    CMemorySettingsStore store;
    const ScriptSupportReport report = CheckScriptSupportAtStart(store);
    EXPECT_TRUE(report.available);
    EXPECT_EQ(report.message, "");
    EXPECT_EQ(store.Get("DEFAULT", "FIRSTRUN"), "0");
}

}  // namespace
}  // namespace snap
