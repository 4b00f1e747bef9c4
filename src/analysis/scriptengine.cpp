#include "analysis/scriptengine.h"

#include <algorithm>
#include <mutex>

#include <QLoggingCategory>
#include <QStringList>

#include "analysis/htmltree.h"
#include "analysis/scriptsession.h"

namespace snap {

QString CDomHost::parse(const QString& html, bool fragment, int maxNodes) const {
    const QByteArray bytes = html.toUtf8();
    HtmlTreeLimits limits;
    limits.maxNodes = static_cast<size_t>(std::max(maxNodes, 0));
    const HtmlTree tree = ParseHtmlTree(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), fragment, limits);
    return QString::fromUtf8(tree.json.data(), static_cast<qsizetype>(tree.json.size()));
}

void CDomHost::overflow() const {
    overflowed_ = true;
    session_.InterruptNow();
}

namespace {

// The engine's log categories speak of the pages' scripts, not of the program: its compiler's
// remarks ("used before its declaration") and its memory statistics would fill standard error
// during every crawl. The pages' console calls never reach the log (the document model answers
// them). Rules the user sets in QT_LOGGING_RULES or QT_LOGGING_CONF still win over these.
void SilenceEngineLog() {
    static std::once_flag once;
    std::call_once(once,
                   [] { QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.*=false")); });
}

}  // namespace

CScriptEngine::CScriptEngine(CScriptSession& session, const char* model, const char* modelName)
    : host_(session) {
    SilenceEngineLog();
    const QJSValue make = js.evaluate(QString::fromUtf8(model), QString::fromUtf8(modelName));
    QJSEngine::setObjectOwnership(&host_, QJSEngine::CppOwnership);
    dom_ = make.call({js.globalObject(), js.newQObject(&host_)});
}

CScriptEngine::~CScriptEngine() = default;

QJSValue CScriptEngine::Call(const char* name, const QJSValueList& args) {
    return dom_.property(QString::fromLatin1(name)).callWithInstance(dom_, args);
}

bool CScriptEngine::RunScript(const QString& code) {
    // A flag set by the code's first statement tells a compile failure from a failure at run
    // time: only code that never started may be run again.
    js.globalObject().setProperty(QStringLiteral("__snapRan"), false);
    const QString body = WithSharedDeclarations(WithoutHtmlComments(code));
    QJSValue result = js.evaluate(QStringLiteral("__snapRan=true;\n") + body);
    if (!result.isError()) return true;
    // Code written for an event handler ("...; return false;") is a function body: browsers
    // run handlers as functions, so a top-level return is no fault there.
    const bool started = js.globalObject().property(QStringLiteral("__snapRan")).toBool();
    if (started ||
        result.property(QStringLiteral("name")).toString() != QLatin1String("SyntaxError") ||
        !result.property(QStringLiteral("message"))
             .toString()
             .startsWith(QLatin1String("Return statement"))) {
        return false;
    }
    result =
        js.evaluate(QStringLiteral("(function () {\n") + body + QStringLiteral("\n}).call(this);"));
    return !result.isError();
}

void CScriptEngine::ChooseEncoding(std::string_view text) {
    const QByteArray bytes =
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    utf8_ = QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString CScriptEngine::Decode(std::string_view text) const {
    const auto size = static_cast<qsizetype>(text.size());
    return utf8_ ? QString::fromUtf8(text.data(), size) : QString::fromLatin1(text.data(), size);
}

std::string CScriptEngine::Encode(const QString& text) const {
    return (utf8_ ? text.toUtf8() : text.toLatin1()).toStdString();
}

QString WithoutHtmlComments(const QString& code) {
    if (!code.contains(QLatin1String("<!--")) && !code.contains(QLatin1String("-->"))) return code;
    QStringList lines = code.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString start = line.trimmed();
        if (start.startsWith(QLatin1String("<!--")) || start.startsWith(QLatin1String("-->")))
            line.clear();
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

bool IsIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Whether a '/' after this character (the last one that was not space or comment) starts a
// regular expression rather than a division.
bool RegexMayFollow(QChar previous) {
    return QStringView(u"(,=:[!&|?{};+-*%<>~^").contains(previous);
}

// Skips a quoted string or a regular expression from its opening character; returns the
// position after it (a string also ends at a line break, as the script would fail there).
qsizetype SkipQuoted(const QString& code, qsizetype i, QChar close) {
    bool inClass = false;
    for (++i; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'\n') {
            return i;
        } else if (close == u'/' && (c == u'[' || c == u']')) {
            inClass = c == u'[';
        } else if (c == close && !inClass) {
            return i + 1;
        }
    }
    return i;
}

// Skips a template literal from its backtick, with the expressions in it.
qsizetype SkipTemplate(const QString& code, qsizetype i) {
    int braces = 0;
    for (++i; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\') {
            ++i;
        } else if (braces == 0 && c == u'`') {
            return i + 1;
        } else if (c == u'$' && i + 1 < code.size() && code[i + 1] == u'{') {
            ++braces;
            ++i;
        } else if (braces > 0 && c == u'{') {
            ++braces;
        } else if (braces > 0 && c == u'}') {
            --braces;
        }
    }
    return i;
}

// The declaration keyword starting at i when a declaration starts there: "let" or "const"
// followed by white space and a name or a destructuring pattern.
qsizetype DeclarationKeyword(const QString& code, qsizetype i) {
    for (const QStringView word : {QStringView(u"let"), QStringView(u"const")}) {
        if (!QStringView(code).mid(i).startsWith(word)) continue;
        qsizetype next = i + word.size();
        if (next >= code.size() || !code[next].isSpace()) return 0;
        while (next < code.size() && code[next].isSpace()) ++next;
        if (next < code.size() &&
            (IsIdentifierChar(code[next]) || code[next] == u'[' || code[next] == u'{')) {
            return word.size();
        }
        return 0;
    }
    return 0;
}

}  // namespace

QString WithSharedDeclarations(QString code) {
    int depth = 0;
    QChar previous = u';';
    bool lineBreak = true;
    for (qsizetype i = 0; i < code.size();) {
        const QChar c = code[i];
        const QChar next = i + 1 < code.size() ? code[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            while (i < code.size() && code[i] != u'\n') ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = code.indexOf(QLatin1String("*/"), i + 2);
            if (code.mid(i, end < 0 ? -1 : end - i).contains(u'\n')) lineBreak = true;
            i = end < 0 ? code.size() : end + 2;
        } else if (c.isSpace()) {
            if (c == u'\n') lineBreak = true;
            ++i;
        } else if (c == u'"' || c == u'\'' || (c == u'/' && RegexMayFollow(previous))) {
            i = SkipQuoted(code, i, c);
            previous = u'a';
            lineBreak = false;
        } else if (c == u'`') {
            i = SkipTemplate(code, i);
            previous = u'a';
            lineBreak = false;
        } else {
            // A statement starts after ';', after a closed block or on a new line.
            const bool statementStart = depth == 0 && ((lineBreak && previous != u'.') ||
                                                       previous == u';' || previous == u'}');
            const qsizetype keyword = statementStart ? DeclarationKeyword(code, i) : 0;
            if (keyword > 0) {
                code.replace(i, keyword,
                             keyword == 3 ? QStringLiteral("var") : QStringLiteral("var  "));
                i += keyword;
                previous = u'r';
            } else {
                if (c == u'(' || c == u'[' || c == u'{') ++depth;
                if ((c == u')' || c == u']' || c == u'}') && depth > 0) --depth;
                // A whole word at once, so that a keyword is only ever seen at a word's start.
                if (IsIdentifierChar(c)) {
                    while (i + 1 < code.size() && IsIdentifierChar(code[i + 1])) ++i;
                }
                previous = code[i];
                ++i;
            }
            lineBreak = false;
        }
    }
    return code;
}

}  // namespace snap
