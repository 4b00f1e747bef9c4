#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace snap {

// One attribute of a tag: its name in lower case, its value with character references decoded.
struct TagAttribute {
    std::string name;
    std::string value;
};

// A start or end tag as the tag scanner read it. Reused from tag to tag, so that its texts keep
// their storage.
class ScannedTag {
public:
    std::string name;  // lower case
    bool end = false;

    // The attributes as written; a repeated name keeps its first value.
    [[nodiscard]] std::span<const TagAttribute> attributes() const {
        return {slots_.data(), count_};
    }
    // The value of the attribute called name (lower case), or nullptr.
    [[nodiscard]] const std::string* Find(std::string_view name) const;

private:
    friend class CTagScanner;
    std::vector<TagAttribute> slots_;  // the first count_ are this tag's
    size_t count_ = 0;
};

// A forgiving reader of the tags of a page, after the tokenizer of HTML5: comments, doctypes
// and processing instructions are stepped over, a '<' that starts no tag is text, attribute
// values may be quoted or not, and the content of the raw-text elements (script, style,
// textarea, title, xmp, iframe, noembed, noframes, plaintext) is never read as tags. A tag cut
// off by the end of the page is dropped. Every byte is looked at a bounded number of times, so
// a page costs time linear in its size. Reads a view: the page must outlive the scanner.
class CTagScanner {
public:
    // Attributes of one tag past this many are read and dropped.
    static constexpr size_t kMaxAttributes = 64;

    explicit CTagScanner(std::string_view page) : page_(page) {}

    // Reads the next tag into tag; false at the end of the page.
    [[nodiscard]] bool Next(ScannedTag& tag);
    // The page text between the tag read before and the tag read last (undecoded; it may hold
    // comments).
    [[nodiscard]] std::string_view TextBefore() const { return textBefore_; }
    // After the start tag of a raw-text element: its content, up to its end tag (which Next
    // reads next) or the end of the page. Empty after any other tag.
    [[nodiscard]] std::string_view RawContent() const { return rawContent_; }

private:
    // At a '<': reads a tag and returns true, or steps over a comment or other markup (false).
    bool ReadMarkup(ScannedTag& tag);
    // Reads up to the '>' that ends the tag; false when the page ends first.
    bool ReadAttributes(ScannedTag& tag);
    // Reads a value into value, or steps over it when value is null.
    void ReadAttributeValue(std::string* value);
    void SkipToEndOfComment();
    void SkipRawText(std::string_view name);

    std::string_view page_;
    size_t pos_ = 0;
    std::string_view textBefore_;
    std::string_view rawContent_;
};

// text with its character references decoded: numeric ones, and the named ones a link or a
// caption meets (amp, lt, gt, quot, apos, nbsp). In an attribute value a name without ';'
// followed by '=' or a letter or digit stays as written, as browsers keep it.
void AppendDecoded(std::string_view text, bool inAttribute, std::string& out);

}  // namespace snap
