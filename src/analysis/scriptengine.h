#pragma once

// Private to the analysis library: the only header that names Qt types. Included by the
// library's own sources, never by a public header.

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>

#include <string>
#include <string_view>

namespace snap {

class CScriptSession;

// What the document model calls in C++: the HTML tree builder and the limit stop.
class CDomHost : public QObject {
    Q_OBJECT
public:
    explicit CDomHost(CScriptSession& session) : session_(session) {}
    // The node list of html (see ParseHtmlTree) as JSON text, at most maxNodes long.
    Q_INVOKABLE QString parse(const QString& html, bool fragment, int maxNodes) const;
    // The document went over one of its limits: the running script is interrupted.
    Q_INVOKABLE void overflow() const;
    // Whether overflow was called since the last TakeOverflow.
    [[nodiscard]] bool TakeOverflow() {
        const bool was = overflowed_;
        overflowed_ = false;
        return was;
    }

private:
    CScriptSession& session_;
    mutable bool overflowed_ = false;
};

// One JavaScript engine with a document model loaded: the script pass's (domprelude.js) or the
// page browser's (pagedom.js). Made, used and destroyed on one worker's thread (through
// CScriptSession); reused for the pages that worker analyses.
class CScriptEngine {
public:
    // model is the document model's source, evaluated to a function of (global, host) that
    // returns the object Call reaches; modelName names it in the engine's error messages.
    CScriptEngine(CScriptSession& session, const char* model, const char* modelName);
    ~CScriptEngine();
    CScriptEngine(const CScriptEngine&) = delete;
    CScriptEngine& operator=(const CScriptEngine&) = delete;

    // Calls a function of the document model; an error or interruption comes back as an
    // error value.
    QJSValue Call(const char* name, const QJSValueList& args = {});
    // Runs one script element's code in the page's global scope. False when it failed to
    // compile or threw.
    bool RunScript(const QString& code);

    // Page text to the engine and back: UTF-8 when the whole text is valid UTF-8, else
    // Latin-1 (ChooseEncoding decides for each document).
    void ChooseEncoding(std::string_view text);
    [[nodiscard]] QString Decode(std::string_view text) const;
    [[nodiscard]] std::string Encode(const QString& text) const;

    // Whether the document went over one of its limits since the last call.
    [[nodiscard]] bool TakeOverflow() { return host_.TakeOverflow(); }

    // Declared first, destroyed last: every value below is released before it.
    QJSEngine js;

private:
    CDomHost host_;
    QJSValue dom_;
    bool utf8_ = true;
};

// Removes the HTML comment markers that a browser accepts at the start of a script line
// ("<!--" and "-->" open a comment to the end of that line).
[[nodiscard]] QString WithoutHtmlComments(const QString& code);

// Turns the let and const declarations at the top level of a script into var ones: a browser
// shares them between the script elements of a page, while the engine keeps them to the one
// evaluation that made them.
[[nodiscard]] QString WithSharedDeclarations(QString code);

}  // namespace snap
