/*
 * Renders a Value tree in two forms, each by one recursive walk. WriteJson emits compact JSON, and
 * WriteText emits "key: value" lines, with a nested tree two spaces deeper. String values pass
 * through DisplayText when they are built, so both writers see valid UTF-8. The JSON writer
 * escapes control characters itself, and the text writer uses WithVisibleControls. A Shown value
 * carries its JSON form and its own text, so each writer picks the one it needs. ToJson and ToText
 * add the final newline.
 */
#include "cli/value.h"

#include <cstdio>

#include "common/displaytext.h"

namespace snap::cli {
namespace {

// Control characters, DEL and the C1 controls included, are written as escapes, so that the
// document shows no terminal command when it is printed.
void WriteJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // next is 0 at the end of the text, which never passes the C1 test, so a lone trailing
        // 0xC2 is copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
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
            default: {
                const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
                if (byte < 0x20 || byte == 0x7F || c1) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c1 ? next : byte);
                    out += escaped;
                    // Skips the second byte of the pair, since the escape already stands for it.
                    if (c1) ++i;
                } else {
                    out += c;
                }
            }
        }
    }
    out += '"';
}

}  // namespace

Value::Value(std::string text) : data_(DisplayText(text)) {}

Value Value::WithText(Value json, std::string text) {
    Value shown;
    // Value is incomplete inside its own class, so Shown keeps the JSON form as a one-element
    // Array, and WriteJson reads it back with front().
    shown.data_ = Shown{Array{std::move(json)}, DisplayText(text)};
    return shown;
}

Value& Value::Add(std::string key, Value value) {
    // Any non-object value, a default null included, is replaced by an empty object first. A
    // repeated key is stored again, in the order it was added.
    if (!std::holds_alternative<Object>(data_)) data_ = Object{};
    std::get<Object>(data_).emplace_back(std::move(key), std::move(value));
    return *this;
}

void Value::WriteJson(std::string& out) const {
    if (std::holds_alternative<std::nullptr_t>(data_)) {
        out += "null";
    } else if (const bool* b = std::get_if<bool>(&data_)) {
        out += *b ? "true" : "false";
    } else if (const int64_t* v = std::get_if<int64_t>(&data_)) {
        out += std::to_string(*v);
    } else if (const std::string* s = std::get_if<std::string>(&data_)) {
        WriteJsonString(out, *s);
    } else if (const Shown* shown = std::get_if<Shown>(&data_)) {
        // Only the JSON form is written, and the shown text is ignored.
        shown->json.front().WriteJson(out);
    } else if (const Array* a = std::get_if<Array>(&data_)) {
        out += '[';
        for (size_t i = 0; i < a->size(); ++i) {
            if (i) out += ',';
            (*a)[i].WriteJson(out);
        }
        out += ']';
    } else {
        // Object is the fallback because every other alternative has been tested above. Keys are
        // escaped like strings but are not passed through DisplayText.
        const Object& o = std::get<Object>(data_);
        out += '{';
        for (size_t i = 0; i < o.size(); ++i) {
            if (i) out += ',';
            WriteJsonString(out, o[i].first);
            out += ':';
            o[i].second.WriteJson(out);
        }
        out += '}';
    }
}

std::string Value::ToJson() const {
    std::string out;
    WriteJson(out);
    out += '\n';
    return out;
}

// Leaves are written bare, and the array or object around them adds the pad and the newline. Null,
// bool and integer leaves use their JSON spelling: null, true, 42.
void Value::WriteText(std::string& out, int indent) const {
    const std::string pad(static_cast<size_t>(indent), ' ');
    const auto isTree = [](const Value& v) {
        return std::holds_alternative<Object>(v.data_) || std::holds_alternative<Array>(v.data_);
    };
    if (const Array* a = std::get_if<Array>(&data_)) {
        for (size_t i = 0; i < a->size(); ++i) {
            const Value& item = (*a)[i];
            if (isTree(item)) {
                // Consecutive records in an array are separated by one blank line, with none
                // before the first. [{a:1},{a:2}] gives "a: 1\n\na: 2\n".
                if (i) out += '\n';  // a blank line between records
                item.WriteText(out, indent);
            } else {
                out += pad;
                item.WriteText(out, 0);
                out += '\n';
            }
        }
    } else if (const Object* o = std::get_if<Object>(&data_)) {
        for (const auto& [key, value] : *o) {
            out += pad + key + ':';
            if (isTree(value)) {
                out += '\n';
                // A nested tree starts on the next line two spaces deeper: {a:{b:1}} gives "a:\n
                // b: 1\n".
                value.WriteText(out, indent + 2);
            } else {
                out += ' ';
                value.WriteText(out, 0);
                out += '\n';
            }
        }
    } else if (const std::string* s = std::get_if<std::string>(&data_)) {
        out += WithVisibleControls(*s);
    } else if (const Shown* shown = std::get_if<Shown>(&data_)) {
        out += WithVisibleControls(shown->text);
    } else {
        WriteJson(out);
    }
}

std::string Value::ToText() const {
    std::string out;
    WriteText(out, 0);
    // A top-level leaf ends without a newline, so one is added here. An empty array or object
    // gives an empty string.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

}  // namespace snap::cli
