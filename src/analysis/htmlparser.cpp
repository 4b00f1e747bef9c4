/*
 * Scans a page for a fixed set of tags, queues a link for each followable address in them with a
 * short description, and collects script text into a substitute document for the script pass.
 * Analyse resets the per-page state and calls Scan, which steps from tag to tag with NextTag
 * (reading attributes and cutting script tags out of the text) and dispatches through HandleTag.
 * Inline scripts, handlers from javascript: links and onclick attributes, fetched external scripts
 * and form markup all collect in strings that are joined and rewritten at the end. External
 * scripts share one deadline per page and are kept in a small ring cache that is not cleared
 * between pages.
 */
#include "analysis/htmlparser.h"

#include <algorithm>
#include <new>

#include "analysis/htmlscan.h"
#include "analysis/scriptrewriter.h"
#include "common/asciitext.h"

namespace snap {

using namespace html;

namespace {

// Descriptions taken from the text after a tag are cut to this many bytes.
constexpr size_t kMaxDescription = 64;
// A substitute document shorter than this holds nothing worth running.
constexpr size_t kMinScriptDocument = 20;

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A value worth following: at least two characters and not a fragment of the page itself.
bool Followable(const std::string& value) {
    // For example "#top" and "a" are refused, "/x" is accepted.
    return value.size() >= 2 && value[0] != '#';
}

std::string WithoutLeadingReturn(std::string code) {
    // Exactly six characters are removed when the code begins with "return" in any case: "Return
    // go()" becomes " go()". Leading spaces stop the match, so callers trim first.
    if (StartsWith(AsciiLower(code.substr(0, 6)), "return")) code.erase(0, 6);
    return code;
}

}  // namespace

int CHtmlParser::Analyse(std::string_view page, const std::string& url,
                         const std::string& description, int32_t task, int32_t pageLevel,
                         bool scripts) {
    pageUrl = url;
    taskId = task;
    level = pageLevel;
    scriptSupport = scripts;
    title.clear();
    // A description shorter than 8 characters is dropped, so links fall back to the text after the
    // tag, then the title.
    pageDescription = description.size() >= 8 ? description : std::string();
    tagName.clear();
    formText.clear();
    attributes.clear();
    scriptText.clear();
    handlerText.clear();
    externalScripts_ = 0;
    // The fetch deadline is reset so each page's budget starts at its own first fetch.
    scriptDeadline_.reset();

    try {
        CPageText text(page.substr(0, kMaxPage));
        Scan(text);
    } catch (const std::bad_alloc&) {
        // The links queued so far stay; the script document is built from what was collected.
    }
    try {
        if (scriptSupport) {
            // Form markup comes first and is not rewritten; only inline scripts, fetched scripts
            // and handlers pass through the rewriter.
            std::string document = formText + Rewrite(scriptText + handlerText);
            // A result of, say, 15 characters becomes empty, and the caller then skips the script
            // pass.
            scriptDocument =
                document.size() < kMinScriptDocument ? std::string() : std::move(document);
        } else {
            scriptDocument.clear();
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory here fails the page, while the same failure during the scan still
        // returns 1.
        return 0;
    }
    return 1;
}

std::string CHtmlParser::Rewrite(std::string_view script) {
    return RewriteScript(script);
}

void CHtmlParser::Scan(CPageText& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        bool handled = false;
        // false means no further '<' or a tag without its '>', so the rest of the page is ignored.
        if (!NextTag(text, pos, handled)) return;
        // A tag outside the list is skipped; pos already moved past its '<'.
        if (!handled) continue;
        const std::optional<std::string> script = HandleTag(text, pos);
        // Only script files are fetched, and only when their text can be run.
        if (script && scriptSupport && AsciiLower(*script).find(".js") != std::string::npos) {
            AppendExternalScript(*script);
        }
    }
}

bool CHtmlParser::NextTag(CPageText& text, size_t& pos, bool& handled) {
    const size_t lt = FindAny({'<'}, text, pos, text.size());
    if (lt == kNotFound) return false;
    // "< ", "<!" and "<>" move on by a single character, so comments and declarations are never
    // read as tags.
    if (lt + 1 < text.size() &&
        (text[lt + 1] == ' ' || text[lt + 1] == '!' || text[lt + 1] == '>')) {
        pos = lt + 1;
        return true;
    }
    const size_t gt = FindAny({'>'}, text, lt + 1, text.size());
    if (gt == kNotFound) return false;
    size_t afterName = lt + 1;
    // The name ends at a space, '>', CR or LF, and afterName is left just after it for
    // ReadAttributes.
    tagName = AsciiLower(ReadUntil({' ', '>', '\r', '\n'}, text, afterName, text.size()));
    if (!IsOneOf(tagName, {"script", "a", "form", "input", "frame", "area", "meta", "img", "body",
                           "embed", "select", "title", "button"})) {
        // The max keeps pos moving past '<' even if no name was read.
        pos = std::max(afterName, lt + 1);
        return true;
    }
    ReadAttributes(text, afterName, gt);
    pos = gt + 1;
    // Stray '>' characters and whitespace after the tag are skipped so a following description
    // starts at the text itself.
    while (pos < text.size() &&
           (text[pos] == '>' || text[pos] == '\r' || text[pos] == '\n' || text[pos] == ' ')) {
        ++pos;
    }

    if (tagName == "input" || tagName == "select") {
        formText += "\r\n" + text.Piece(lt, pos, kMaxPiece) + "\r\n";
    } else if (tagName == "form") {
        // Forms are run by the script pass, which can only post them.
        std::string tag = text.Piece(lt, pos, kMaxPiece);
        const std::string lowered = AsciiLower(tag);
        // For `<form method=get action=x>` the "get" found in the lowered copy is replaced at the
        // same place in the original, keeping the other letters' case; with no "get" the whole tag
        // is lower-cased.
        const size_t get = lowered.find("get");
        if (get != std::string::npos && get > 1) {
            tag.replace(get, 3, "post");
        } else {
            tag = lowered;
        }
        formText += "\r\n" + tag + "\r\n";
    } else if (tagName == "title") {
        const size_t next = FindAny({'<'}, text, pos, text.size());
        pos = next == kNotFound ? text.size() : next;
        // lt + 7 skips the seven characters of "<title>"; the title is the trimmed text up to the
        // next '<', and pos is left there.
        title = Trim(text.Piece(lt + 7, pos, kMaxPiece));
    } else if (tagName == "script") {
        // The opening script tag is cut out and pos moved back to lt, so the script body now
        // starts at pos for HandleScriptTag.
        text.Cut(lt, pos);
        pos = lt;
    }
    handled = true;
    return true;
}

void CHtmlParser::ReadAttributes(const CPageText& text, size_t pos, size_t tagEnd) {
    attributes.clear();
    while (pos < tagEnd) {
        const size_t start = pos;
        // The name is the text up to '='; an empty name ends the loop.
        std::string name = ReadUntil({'='}, text, pos, tagEnd);
        if (name.empty()) return;
        name = Clean(name, true);
        const size_t afterEquals = pos;
        while (pos < tagEnd && (text[pos] == '\r' || text[pos] == '\n' || text[pos] == ' ')) ++pos;
        // Searching to tagEnd + 1 lets the closing '>' end an unquoted value.
        const size_t stop = FindAny({'"', '\'', ' ', '>'}, text, pos, tagEnd + 1);
        std::string value;
        // A quoted value runs to the matching quote, or to the tag's end if none follows: href='a
        // b' gives "a b".
        if (stop != kNotFound && (text[stop] == '"' || text[stop] == '\'')) {
            const char quote = text[stop];
            const size_t close = FindAny({quote}, text, stop + 1, tagEnd);
            const size_t end = close == kNotFound ? tagEnd : close;
            value = text.Piece(stop + 1, end, kMaxPiece);
            pos = close == kNotFound ? tagEnd : close + 1;
        } else {
            const size_t end = stop == kNotFound ? tagEnd : std::min(stop, tagEnd);
            // An unquoted value starts at afterEquals, so it includes the whitespace skipped
            // above, and ends at the first space, quote or '>'.
            value = text.Piece(afterEquals, end, kMaxPiece);
            pos = end;
        }
        // start keeps where the attribute began in the page text.
        attributes.push_back({std::move(name), Clean(value, false), start});
    }
}

std::optional<std::string> CHtmlParser::HandleTag(CPageText& text, size_t& pos) {
    // Only script tags can yield an address, which Scan may then fetch.
    if (tagName == "script") return HandleScriptTag(text, pos);
    if (IsOneOf(tagName, {"a", "area", "frame", "button"})) {
        HandleLinkTag(text, pos);
    } else if (tagName == "form" || tagName == "select") {
        // The form's or list's body up to its closing tag is moved into formText, followed by a
        // closing tag.
        formText += CutElementBody(text, pos, tagName) + "\r\n</" + tagName + ">\r\n";
    } else if (tagName == "input") {
        for (const COptions& attribute : attributes) {
            if (attribute.name != "onclick") continue;
            const std::string code = Trim(attribute.value);
            // break rather than continue: the first onclick decides, and an empty one or one
            // starting with '#' ends the search.
            if (code.empty() || code[0] == '#') break;
            handlerText += "<SCRIPT language=\"JavaScript\">\r\n" + code + "\r\n</SCRIPT>\r\n";
        }
    } else if (IsOneOf(tagName, {"meta", "img", "body", "embed"})) {
        HandleSourceTag(text, pos);
    }
    return std::nullopt;
}

void CHtmlParser::HandleLinkTag(const CPageText& text, size_t& pos) {
    struct ScriptScheme {
        std::string_view prefix;
        // "javascript:" is 11 characters, "vbscript:" 9, "jscript:" 8.
        size_t length;  // the word and its colon
        std::string_view language;
    };
    static constexpr ScriptScheme kSchemes[] = {
        {"javascript", 11, "JavaScript"}, {"vbscript", 9, "VBScript"}, {"jscript", 8, "JScript"}};

    for (const COptions& attribute : attributes) {
        // Each matching attribute is handled on its own, so an a tag with both href and onclick
        // yields a link and a handler script.
        if (!IsOneOf(attribute.name, {"href", "src", "onclick", "img"})) continue;
        const std::string value = Trim(attribute.value);
        if (!Followable(value)) continue;
        const std::string lowered = AsciiLower(value);
        const auto scheme =
            std::find_if(std::begin(kSchemes), std::end(kSchemes),
                         [&](const ScriptScheme& s) { return StartsWith(lowered, s.prefix); });
        if (scheme != std::end(kSchemes)) {
            const std::string code = WithoutLeadingReturn(
                TrimStart(value.substr(std::min(scheme->length, value.size()))));
            handlerText += "<SCRIPT language=\"" + std::string(scheme->language) + "\">\r\n" +
                           code + "\r\n</SCRIPT>\r\n";
        } else if (attribute.name == "onclick") {
            handlerText +=
                "<SCRIPT>\r\n" + WithoutLeadingReturn(TrimStart(value)) + "\r\n</SCRIPT>\r\n";
        } else if (const auto resolved = ResolveLink(Unquoted(value))) {
            const std::string address(*resolved);
            // TextToNextTag moves pos to the next '<', so a second followed attribute of the same
            // tag gets empty text and uses the fallbacks.
            std::string description = TextToNextTag(text, pos);
            if (description.empty()) description = pageDescription;
            if (description.empty()) description = title;
            QueueLink(address, std::move(description));
        }
    }
}

void CHtmlParser::HandleSourceTag(const CPageText& text, size_t& pos) {
    std::string alternative;
    const auto alt = std::find_if(attributes.begin(), attributes.end(),
                                  [](const COptions& a) { return a.name == "alt"; });
    // An alternative text that looks like a file name says nothing about the picture.
    if (alt != attributes.end() && alt->value.find('.', 1) == std::string::npos)
        alternative = alt->value;

    // Only the first attribute with one of these names is followed.
    const auto source = std::find_if(attributes.begin(), attributes.end(), [](const COptions& a) {
        return IsOneOf(a.name, {"value", "src", "lowsrc", "highsrc", "background", "code"});
    });
    if (source == attributes.end()) return;
    const std::string value = Trim(source->value);
    if (!Followable(value)) return;
    const auto resolved = ResolveLink(Unquoted(value));
    if (!resolved) return;
    const std::string address(*resolved);
    std::string description = TextToNextTag(text, pos);
    // Fallback order when the text after the tag is empty: the alt text, the page's description,
    // then the title.
    for (const std::string* fallback : {&alternative, &pageDescription, &title}) {
        if (description.empty()) description = *fallback;
    }
    QueueLink(address, std::move(description));
}

std::optional<std::string> CHtmlParser::HandleScriptTag(CPageText& text, size_t pos) {
    const auto src = std::find_if(attributes.begin(), attributes.end(),
                                  [](const COptions& a) { return a.name == "src"; });
    if (src != attributes.end()) {
        // Any fragment is dropped from the script's address before it is checked.
        const std::string value = Trim(src->value.substr(0, src->value.find('#')));
        if (Followable(value)) {
            const auto resolved = ResolveLink(Unquoted(value));
            std::optional<std::string> address;
            if (resolved) address = std::string(*resolved);
            (void)CutScriptBody(text, pos);
            return address;
        }
    }
    // An inline script is wrapped with the tag's language attributes so the script pass sees the
    // same language.
    scriptText +=
        "<SCRIPT" + LanguageAttributes() + ">\r\n" + CutScriptBody(text, pos) + "</SCRIPT>\r\n";
    return std::nullopt;
}

void CHtmlParser::AppendExternalScript(const std::string& url) {
    // Past the per-page limit a script is dropped entirely, without even an empty SCRIPT element.
    if (externalScripts_ == kMaxExternalScripts) return;
    ++externalScripts_;
    scriptText += "<SCRIPT" + LanguageAttributes() + ">";
    // Only the first cachedCount_ entries of the fixed array are valid; the cache lives across
    // pages.
    const auto cached =
        std::find_if(scriptCache_.begin(), scriptCache_.begin() + static_cast<long>(cachedCount_),
                     [&](const KeptScript& s) { return s.url == url; });
    // A cached script is reused without spending any of the page's budget.
    if (cached != scriptCache_.begin() + static_cast<long>(cachedCount_)) {
        scriptText += cached->content;
    } else if (transfer_) {
        // The page's scripts share one budget: a site that stalls them holds the worker for
        // that long at most. Scripts after it ran out stay empty.
        const auto now = std::chrono::steady_clock::now();
        // The deadline starts at the first uncached fetch of the page: now plus the fetcher's page
        // budget.
        if (!scriptDeadline_) scriptDeadline_ = now + transfer_->PageBudget();
        std::optional<std::string> body;
        // After the deadline nothing is fetched; the element stays empty and nothing is cached, so
        // a later page may fetch that address again.
        if (now < *scriptDeadline_) body = transfer_->FetchScript(url, pageUrl, *scriptDeadline_);
        if (body) {
            // A program file is no script: remember it as empty so it is never fetched again.
            if (StartsWith(*body, "MZ")) body->clear();
            scriptText += *body;
            // The ring overwrites the oldest slot: with four slots the fifth store replaces slot 0
            // and cachedCount_ stays at 4.
            scriptCache_[nextCacheSlot_] = {url, std::move(*body)};
            nextCacheSlot_ = (nextCacheSlot_ + 1) % kScriptCacheSize;
            cachedCount_ = std::min(cachedCount_ + 1, kScriptCacheSize);
        }
    }
    // The closing tag is always added, so every opened SCRIPT element is closed even when nothing
    // was fetched.
    scriptText += "\r\n</SCRIPT>\r\n";
}

// The returned pointer refers into the cache, so a later store into that slot changes what it
// points to.
const std::string* CHtmlParser::CachedScript(std::string_view url) const {
    const auto end = scriptCache_.begin() + static_cast<long>(cachedCount_);
    const auto cached =
        std::find_if(scriptCache_.begin(), end, [&](const KeptScript& s) { return s.url == url; });
    return cached == end ? nullptr : &cached->content;
}

std::string CHtmlParser::TextToNextTag(const CPageText& text, size_t& pos) const {
    const size_t next = FindAny({'<'}, text, pos, text.size());
    const size_t end = next == kNotFound ? text.size() : next;
    std::string description = Trim(text.Piece(pos, end, kMaxPiece));
    pos = end;
    // The cut is by bytes, at 64.
    if (description.size() > kMaxDescription) description.resize(kMaxDescription);
    return description;
}

void CHtmlParser::QueueLink(std::string_view address, std::string description) {
    LinkItem link;
    link.url = std::string(address);
    link.description = std::move(description);
    link.referrer = pageUrl;
    link.taskId = taskId;
    link.kind = 0;
    // Links found on a page are one level deeper than the page.
    link.level = level + 1;
    links_.AddLink(link);
}

std::string CHtmlParser::LanguageAttributes() const {
    std::string text;
    for (const COptions& attribute : attributes) {
        // Each language attribute of the tag is repeated, in order.
        if (attribute.name == "language") text += " language=\"" + attribute.value + "\"";
    }
    return text;
}

}  // namespace snap
