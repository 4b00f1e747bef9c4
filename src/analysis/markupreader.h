#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/tagscanner.h"

namespace snap {

// What the markup rules of the page pass found, before resolution (the <base href> that
// resolution needs may come after the first links).
struct MarkupFind {
    enum class Kind : uint8_t {
        Address,  // any address of a web scheme
        Picture,  // taken only when it names a picture (data-* values, <style> blocks)
        Strings,  // a JSON value of a data-* attribute, read by the text rule
    };
    Kind kind = Kind::Address;
    std::string address;  // as written, character references decoded, spaces trimmed
    std::string text;
};

// Walks the tags of a page once and applies the markup rules of the page pass (see
// ReadPageMarkup in pagelinks.h) and the rule for external scripts. Owned by one call.
class CMarkupReader {
public:
    // Attributes, srcset candidates and url() items are bounded per element elsewhere; these
    // bound the rest of what one construct can yield.
    static constexpr size_t kMaxStyleUrls = 16;         // per style attribute
    static constexpr size_t kMaxStyleSheetUrls = 1024;  // per <style> block
    static constexpr size_t kMaxScopes = 32;            // nested <figure> and <picture>
    static constexpr size_t kMaxCaption = 256;

    // Reads the whole page: links when wantLinks, external scripts when wantScripts.
    void Read(std::string_view page, bool wantLinks, bool wantScripts);

    std::string base;  // the first <base href>, as written; empty when none
    std::vector<MarkupFind> finds;
    std::vector<std::string> scripts;  // <script src> as written, in document order

private:
    // A <figure> or <picture> whose caption or alternative text goes to the links found in it
    // that have none of their own.
    struct Scope {
        bool figure = false;
        size_t firstFind = 0;
        size_t filledTo = 0;  // the finds before this one already had their text filled in
        std::string caption;
    };

    void OnStartTag(const CTagScanner& scanner);
    void OnEndTag();
    void ReadScript();
    void ReadSrcset(const std::string& value, std::string_view text);
    void ReadDataAttribute(std::string_view value, std::string_view text);
    void ReadStyle(std::string_view css, std::string_view text, MarkupFind::Kind kind,
                   size_t maxUrls);
    void ReadMeta();
    void Add(MarkupFind::Kind kind, std::string_view address, std::string_view text);
    void PushScope(bool figure);
    void PopScope(bool figure);
    void FillText(Scope& scope, std::string_view text);

    ScannedTag tag_;
    bool wantLinks_ = false;
    bool wantScripts_ = false;
    bool baseSeen_ = false;
    int noscript_ = 0;
    int template_ = 0;
    std::vector<Scope> scopes_;
    bool inCaption_ = false;
    std::string caption_;
};

}  // namespace snap
