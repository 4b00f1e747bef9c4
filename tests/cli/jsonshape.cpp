/*
 * Turns the labelled JSON examples of a markdown file into shapes and compares the tool's output
 * with them. DocumentShapes scans the file for labelled json fences, parses each block and merges
 * it into the JsonShape of its label. Merge records the kinds each value takes, counts how many
 * example objects hold each key, and folds every array item of every example into one element
 * shape. Mismatches then walks a value beside that shape. It stops where a kind differs and
 * otherwise descends into keys and array items, naming each difference by a path such as
 * $.list[0].m.
 */
#include "jsonshape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

namespace snap::test {
namespace {

// These names appear in the mismatch lines. Any type not listed, such as Undefined, is called
// "nothing".
const char* KindName(QJsonValue::Type type) {
    switch (type) {
        case QJsonValue::Null:
            return "null";
        case QJsonValue::Bool:
            return "boolean";
        case QJsonValue::Double:
            return "number";
        case QJsonValue::String:
            return "text";
        case QJsonValue::Array:
            return "array";
        case QJsonValue::Object:
            return "object";
        default:
            return "nothing";
    }
}

// Kinds are joined in the set's order, which follows the enum values, so {Null, Object} gives
// "null or object".
std::string KindNames(const std::set<QJsonValue::Type>& kinds) {
    std::string names;
    for (const QJsonValue::Type kind : kinds) {
        if (!names.empty()) names += " or ";
        names += KindName(kind);
    }
    return names;
}

}  // namespace

void JsonShape::Merge(const QJsonValue& example) {
    // The kind is recorded for every example, null included, so a key shown once as an object and
    // once as null accepts both.
    kinds.insert(example.type());
    if (example.isObject()) {
        // Only object examples are counted, so presence is compared with object examples alone.
        // For "at" shown as {"epoch": 5} and as null, the field shape under "at" has objects 1 and
        // "epoch" stays required.
        ++objects;
        const QJsonObject object = example.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = it.key().toStdString();
            ++presence[key];
            fields[key].Merge(it.value());
        }
    } else if (example.isArray()) {
        for (const QJsonValue& item : example.toArray()) {
            // Items of every array, across all examples, merge into the one element shape. If the
            // only arrays seen are empty, element stays empty.
            if (element.empty()) element.emplace_back();
            element.front().Merge(item);
        }
    }
}

std::vector<std::string> JsonShape::Mismatches(const QJsonValue& value,
                                               const std::string& where) const {
    // A kind outside the shape gives only this line, and the value's members are not compared.
    if (!kinds.contains(value.type())) {
        return {where + " is " + KindName(value.type()) + ", the document shows " +
                KindNames(kinds)};
    }
    std::vector<std::string> found;
    const auto add = [&found](std::vector<std::string> more) {
        found.insert(found.end(), more.begin(), more.end());
    };
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // A key is required when every merged object held it. With two examples, "id" (presence 2
        // of 2) is reported missing, while "extra" (1 of 2) is not. Missing keys come first, in
        // key order.
        for (const auto& [key, count] : presence) {
            if (count == objects && !object.contains(QString::fromStdString(key))) {
                found.push_back(where + "." + key + " is missing");
            }
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string key = it.key().toStdString();
            const auto field = fields.find(key);
            // A key that no example object ever held is reported by name, and its value is not
            // examined further.
            if (field == fields.end()) {
                found.push_back(where + "." + key + " is not in the document");
            } else {
                add(field->second.Mismatches(it.value(), where + "." + key));
            }
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            // With no element shape, only the first item is reported and the loop stops.
            if (element.empty()) {
                found.push_back(at + ": the document shows no element");
                break;
            }
            add(element.front().Mismatches(array[i], at));
        }
    }
    return found;
}

std::map<std::string, JsonShape> DocumentShapes(const std::string& path,
                                                std::vector<std::string>& problems) {
    std::map<std::string, JsonShape> shapes;
    // An unreadable file is reported, and the loop below then reads nothing, so the result is
    // empty.
    std::ifstream file(path);
    if (!file) problems.push_back(path + " cannot be read");
    // Because of the trailing space, a fence must carry a label. A bare "```json" block is
    // skipped, and "```json task add" gives the label "task add".
    const std::string opening = "```json ";
    std::string line;
    std::string label;
    std::string block;
    bool inside = false;
    while (std::getline(file, line)) {
        if (!inside && line.rfind(opening, 0) == 0) {
            inside = true;
            label = line.substr(opening.size());
            block.clear();
        } else if (inside && line.rfind("```", 0) == 0) {
            inside = false;
            QJsonParseError error{};
            const QJsonDocument document =
                QJsonDocument::fromJson(QByteArray::fromStdString(block), &error);
            if (error.error != QJsonParseError::NoError) {
                problems.push_back("the example of " + label +
                                   " does not parse: " + error.errorString().toStdString());
                // A block that does not parse is left out. Its label has a shape only if another
                // of its blocks parsed.
                continue;
            }
            // Blocks with the same label merge into one shape, so a key shown in only some of them
            // becomes optional.
            shapes[label].Merge(document.isArray() ? QJsonValue(document.array())
                                                   : QJsonValue(document.object()));
        } else if (inside) {
            block += line + "\n";
        }
    }
    return shapes;
}

}  // namespace snap::test
