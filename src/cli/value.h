#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace snap::cli {

// What a command prints: a small tree of objects (keys in order), arrays, texts, integers and
// truth values, rendered as JSON with --json and as "key: value" lines otherwise. A value may
// carry a text of its own for the lines (a time, a size, a named code), so that one tree gives
// both forms.
class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;

    Value() : data_(nullptr) {}
    Value(bool b) : data_(b) {}
    Value(int v) : data_(int64_t{v}) {}
    Value(int64_t v) : data_(v) {}
    Value(uint32_t v) : data_(int64_t{v}) {}
    // Record texts are bytes; they are shown as UTF-8 (Latin-1 where they are not UTF-8).
    Value(std::string text);
    Value(const char* text) : Value(std::string(text)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    // A value printed as json with --json and as text in the "key: value" lines.
    [[nodiscard]] static Value WithText(Value json, std::string text);

    // Adds a key to an object value.
    Value& Add(std::string key, Value value);

    [[nodiscard]] std::string ToJson() const;
    [[nodiscard]] std::string ToText() const;

private:
    void WriteJson(std::string& out) const;
    void WriteText(std::string& out, int indent) const;

    struct Shown {
        Array json;  // one value
        std::string text;
    };

    std::variant<std::nullptr_t, bool, int64_t, std::string, Array, Object, Shown> data_;
};

}  // namespace snap::cli
