#include "analysis/scriptengine.h"

#include <QStringList>

#include "analysis/domprelude.h"
#include "analysis/htmltree.h"
#include "analysis/scriptsession.h"

namespace snap {

QString CDomHost::parse(const QString& html, bool fragment) const {
    const QByteArray bytes = html.toUtf8();
    const HtmlTree tree =
        ParseHtmlTree(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                      fragment, HtmlTreeLimits{});
    return QString::fromUtf8(tree.json.data(), static_cast<qsizetype>(tree.json.size()));
}

void CDomHost::overflow() const {
    overflowed_ = true;
    session_.InterruptNow();
}

CScriptEngine::CScriptEngine(CScriptSession& session) : host_(session) {
    const QJSValue make =
        js.evaluate(QString::fromUtf8(kDomPrelude), QStringLiteral("domprelude.js"));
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
    const QString body = WithoutHtmlComments(code);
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

}  // namespace snap
