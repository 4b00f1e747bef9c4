/*
 * Turns HTML into the flat JSON node list from which the script engine's document model is built,
 * using the Gumbo HTML5 parser. ParseHtmlTree parses the text, picks the top-level nodes (the root
 * element, or for a fragment the children of head and body) and hands them on a stack to
 * CTreeWriter. Walk pops nodes depth first in document order, and Write appends each kept node
 * with the index of its parent. A node's index is therefore its place in the array, and parents
 * always come before their children. Node and depth limits bound the output, and Finish closes the
 * array.
 */
#include "analysis/htmltree.h"

#include <gumbo.h>

#include <memory>
#include <vector>

namespace snap {
namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

std::string TagName(const GumboElement& element) {
    // Known tags get Gumbo's normalised name. For an unknown tag the original tag text is narrowed
    // to the bare name and ASCII upper case is lowered (adding 32 turns 'A' into 'a'). A name that
    // comes out empty is written as "unknown".
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    std::string name(original.data ? original.data : "", original.data ? original.length : 0);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (name.empty()) name = "unknown";
    return name;
}

// A node waiting to be written: parent is the array index of the node it will hang from (-1 at top
// level), and depth is the number of levels kept above it.
struct Pending {
    const GumboNode* node;
    long parent;
    size_t depth;
};

class CTreeWriter {
public:
    explicit CTreeWriter(const HtmlTreeLimits& limits) : limits_(limits) {
        tree_.json.push_back('[');
    }

    void Walk(std::vector<Pending> stack) {
        while (!stack.empty()) {
            const Pending item = stack.back();
            stack.pop_back();
            const long index = Write(*item.node, item.parent);
            // A node left out (a comment, a document, or any node past the node limit) has none of
            // its children walked, and only element nodes are looked into.
            if (index < 0 || item.node->type != GUMBO_NODE_ELEMENT) continue;
            const GumboVector& children = item.node->v.element.children;
            // Beyond the depth limit children hang from the deepest ancestor kept.
            const bool deeper = item.depth < limits_.maxDepth;
            // Example with maxDepth 1: the root is index 0 at depth 0, and its child A at depth 1
            // hangs from 0. A's children find deeper false, so they take A's parent 0, stay at
            // depth 1 and become A's siblings.
            const long parent = deeper ? index : item.parent;
            // Children are pushed last first, so the back of the stack always holds the next node
            // in document order.
            for (unsigned i = children.length; i-- > 0;) {
                stack.push_back({static_cast<const GumboNode*>(children.data[i]), parent,
                                 deeper ? item.depth + 1 : item.depth});
            }
        }
    }

    HtmlTree Finish() {
        tree_.json += ']';
        return std::move(tree_);
    }

private:
    // The index of the node written, or -1 when it was left out.
    long Write(const GumboNode& node, long parent) {
        if (node.type == GUMBO_NODE_COMMENT || node.type == GUMBO_NODE_DOCUMENT) return -1;
        // Once maxNodes nodes are written, every later node is dropped, though the walk still pops
        // the rest of the stack.
        if (tree_.nodes >= limits_.maxNodes) return -1;
        // A comma goes before every entry but the first, so the '[' from the constructor and the
        // ']' from Finish make one array.
        if (tree_.nodes > 0) tree_.json += ',';
        tree_.json += '[';
        tree_.json += std::to_string(parent);
        tree_.json += ',';
        if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) {
            AppendJsonString(tree_.json, TagName(node.v.element));
            tree_.json += ",[";
            const GumboVector& attributes = node.v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                if (i > 0) tree_.json += ',';
                AppendJsonString(tree_.json, attribute->name);
                tree_.json += ',';
                AppendJsonString(tree_.json, attribute->value);
            }
            tree_.json += "]]";
        } else {
            // Every node type other than the element kinds, comments and documents is written as
            // text from v.text.text.
            tree_.json += "\"#text\",";
            AppendJsonString(tree_.json, node.v.text.text);
            tree_.json += ']';
        }
        // The index is the count of nodes written before this one, which is its place in the
        // array: the first node gets 0.
        return static_cast<long>(tree_.nodes++);
    }

    const HtmlTreeLimits& limits_;
    HtmlTree tree_;
};

// Frees the parse output when the unique_ptr goes out of scope, on every return path.
struct OutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

}  // namespace

HtmlTree ParseHtmlTree(std::string_view html, bool fragment, const HtmlTreeLimits& limits) {
    GumboOptions options = kGumboDefaultOptions;
    // Scripts of the era write broken markup; stop counting parse errors early.
    options.max_errors = 0;
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, html.data(), html.size()));
    CTreeWriter writer(limits);
    // When Gumbo returns no output, the result is the empty array "[]" with zero nodes.
    if (!output) return writer.Finish();
    std::vector<Pending> stack;
    if (!fragment) {
        // For a document the walk starts at the root element, which has no parent.
        stack.push_back({output->root, -1, 0});
    } else if (output->root->type == GUMBO_NODE_ELEMENT) {
        // Head first, then the body: pushed in reverse as the walk pops from the back.
        const GumboVector& parts = output->root->v.element.children;
        std::vector<const GumboNode*> top;
        for (unsigned p = 0; p < parts.length; ++p) {
            const auto* part = static_cast<const GumboNode*>(parts.data[p]);
            // Only element children of the root, such as the head and the body or frameset, are
            // opened; text or comments directly under the root are dropped.
            if (part->type != GUMBO_NODE_ELEMENT) continue;
            const GumboVector& children = part->v.element.children;
            for (unsigned i = 0; i < children.length; ++i)
                top.push_back(static_cast<const GumboNode*>(children.data[i]));
        }
        // The collected nodes all sit at the top level, with parent -1 and depth 0.
        for (size_t i = top.size(); i-- > 0;) stack.push_back({top[i], -1, 0});
    }
    writer.Walk(std::move(stack));
    return writer.Finish();
}

}  // namespace snap
