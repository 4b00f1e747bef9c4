/*
 * Scans a page's tags once and collects link addresses with the text that goes with them, the
 * first base href and the sources of external scripts a browser would run, into the public
 * members. Read feeds each tag from a CTagScanner to OnStartTag or OnEndTag, which hand attributes
 * to the readers for scripts, srcset, meta, style and data attributes. Every address goes through
 * Add, which trims it, drops it when empty or of a foreign scheme, and appends a find. Nesting
 * counters for noscript and template, a stack of figure and picture scopes, and a caption buffer
 * carry state from tag to tag, so tags must arrive in document order. When a scope gets alt text
 * or closes with a caption, that text is given to the finds added inside it that have none.
 */
#include "analysis/markupreader.h"

#include <algorithm>

#include "analysis/picturename.h"
#include "analysis/srcsetlist.h"

namespace snap {
namespace {

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsHtmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsHtmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Lowers only ASCII A–Z by adding 32, so "IMAGE_SRC" becomes "image_src"; bytes of other
    // letters, UTF-8 ones included, stay as they are.
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return lower;
}

// Whether the space-separated list holds word (lower case), ignoring letter case.
bool HasToken(std::string_view list, std::string_view word) {
    // Only the list is lowered, so word must already be lower case to match. For example,
    // "Shortcut Image_Src" gives the tokens "shortcut" and "image_src".
    const std::string lower = Lower(list);
    std::string_view rest = lower;
    while (!rest.empty()) {
        const size_t start = std::find_if_not(rest.begin(), rest.end(), IsHtmlSpace) - rest.begin();
        rest.remove_prefix(start);
        const size_t end = std::find_if(rest.begin(), rest.end(), IsHtmlSpace) - rest.begin();
        if (rest.substr(0, end) == word) return true;
        rest.remove_prefix(end);
    }
    return false;
}

// The text that goes with the links of an element: its alternative text, else its title, else
// a caption that gallery scripts read from data attributes.
std::string_view ElementText(const ScannedTag& tag) {
    // The order sets the precedence, and values that are only spaces are skipped. The view points
    // into the tag's attribute, so it is valid only until the next tag is scanned.
    for (const char* name : {"alt", "title", "data-title", "data-caption"}) {
        const std::string* value = tag.Find(name);
        if (value && !Trim(*value).empty()) return Trim(*value);
    }
    return {};
}

// Whether a <script> with these attributes is run by a browser: no type (or an empty one) and
// no language, a script language, a JavaScript type, or "module". Templates, JSON data and
// VBScript are not.
bool IsScriptType(const std::string* type, const std::string* language) {
    static constexpr std::string_view kTypes[] = {"application/ecmascript",
                                                  "application/javascript",
                                                  "application/x-ecmascript",
                                                  "application/x-javascript",
                                                  "text/ecmascript",
                                                  "text/javascript",
                                                  "text/javascript1.0",
                                                  "text/javascript1.1",
                                                  "text/javascript1.2",
                                                  "text/javascript1.3",
                                                  "text/javascript1.4",
                                                  "text/javascript1.5",
                                                  "text/jscript",
                                                  "text/livescript",
                                                  "text/x-ecmascript",
                                                  "text/x-javascript",
                                                  "module"};
    std::string essence;
    if (type && !Trim(*type).empty()) {
        // The part before any ';' is trimmed and lowered, so "Text/JavaScript; charset=utf-8"
        // gives "text/javascript".
        essence = Lower(Trim(std::string_view(*type).substr(0, type->find(';'))));
    } else if (language && !Trim(*language).empty()) {
        // A language of "JavaScript1.2" gives "text/javascript1.2", which is listed; "VBScript"
        // gives "text/vbscript", which is not.
        essence = "text/" + Lower(Trim(*language));
    } else {
        return true;
    }
    return std::find(std::begin(kTypes), std::end(kTypes), essence) != std::end(kTypes);
}

// Caption text: character references decoded, runs of spaces made one, at most limit bytes.
void AppendCaption(std::string_view raw, std::string& caption, size_t limit) {
    if (caption.size() >= limit) return;
    std::string decoded;
    AppendDecoded(raw, false, decoded);
    for (const char c : decoded) {
        if (caption.size() >= limit) return;
        if (IsHtmlSpace(c)) {
            if (!caption.empty() && caption.back() != ' ') caption += ' ';
        } else {
            caption += c;
        }
    }
}

}  // namespace

// The base, scope and nesting state is not reset here, so a second Read would carry on from the
// first page's state.
void CMarkupReader::Read(std::string_view page, bool wantLinks, bool wantScripts) {
    wantLinks_ = wantLinks;
    wantScripts_ = wantScripts;
    CTagScanner scanner(page);
    while (scanner.Next(tag_)) {
        // The text between the previous tag and this one is added before this tag is handled, so
        // the text just before </figcaption> is kept before inCaption_ is cleared.
        if (inCaption_) AppendCaption(scanner.TextBefore(), caption_, kMaxCaption);
        if (tag_.end) {
            OnEndTag();
        } else {
            OnStartTag(scanner);
        }
    }
}

void CMarkupReader::OnStartTag(const CTagScanner& scanner) {
    const std::string& name = tag_.name;
    // A base without href does not set baseSeen_, so a later base that has one can still set the
    // base.
    if (name == "base" && !baseSeen_) {
        if (const std::string* href = tag_.Find("href")) {
            base = Trim(*href);
            baseSeen_ = true;
        }
    } else if (name == "script") {
        ReadScript();
    } else if (name == "noscript") {
        ++noscript_;
    } else if (name == "template") {
        ++template_;
    }
    // Base, scripts and the noscript and template counters are handled above this return, so the
    // script rule works when links are not wanted.
    if (!wantLinks_) return;

    const std::string_view text = ElementText(tag_);
    const std::string* srcset = tag_.Find("srcset");
    // Only when the innermost scope is a picture; a source directly inside a figure is not read.
    const bool inPicture = !scopes_.empty() && !scopes_.back().figure;
    if (srcset && (name == "img" || (name == "source" && inPicture))) ReadSrcset(*srcset, text);
    // The img's text fills the finds added since the picture opened that have no text, such as the
    // source candidates before it.
    if (name == "img" && inPicture && !text.empty()) FillText(scopes_.back(), text);
    if (noscript_ > 0 && (name == "a" || name == "img")) {
        if (const std::string* address = tag_.Find(name == "a" ? "href" : "src"))
            Add(MarkupFind::Kind::Address, *address, text);
    }
    if (name == "iframe") {
        if (const std::string* src = tag_.Find("src")) Add(MarkupFind::Kind::Address, *src, text);
    } else if (name == "meta") {
        ReadMeta();
    } else if (name == "link") {
        const std::string* rel = tag_.Find("rel");
        const std::string* href = tag_.Find("href");
        if (rel && href && HasToken(*rel, "image_src")) Add(MarkupFind::Kind::Address, *href, {});
    } else if (name == "style") {
        // Kind Picture keeps only the url() items of the style block that name a picture, with no
        // text.
        ReadStyle(scanner.RawContent(), {}, MarkupFind::Kind::Picture, kMaxStyleSheetUrls);
    } else if (name == "figure" || name == "picture") {
        // The tag's own attributes are read after the push, so its style and data-* finds fall
        // inside its new scope.
        PushScope(name == "figure");
    } else if (name == "figcaption") {
        inCaption_ = true;
        caption_.clear();
    }
    // Addresses from style attributes are of kind Address, at most kMaxStyleUrls per attribute;
    // data-* values are judged by ReadDataAttribute.
    for (const TagAttribute& attribute : tag_.attributes()) {
        if (attribute.name == "style") {
            ReadStyle(attribute.value, text, MarkupFind::Kind::Address, kMaxStyleUrls);
        } else if (attribute.name.starts_with("data-")) {
            ReadDataAttribute(attribute.value, text);
        }
    }
}

void CMarkupReader::OnEndTag() {
    const std::string& name = tag_.name;
    if (name == "noscript") {
        // A stray end tag leaves the counter at 0 instead of going below it.
        noscript_ = std::max(0, noscript_ - 1);
    } else if (name == "template") {
        template_ = std::max(0, template_ - 1);
    } else if (name == "figcaption" && inCaption_) {
        inCaption_ = false;
        const auto figure = std::find_if(scopes_.rbegin(), scopes_.rend(),
                                         [](const Scope& scope) { return scope.figure; });
        // The caption goes to the innermost open figure and replaces any earlier caption of it;
        // with no open figure it is dropped.
        if (figure != scopes_.rend()) figure->caption = Trim(caption_);
    } else if (name == "figure" || name == "picture") {
        PopScope(name == "figure");
    }
}

void CMarkupReader::ReadScript() {
    // A script inside <noscript> or <template> never runs.
    if (!wantScripts_ || noscript_ > 0 || template_ > 0) return;
    const std::string* src = tag_.Find("src");
    if (!src || Trim(*src).empty() || !IsScriptType(tag_.Find("type"), tag_.Find("language")))
        return;
    // Only trimmed: unlike Add, tabs and line breaks inside are kept, and inline scripts are never
    // recorded.
    scripts.emplace_back(Trim(*src));
}

void CMarkupReader::ReadSrcset(const std::string& value, std::string_view text) {
    for (const std::string_view url : LargestSrcsetUrls(value)) {
        Add(MarkupFind::Kind::Address, url, text);
    }
}

// A data attribute is taken when its value names a picture: as a whole ("my photo.jpg"), item
// by item when it is a list in the form of srcset ("a.jpg 480, b.jpg 1024": every item), or,
// for a JSON value, every string in it that names one.
void CMarkupReader::ReadDataAttribute(std::string_view value, std::string_view text) {
    value = Trim(value);
    if (value.size() < 5) return;  // "a.jpg" is the shortest name worth a look
    if (value.front() == '{' || value.front() == '[') {
        // A JSON value is kept whole as a Strings find; Add applies no picture-extension test to
        // it.
        Add(MarkupFind::Kind::Strings, value, text);
        return;
    }
    // Only a value with a space or a comma is tried as a srcset list.
    if (std::any_of(value.begin(), value.end(),
                    [](char c) { return IsHtmlSpace(c) || c == ','; })) {
        const std::vector<SrcsetCandidate> items = ParseSrcset(value);
        // A single candidate with no descriptor is not a list, so the whole value is used. "a.jpg
        // 2x" is a list and gives "a.jpg".
        const bool list =
            items.size() > 1 || (items.size() == 1 && (items[0].width > 0 || items[0].density > 0));
        if (list) {
            for (const SrcsetCandidate& item : items)
                Add(MarkupFind::Kind::Picture, item.url, text);
            return;
        }
    }
    Add(MarkupFind::Kind::Picture, value, text);
}

// Every url(...) of a style text, quoted or not. CSS escapes are left as written.
void CMarkupReader::ReadStyle(std::string_view css, std::string_view text, MarkupFind::Kind kind,
                              size_t maxUrls) {
    size_t pos = 0;
    // taken counts every url() found, including those Add rejects, so maxUrls bounds the items
    // looked at.
    for (size_t taken = 0; taken < maxUrls;) {
        const size_t paren = css.find('(', pos);
        if (paren == std::string_view::npos) return;
        pos = paren + 1;
        // The three bytes before '(' are compared without regard to case, so "URL(" and
        // "background:url(" both match.
        if (paren < 3 || Lower(css.substr(paren - 3, 3)) != "url") continue;
        while (pos < css.size() && IsHtmlSpace(css[pos])) ++pos;
        const char quote = pos < css.size() && (css[pos] == '"' || css[pos] == '\'') ? css[pos] : 0;
        if (quote) ++pos;
        // A quoted item ends at its matching quote, so url("a(1).jpg") gives "a(1).jpg"; an
        // unquoted one ends at the first ')', and Add trims any spaces before it.
        const size_t end = css.find(quote ? quote : ')', pos);
        // An unterminated item ends the whole scan.
        if (end == std::string_view::npos) return;
        Add(kind, css.substr(pos, end - pos), text);
        pos = end + 1;
        ++taken;
    }
}

void CMarkupReader::ReadMeta() {
    static constexpr std::string_view kImageProperties[] = {
        "og:image", "og:image:url", "og:image:secure_url", "twitter:image", "twitter:image:src"};
    const std::string* content = tag_.Find("content");
    if (!content) return;
    // property is checked before name, and the return after the first match adds content once even
    // when both attributes match.
    for (const char* key : {"property", "name"}) {
        const std::string* property = tag_.Find(key);
        if (!property) continue;
        const std::string lower = Lower(Trim(*property));
        if (std::find(std::begin(kImageProperties), std::end(kImageProperties), lower) !=
            std::end(kImageProperties)) {
            Add(MarkupFind::Kind::Address, *content, {});
            return;
        }
    }
}

// Browsers drop the spaces around an address and the tabs and line breaks inside it.
void CMarkupReader::Add(MarkupFind::Kind kind, std::string_view address, std::string_view text) {
    address = Trim(address);
    if (address.empty() || HasForeignScheme(address)) return;
    if (kind == MarkupFind::Kind::Picture && !HasPictureExtension(address)) return;
    // The text is copied because it may point into tag_, which changes with the next tag.
    MarkupFind find{kind, {}, std::string(text)};
    find.address.reserve(address.size());
    for (const char c : address) {
        if (c != '\t' && c != '\n' && c != '\r') find.address += c;
    }
    finds.push_back(std::move(find));
}

void CMarkupReader::PushScope(bool figure) {
    // Past kMaxScopes, nesting is not recorded. firstFind and filledTo start at the current count,
    // so only finds added after the open are filled.
    if (scopes_.size() < kMaxScopes) scopes_.push_back({figure, finds.size(), finds.size(), {}});
}

void CMarkupReader::PopScope(bool figure) {
    // Finds the innermost open scope of the same kind. With [figure, picture] open, </figure>
    // erases both scopes.
    const auto scope = std::find_if(scopes_.rbegin(), scopes_.rend(),
                                    [&](const Scope& s) { return s.figure == figure; });
    if (scope == scopes_.rend()) return;
    // The caption fills only finds without text, so an inner picture's alt text wins over the
    // outer figure's caption.
    if (figure && !scope->caption.empty()) FillText(*scope, scope->caption);
    // std::next(scope).base() is the found scope in forward order, so it and every scope inside it
    // are erased.
    scopes_.erase(std::next(scope).base(), scopes_.end());
}

// Each find is looked at once per scope, so a scope that is never closed costs no more.
void CMarkupReader::FillText(Scope& scope, std::string_view text) {
    // The loop starts at filledTo, so a second img in the same picture looks only at later finds.
    // For example, a source gives 2 finds and an img with alt "Cat" fills finds 0–1 and sets
    // filledTo to 2.
    for (size_t i = scope.filledTo; i < finds.size(); ++i) {
        if (finds[i].text.empty()) finds[i].text.assign(text);
    }
    scope.filledTo = finds.size();
}

}  // namespace snap
