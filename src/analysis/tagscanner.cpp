/*
 * Reads the start and end tags of an HTML page in order and decodes the character references in
 * attribute values. Each Next call searches for '<' from pos_, the position all the scanner's
 * members share. ReadMarkup then either reads a tag name and hands on to ReadAttributes and
 * ReadAttributeValue, or steps over a comment or other markup and reports no tag. After the start
 * tag of a raw-text element, SkipRawText moves pos_ to its end tag and keeps the content in
 * between. The ScannedTag passed in keeps its attribute slots from call to call, so one object
 * serves a whole page.
 */
#include "analysis/tagscanner.h"

#include <algorithm>
#include <cstdint>

#include "common/utf8.h"

namespace snap {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}
char LowerAscii(char c) {
    // Upper-case ASCII letters lie 32 below their lower-case forms; every other byte, UTF-8
    // included, passes unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
void AssignLower(std::string& out, std::string_view text) {
    out.assign(text);
    for (char& c : out) c = LowerAscii(c);
}

// Tag names arrive after AssignLower, so only lower-case forms are listed.
bool IsRawTextElement(std::string_view name) {
    static constexpr std::string_view kNames[] = {"script",  "style",    "textarea",
                                                  "title",   "xmp",      "iframe",
                                                  "noembed", "noframes", "plaintext"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// A numeric reference after "&#" at pos: appends its character and returns the position after
// it, or kNone when no digit follows (the text then stays as written).
size_t DecodeNumeric(std::string_view text, size_t pos, std::string& out) {
    const bool hex = pos < text.size() && (text[pos] == 'x' || text[pos] == 'X');
    size_t i = hex ? pos + 1 : pos;
    uint32_t code = 0;
    const size_t digitsStart = i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (hex && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f') {
            digit = static_cast<uint32_t>(LowerAscii(c) - 'a' + 10);
        } else {
            break;
        }
        // Past the last code point the value only needs to stay out of range.
        code = std::min<uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
    }
    // "&#;" and "&#x;" read no digit; the caller then writes the '&' and copies "#x;" as text.
    if (i == digitsStart) return kNone;
    AppendUtf8(code, out);
    // "&#x41;" appends 'A' and returns the position after the ';'; without a ';' the reference
    // ends at its last digit.
    return i < text.size() && text[i] == ';' ? i + 1 : i;
}

struct NamedReference {
    std::string_view name;
    std::string_view text;
    bool legacy;  // also understood without its ';'
};
// Names match case-sensitively, hence the separate upper-case entries; "&Amp;" stays as written.
constexpr NamedReference kNamed[] = {
    {"amp", "&", true},   {"lt", "<", true},          {"gt", ">", true}, {"quot", "\"", true},
    {"AMP", "&", true},   {"LT", "<", true},          {"GT", ">", true}, {"QUOT", "\"", true},
    {"apos", "'", false}, {"nbsp", "\xC2\xA0", true},
};

}  // namespace

// The comparison is exact and covers only this tag's count_ attributes, not slots left from
// earlier tags.
const std::string* ScannedTag::Find(std::string_view wanted) const {
    for (const TagAttribute& attribute : attributes()) {
        if (attribute.name == wanted) return &attribute.value;
    }
    return nullptr;
}

void AppendDecoded(std::string_view text, bool inAttribute, std::string& out) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        // The text up to the next '&', or all of it, is copied as it stands.
        out.append(text.substr(i, amp == kNone ? kNone : amp - i));
        if (amp == kNone) return;
        i = amp + 1;
        if (i < text.size() && text[i] == '#') {
            const size_t after = DecodeNumeric(text, i + 1, out);
            if (after == kNone) {
                out += '&';
            } else {
                i = after;
            }
            continue;
        }
        size_t end = i;
        while (end < text.size() && end - i < 8 && IsAsciiAlnum(text[end])) ++end;
        const std::string_view name = text.substr(i, end - i);
        const bool semicolon = end < text.size() && text[end] == ';';
        // A name without ';' stays as written when a letter or digit follows (a run cut at 8) or,
        // in an attribute, an '=': "?a=1&lt=2" keeps "&lt", while in text it becomes "<=2".
        const bool kept =
            !semicolon &&
            (end < text.size() && (IsAsciiAlnum(text[end]) || (inAttribute && text[end] == '=')));
        const auto* named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                         [&](const NamedReference& r) { return r.name == name; });
        // Without a match only the '&' is written and scanning resumes just after it, so the name
        // is copied as ordinary text on the next pass.
        if (named == std::end(kNamed) || kept || (!semicolon && !named->legacy)) {
            out += '&';
            continue;
        }
        out += named->text;
        i = semicolon ? end + 1 : end;
    }
}

bool CTagScanner::Next(ScannedTag& tag) {
    // Cleared first, so RawContent is empty unless this tag starts raw text.
    rawContent_ = {};
    // After a raw-text start tag pos_ already sits at the end tag, so the next TextBefore is empty
    // and raw content never shows up as text.
    const size_t textStart = pos_;
    while (pos_ < page_.size()) {
        const size_t lt = page_.find('<', pos_);
        if (lt == kNone) break;
        pos_ = lt;
        // A false return has moved pos_ past a comment, a bogus comment or a stray '<'; a tag cut
        // off by the end of the page leaves pos_ at the end, so the search stops.
        if (!ReadMarkup(tag)) continue;
        textBefore_ = page_.substr(textStart, lt - textStart);
        // SkipRawText leaves pos_ at the end tag, which the next call reads.
        if (!tag.end && IsRawTextElement(tag.name)) SkipRawText(tag.name);
        return true;
    }
    pos_ = page_.size();
    return false;
}

bool CTagScanner::ReadMarkup(ScannedTag& tag) {
    const size_t n = page_.size();
    // '\0' stands for no character when the '<' is the page's last byte; it matches none of the
    // tests below.
    const char next = pos_ + 1 < n ? page_[pos_ + 1] : '\0';
    const bool end = next == '/';
    // Only a letter right after "<" or "</" starts a tag, so "< a" and "<1" are text.
    if (IsAsciiLetter(next) || (end && pos_ + 2 < n && IsAsciiLetter(page_[pos_ + 2]))) {
        pos_ += end ? 2 : 1;
        const size_t nameStart = pos_;
        while (pos_ < n && !IsHtmlSpace(page_[pos_]) && page_[pos_] != '/' && page_[pos_] != '>')
            ++pos_;
        AssignLower(tag.name, page_.substr(nameStart, pos_ - nameStart));
        tag.end = end;
        // The slots keep their storage; count_ alone marks them free.
        tag.count_ = 0;
        // A tag cut off by the end of the page is no tag.
        return ReadAttributes(tag);
    }
    if (page_.substr(pos_, 4) == "<!--") {
        pos_ += 4;
        SkipToEndOfComment();
    } else if (next == '!' || next == '?' || end) {
        // A bogus comment ("<!DOCTYPE ...>", "<?xml ...?>", "</ x>") runs to the next '>'.
        const size_t gt = page_.find('>', pos_ + 2);
        pos_ = gt == kNone ? n : gt + 1;
    } else {
        ++pos_;  // a '<' that starts nothing is text
    }
    return false;
}

bool CTagScanner::ReadAttributes(ScannedTag& tag) {
    const size_t n = page_.size();
    std::string name;
    while (pos_ < n) {
        while (pos_ < n && (IsHtmlSpace(page_[pos_]) || page_[pos_] == '/')) ++pos_;
        if (pos_ >= n) return false;
        if (page_[pos_] == '>') {
            ++pos_;
            return true;
        }
        // The first character of a name may be '='.
        const size_t nameStart = pos_++;
        while (pos_ < n && !IsHtmlSpace(page_[pos_]) && page_[pos_] != '/' && page_[pos_] != '>' &&
               page_[pos_] != '=')
            ++pos_;
        AssignLower(name, page_.substr(nameStart, pos_ - nameStart));
        while (pos_ < n && IsHtmlSpace(page_[pos_])) ++pos_;
        TagAttribute* kept = nullptr;
        // A repeated attribute, or one over the limit, gets no slot, but its value is still read
        // with a null target so that pos_ moves past it.
        if (tag.count_ < kMaxAttributes && tag.Find(name) == nullptr) {
            // slots_ only grows; a tag with fewer attributes reuses the slots of an earlier one.
            if (tag.count_ == tag.slots_.size()) tag.slots_.emplace_back();
            kept = &tag.slots_[tag.count_++];
            // The swap hands the name over without a copy; the slot's old text lands in name,
            // which the next AssignLower overwrites.
            kept->name.swap(name);
            // AppendDecoded appends, so a reused slot's old value must go first; an attribute
            // without '=' keeps this empty value.
            kept->value.clear();
        }
        if (pos_ < n && page_[pos_] == '=') {
            ++pos_;
            ReadAttributeValue(kept ? &kept->value : nullptr);
        }
    }
    return false;
}

void CTagScanner::ReadAttributeValue(std::string* value) {
    const size_t n = page_.size();
    while (pos_ < n && IsHtmlSpace(page_[pos_])) ++pos_;
    // With the page ending after '=', ReadAttributes then meets the end and drops the tag.
    if (pos_ >= n) return;
    const char quote = page_[pos_];
    size_t start = pos_;
    size_t end = 0;
    // A quoted value runs to the matching quote, '>' included.
    if (quote == '"' || quote == '\'') {
        ++start;
        end = page_.find(quote, start);
        // An unclosed quote takes the rest of the page, and the tag is dropped as cut off.
        if (end == kNone) {
            pos_ = n;
            return;
        }
        pos_ = end + 1;
    } else {
        while (pos_ < n && !IsHtmlSpace(page_[pos_]) && page_[pos_] != '>') ++pos_;
        end = pos_;
    }
    if (value) AppendDecoded(page_.substr(start, end - start), true, *value);
}

void CTagScanner::SkipToEndOfComment() {
    const size_t n = page_.size();
    // "<!-->" and "<!--->" are whole (empty) comments.
    if (pos_ < n && page_[pos_] == '>') {
        ++pos_;
        return;
    }
    if (page_.substr(pos_, 2) == "->") {
        pos_ += 2;
        return;
    }
    for (size_t dashes = page_.find("--", pos_); dashes != kNone;
         dashes = page_.find("--", dashes + 1)) {
        const std::string_view after = page_.substr(dashes + 2, 2);
        // "-->" ends the comment with pos_ past the '>'; "--!>" ends it too.
        if (!after.empty() && after[0] == '>') {
            pos_ = dashes + 3;
            return;
        }
        if (after == "!>") {
            pos_ = dashes + 4;
            return;
        }
    }
    // An unclosed comment takes the rest of the page.
    pos_ = n;
}

void CTagScanner::SkipRawText(std::string_view name) {
    const size_t n = page_.size();
    const size_t start = pos_;
    // plaintext has no end tag: its content runs to the end of the page.
    size_t close = name == "plaintext" ? kNone : page_.find("</", pos_);
    for (; close != kNone; close = page_.find("</", close + 2)) {
        const size_t after = close + 2 + name.size();
        // Later matches lie further on, so once the name cannot fit, none can.
        if (after > n) {
            close = kNone;
            break;
        }
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            // Compared case-insensitively; name is already lower case.
            same = LowerAscii(page_[close + 2 + i]) == name[i];
        }
        // The name must end there: "</scripts>" does not close script, while "</SCRIPT >" does.
        if (same &&
            (after == n || IsHtmlSpace(page_[after]) || page_[after] == '/' || page_[after] == '>'))
            break;
    }
    // pos_ stops at the '<' of the end tag, so "<script>a</b></script>" gives the content "a</b>".
    pos_ = close == kNone ? n : close;
    rawContent_ = page_.substr(start, pos_ - start);
}

}  // namespace snap
