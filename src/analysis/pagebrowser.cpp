#include "analysis/pagebrowser.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <QCoreApplication>

#include "analysis/htmltree.h"
#include "analysis/pagedom.h"
#include "analysis/scriptengine.h"
#include "analysis/scriptsession.h"
#include "analysis/xbrowser.h"
#include "net/linkresolver.h"
#include "net/urlsplit.h"

namespace snap {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The host's own calls after the page's time ran out (collecting the links).
constexpr milliseconds kHousekeeping = CScriptSession::kHousekeeping;

// Script text a page may load in all.
constexpr size_t kMaxScriptBytes = size_t{4} << 20;
// Rounds of promise jobs with nothing else to do before the page counts as settled: each round
// runs the jobs queued before it, so this is the depth of promise chains followed between two
// timers; an endless chain ends here.
constexpr int kQuietRounds = 8;
// The page's clock runs this far after the load event, and after each click.
constexpr int kLoadWindowMs = 30000;
constexpr int kClickWindowMs = 3000;
// Rounds of one settling at most (a timer, a request answer or a round of promise jobs each).
constexpr int kMaxRounds = 20000;

bool HasScriptElement(std::string_view page) {
    constexpr std::string_view kTag = "<script";
    auto it = std::search(page.begin(), page.end(), kTag.begin(), kTag.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return it != page.end();
}

// Fetched text as the engine's string: UTF-8 when it is valid UTF-8, else Latin-1.
QString TextOf(const std::string& bytes) {
    const QByteArray raw =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text = QString::fromUtf8(raw);
    if (text.toUtf8() != raw) text = QString::fromLatin1(raw);
    return text;
}

quint32 LengthOf(const QJSValue& array) {
    return array.isArray() ? array.property(QStringLiteral("length")).toUInt() : 0;
}

// One run of one page on the session's engine.
class CPageRun {
public:
    CPageRun(CScriptSession& session, CPageResources* resources, const std::string& pageUrl,
             PageRun& run)
        : session_(session),
          engine_(session.Engine()),
          resources_(resources),
          pageUrl_(pageUrl),
          run_(run),
          deadline_(Clock::now() + milliseconds(CXBrowser::kDocumentMilliseconds)) {}

    void Go(std::string_view page) {
        if (!Load(page)) return;
        RunScripts();
        if (!Begin()) return;
        (void)engine_.Call("loaded");
        Settle(kLoadWindowMs);
        ClickLinks();
    }

    // The links found, read even when the time ran out.
    void Collect() {
        if (!begun_) return;
        if (Clock::now() >= deadline_ || session_.Expired()) run_.cutShort = true;
        session_.Arm(kHousekeeping);
        if (!session_.BeginEvaluation()) return;
        if (engine_.TakeOverflow() || engine_.Call("cutShort").toBool()) run_.cutShort = true;
        const QJSValue found = engine_.Call("collect");
        // The addresses come as the page wrote them and are resolved here as the markup pass
        // resolves its own (a relative one gets the port written out), so that the queue sees
        // one address for one picture whichever pass found it.
        CLinkResolver resolver;
        resolver.pageUrl = engine_.Encode(engine_.Call("base").toString());
        const quint32 count = LengthOf(found);
        run_.links.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            const QJSValue link = found.property(i);
            const auto address = resolver.ResolveLink(engine_.Encode(link.property(0).toString()));
            if (!address) continue;
            run_.links.push_back(
                {std::string(*address), engine_.Encode(link.property(1).toString())});
        }
    }

private:
    bool Begin() {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) return false;
        session_.Arm(left);
        return session_.BeginEvaluation();
    }

    bool Load(std::string_view page) {
        engine_.ChooseEncoding(page);
        const QByteArray utf8 = engine_.Decode(page).toUtf8();
        const HtmlTree tree = ParseHtmlTree(
            std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), false, {});
        if (!Begin()) return false;
        begun_ = true;
        (void)engine_.TakeOverflow();
        const QJSValue begun = engine_.Call(
            "begin", {QString::fromUtf8(tree.json.data(), static_cast<qsizetype>(tree.json.size())),
                      engine_.Decode(pageUrl_)});
        return !begun.isError() && !engine_.TakeOverflow();
    }

    // The script elements in document order, then those scripts added; each external one
    // fetched first (a failed fetch skips it).
    void RunScripts() {
        while (Begin()) {
            const QJSValue next = engine_.Call("nextScript");
            if (!next.isArray()) return;
            const QString src = next.property(0).toString();
            QString code = next.property(1).toString();
            bool ok = true;
            if (!src.isEmpty()) {
                std::optional<QString> fetched = FetchScript(engine_.Encode(src));
                ok = fetched.has_value();
                if (ok) code = *fetched;
            }
            if (ok && !Begin()) return;
            if (ok) ok = engine_.RunScript(code);
            if (engine_.TakeOverflow() || !Begin()) return;
            (void)engine_.Call("scriptDone", {ok});
        }
    }

    std::optional<QString> FetchScript(const std::string& url) {
        if (!resources_ || scriptBytes_ >= kMaxScriptBytes) return std::nullopt;
        std::optional<std::string> body =
            resources_->Fetch(url, pageUrl_, std::string(), kMaxScriptBytes - scriptBytes_);
        if (!body) return std::nullopt;
        scriptBytes_ += body->size();
        QString text = TextOf(*body);
        run_.scripts.emplace_back(url, std::move(*body));
        return text;
    }

    // Runs promise jobs, answers requests, loads added scripts and runs the timers due within
    // the next window of the page's clock in time order, until nothing is left to do or a
    // budget is spent. Timers past the window stay for the next settling: a slide show that
    // never stops costs a few callbacks per window.
    void Settle(int windowMs) {
        if (!Begin()) return;
        (void)engine_.Call("allowTime", {windowMs});
        int quiet = 0;
        double lastActivity = -1;
        for (int round = 0; round < kMaxRounds; ++round) {
            if (!Begin()) return;
            QCoreApplication::sendPostedEvents();
            if (!Begin()) return;
            const QJSValue step = engine_.Call("step");
            if (!step.isArray()) return;
            const int ran = step.property(0).toInt();
            const double activity = step.property(1).toNumber();
            const bool requests = step.property(2).toInt() > 0;
            const bool scripts = step.property(3).toInt() > 0;
            if (ran == 3) {
                run_.cutShort = true;
                return;
            }
            if (requests) AnswerRequests();
            if (scripts) RunScripts();
            quiet = ran == 1 || requests || scripts || activity != lastActivity ? 0 : quiet + 1;
            lastActivity = activity;
            if (quiet >= kQuietRounds) return;
        }
        run_.cutShort = true;
    }

    void AnswerRequests() {
        const QJSValue list = engine_.Call("requests");
        const quint32 count = LengthOf(list);
        for (quint32 i = 0; i < count; ++i) {
            const QJSValue item = list.property(i);
            const std::string url = engine_.Encode(item.property(1).toString());
            const bool post = item.property(2).toString() == QLatin1String("POST");
            std::optional<std::string> body;
            if (resources_ && requests_ < CPageBrowser::kMaxRequests && IsSameSite(url, pageUrl_)) {
                ++requests_;
                body = resources_->Fetch(
                    url, pageUrl_,
                    post ? engine_.Encode(item.property(3).toString()) : std::string(),
                    CPageBrowser::kMaxAnswerBytes);
            }
            if (!Begin()) return;
            QJSValue text(QJSValue::NullValue);
            if (body) {
                text = TextOf(*body);
                run_.answers.emplace_back(url, std::move(*body));
            }
            (void)engine_.Call("answer", {item.property(0), text});
        }
    }

    // Clicks each element whose markup holds a picture or a link, once, in document order.
    void ClickLinks() {
        if (!Begin()) return;
        const int targets = engine_.Call("clickTargets").toInt();
        for (int i = 0; i < targets; ++i) {
            if (!Begin()) return;
            (void)engine_.Call("click", {i});
            Settle(kClickWindowMs);
        }
    }

    CScriptSession& session_;
    CScriptEngine& engine_;
    CPageResources* resources_;
    const std::string& pageUrl_;
    PageRun& run_;
    const Clock::time_point deadline_;
    bool begun_ = false;
    int requests_ = 0;
    size_t scriptBytes_ = 0;
};

}  // namespace

CPageBrowser::CPageBrowser(CPageResources* resources)
    : resources_(resources), session_(std::make_unique<CScriptSession>(kPageDom, "pagedom.js")) {}

CPageBrowser::~CPageBrowser() = default;

bool CPageBrowser::Run(std::string_view page, const std::string& pageUrl, PageRun& run) {
    run = PageRun{};
    if (session_->Stopped()) return false;
    // A page without scripts has nothing for this browser to do.
    if (!HasScriptElement(page)) return true;
    {
        CPageRun pageRun(*session_, resources_, pageUrl, run);
        pageRun.Go(page);
        pageRun.Collect();
    }
    // The engine runs the next page when this one left it whole; an engine that was
    // interrupted, or whose built-ins the page changed beyond repair, is replaced, and so is
    // one that served its share of pages.
    bool reusable = false;
    if (!session_->Interrupted()) {
        session_->Arm(kHousekeeping);
        if (session_->BeginEvaluation()) {
            const QJSValue ended = session_->Engine().Call("end");
            reusable = ended.isBool() && ended.toBool();
        }
    }
    session_->Disarm();
    if (session_->CountPage() || !reusable || session_->Interrupted()) session_->Recycle();
    return !session_->Stopped();
}

void CPageBrowser::Interrupt() {
    session_->Stop();
}

// Same scheme, host and port: the requests a page's scripts may make.
bool IsSameSite(const std::string& url, const std::string& otherUrl) {
    const UrlParts a = SplitUrl(url, UrlEscaping::None);
    const UrlParts b = SplitUrl(otherUrl, UrlEscaping::None);
    if (a.kind == SchemeKind::Unrecognised || a.kind != b.kind || a.port != b.port) return false;
    return std::equal(a.host.begin(), a.host.end(), b.host.begin(), b.host.end(),
                      [](char x, char y) {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

std::string SiteFileKey(const std::string& url) {
    const UrlParts parts = SplitUrl(url, UrlEscaping::None);
    if (parts.kind == SchemeKind::Unrecognised) return url;
    std::string key;
    for (const char c : parts.host) {
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key + ':' + std::to_string(parts.port) + parts.object;
}

}  // namespace snap
