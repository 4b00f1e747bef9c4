#include "analysis/xbrowser.h"

#include <algorithm>

#include <chrono>

#include "analysis/htmltree.h"
#include "analysis/scriptengine.h"
#include "analysis/scriptsession.h"

namespace snap {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kHousekeeping = CScriptSession::kHousekeeping;

milliseconds Remaining(Clock::time_point deadline) {
    return std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
}

// Array elements of a value the document model returned.
quint32 LengthOf(const QJSValue& array) {
    return array.isArray() ? array.property(QStringLiteral("length")).toUInt() : 0;
}

}  // namespace

CXBrowser::CXBrowser(CScriptSession& session) : session_(session) {}

CXBrowser::~CXBrowser() {
    if (!loaded_) return;
    // Drop the document and the page's globals and put the built-ins back now, so that nothing
    // of the page stays alive. An engine that was interrupted, or whose built-ins the page left
    // in a state that cannot be undone, is not reset but replaced.
    bool reusable = false;
    if (!session_.Interrupted()) {
        session_.Arm(kHousekeeping);
        if (session_.BeginEvaluation()) {
            const QJSValue ended = session_.Engine().Call("end");
            reusable = ended.isBool() && ended.toBool();
        }
    }
    session_.Disarm();
    if (!session_.CountPage() && reusable && !session_.Interrupted()) return;
    session_.Recycle();
}

bool CXBrowser::LoadDocument(const std::string& text) {
    links.clear();
    navigationsTaken_ = 0;
    if (session_.Stopped()) return false;
    CScriptEngine& engine = session_.Engine();
    engine.ChooseEncoding(text);
    const QByteArray utf8 = engine.Decode(text).toUtf8();
    const HtmlTree tree =
        ParseHtmlTree(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), false,
                      HtmlTreeLimits{});

    session_.Arm(kHousekeeping);
    if (!session_.BeginEvaluation()) return false;
    loaded_ = true;
    (void)engine.TakeOverflow();
    const QJSValue begun = engine.Call(
        "begin", {QString::fromUtf8(tree.json.data(), static_cast<qsizetype>(tree.json.size()))});
    // A document already at its node limit keeps what was built but runs no scripts.
    const bool full = engine.TakeOverflow();
    if (begun.isError() && !full) return false;
    if (!full) RunDocumentScripts();

    session_.Arm(kHousekeeping);
    if (!session_.BeginEvaluation()) return false;
    (void)engine.Call("finishLoading");
    TakeNavigations();
    CollectLinks();
    DriveSelects();
    session_.Disarm();
    return !session_.Stopped();
}

void CXBrowser::RunDocumentScripts() {
    CScriptEngine& engine = session_.Engine();
    const Clock::time_point deadline = Clock::now() + milliseconds(kDocumentMilliseconds);
    while (true) {
        session_.Arm(Remaining(deadline));
        if (!session_.BeginEvaluation()) return;
        const QJSValue next = engine.Call("nextScript");
        if (!next.isArray()) return;
        if (next.property(0).toString().contains(QLatin1String("vbs"), Qt::CaseInsensitive))
            continue;
        (void)engine.RunScript(next.property(1).toString());
        // What the script wrote goes into the document even when it failed or ran out of time.
        session_.Arm(kHousekeeping);
        if (!session_.BeginEvaluation()) return;
        const bool overflowed = engine.TakeOverflow();
        (void)engine.Call("flush");
        // A document over its limits runs no further scripts.
        if (overflowed || engine.TakeOverflow() || Remaining(deadline).count() <= 0) return;
    }
}

void CXBrowser::TakeNavigations() {
    CScriptEngine& engine = session_.Engine();
    const QJSValue records = engine.Call("records", {navigationsTaken_});
    const quint32 count = LengthOf(records);
    for (quint32 i = 0; i < count; ++i) {
        const QJSValue record = records.property(i);
        links.push_back({"A", engine.Encode(record.property(1).toString()), std::string(),
                         engine.Encode(record.property(3).toString())});
    }
    navigationsTaken_ += static_cast<int>(count);
}

size_t CXBrowser::CollectLinks() {
    if (!loaded_) return links.size();
    session_.Arm(kHousekeeping);
    if (!session_.BeginEvaluation()) return links.size();
    CScriptEngine& engine = session_.Engine();
    const QJSValue found = engine.Call("collect");
    const quint32 count = LengthOf(found);
    for (quint32 i = 0; i < count; ++i) {
        const QJSValue element = found.property(i);
        links.push_back({engine.Encode(element.property(0).toString()),
                         engine.Encode(element.property(1).toString()),
                         engine.Encode(element.property(2).toString()), std::string()});
    }
    return links.size();
}

namespace {

// True when text can stand in a script as a name (letters, digits, '_' and '$', no digit first).
bool IsScriptName(const QString& text) {
    if (text.isEmpty() || text.front().isDigit()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    });
}

}  // namespace

void CXBrowser::DriveSelects() {
    if (!loaded_) return;
    CScriptEngine& engine = session_.Engine();
    session_.Arm(kHousekeeping);
    if (!session_.BeginEvaluation()) return;
    const QJSValue selects = engine.Call("selects");
    const quint32 count = LengthOf(selects);
    const Clock::time_point deadline = Clock::now() + milliseconds(kSelectMilliseconds);
    for (quint32 s = 0; s < count; ++s) {
        const QJSValue select = selects.property(s);
        const QString form = select.property(0).toString();
        const QString name = select.property(1).toString();
        const int options = select.property(2).toInt();
        for (int i = 0; i < options; ++i) {
            session_.Arm(Remaining(deadline));
            if (!session_.BeginEvaluation()) {
                TakeNavigationsAfterSelects();
                return;
            }
            // A list without a usable name is reached by its place among the document's
            // lists: pages often leave jump lists unnamed, and their links would be lost.
            const QString script =
                !IsScriptName(name) ? QStringLiteral(
                                          "(function(s){s.selectedIndex=%2;\r\ns.onchange();})"
                                          "(document.getElementsByTagName('select')[%1]);")
                                          .arg(s)
                                          .arg(i)
                : !IsScriptName(form)
                    ? QStringLiteral("%1.selectedIndex=%2;\r\n%1.onchange();").arg(name).arg(i)
                    : QStringLiteral("%1.%2.selectedIndex=%3;\r\n%1.%2.onchange();")
                          .arg(form, name)
                          .arg(i);
            // A select list that fails is left; the next one is tried.
            if (engine.js.evaluate(script).isError()) break;
        }
    }
    TakeNavigationsAfterSelects();
}

void CXBrowser::TakeNavigationsAfterSelects() {
    session_.Arm(kHousekeeping);
    if (session_.BeginEvaluation()) TakeNavigations();
}

}  // namespace snap
