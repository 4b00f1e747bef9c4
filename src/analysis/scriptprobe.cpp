/*
 * Decides at start-up how far the script engine works and what to tell the user. ProbeScriptEngine
 * first needs an application object and a bare QJSEngine that evaluates an expression. It then
 * loads a small page through a CXBrowser on a throwaway session and looks for the link the page's
 * script writes. ReportScriptSupport maps the result to availability and a message, and
 * CheckScriptSupportAtStart saves the settings only when firstRun changed.
 */
#include "analysis/scriptprobe.h"

#include <algorithm>

#include <QCoreApplication>
#include <QJSEngine>

#include "analysis/scriptsession.h"
#include "analysis/xbrowser.h"

namespace snap {
namespace {

constexpr const char* kProbeLink = "script-probe.htm";
// The full address kProbeLink does not occur literally in this markup; the script builds it with
// join, so it can only come back from running the script.
constexpr const char* kProbePage =
    "<html><body><script>"
    "document.write('<a href=\"' + ['script-probe', 'htm'].join('.') + '\">probe</a>');"
    "</script></body></html>";

constexpr const char* kUnavailableText =
    "Script support is unavailable: the script engine could not be started.\n"
    "Snapgarner runs without it and follows only the links written in the pages themselves. "
    "You can get the engine by installing the Qt 6 QML runtime (Debian package libqt6qml6).";
constexpr const char* kLimitedText =
    "For best results, repair the script engine: it started, but it could not run the test "
    "page's script, so links that pages make with scripts may be missed.\n"
    "You can get it by reinstalling the Qt 6 QML runtime (Debian package libqt6qml6).";

bool EngineEvaluates() {
    QJSEngine engine;
    const QJSValue value = engine.evaluate(QStringLiteral("6 * 7"));
    // The value is checked as well as the error flag: an engine that evaluates to anything but 42
    // counts as unavailable.
    return !value.isError() && value.toInt() == 42;
}

bool PageScriptReportsItsLink() {
    CScriptSession session;
    CXBrowser browser(session);
    if (!browser.LoadDocument(kProbePage)) return false;
    return std::any_of(browser.links.begin(), browser.links.end(),
                       [](const BrowserLink& link) { return link.url == kProbeLink; });
}

}  // namespace

ScriptProbeResult ProbeScriptEngine() {
    // Without an application object no engine is made at all, and the result is Unavailable at
    // once.
    if (!QCoreApplication::instance() || !EngineEvaluates()) return ScriptProbeResult::Unavailable;
    return PageScriptReportsItsLink() ? ScriptProbeResult::Works : ScriptProbeResult::Limited;
}

ScriptSupportReport ReportScriptSupport(ScriptProbeResult result, StartupSettings& startup) {
    ScriptSupportReport report;
    switch (result) {
        case ScriptProbeResult::Unavailable:
            report.message = kUnavailableText;
            // The early return leaves available false and firstRun untouched, so this message
            // comes back at every start.
            return report;
        case ScriptProbeResult::Limited:
            // The advice is set only while firstRun is nonzero; the break still marks the engine
            // available and clears firstRun, so the advice shows at one start only.
            if (startup.firstRun != 0) report.message = kLimitedText;
            break;
        case ScriptProbeResult::Works:
            break;
    }
    report.available = true;
    startup.firstRun = 0;
    return report;
}

ScriptSupportReport CheckScriptSupportAtStart(SettingsStore& store) {
    StartupSettings startup = LoadStartupSettings(store);
    const int32_t before = startup.firstRun;
    // The probe runs at every start, whatever firstRun holds; only the message depends on it.
    ScriptSupportReport report = ReportScriptSupport(ProbeScriptEngine(), startup);
    // A store that cannot be written only means the first-run advice may show again.
    if (startup.firstRun != before) (void)SaveStartupSettings(startup, store);
    return report;
}

}  // namespace snap
