#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace snap {

// Limits of one parse into the script engine's document model.
struct HtmlTreeLimits {
    size_t maxNodes = 20000;  // nodes past this are dropped
    size_t maxDepth = 256;    // deeper nodes hang from their ancestor at this depth
};

// What ParseHtmlTree made.
struct HtmlTree {
    std::string json;  // the node list, see ParseHtmlTree
    size_t nodes = 0;
};

// Parses HTML (UTF-8) with the HTML5 tree builder and writes the tree as one JSON array of
// nodes in document order, each [parent, tag, attributes] for an element (tag in lower case,
// attributes a flat array of name and value texts) or [parent, "#text", text] for text. parent
// is the index of the parent node in the array, or -1 for the top level. For a document the top
// level is the root element; for a fragment it is what landed in the head and the body (or
// frameset) of the parsed text. Comments and doctypes are left out. Iterative, so a deeply
// nested input needs no deep stack here.
[[nodiscard]] HtmlTree ParseHtmlTree(std::string_view html, bool fragment,
                                     const HtmlTreeLimits& limits);

}  // namespace snap
