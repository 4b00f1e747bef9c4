#pragma once

// The JSON shapes of docs/cli-json.md: the examples of each verb, merged into the keys and
// value kinds that the tool's output must have.

#include <QJsonValue>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace snap::test {

// What the examples of one value show: the kinds it takes and, for objects and arrays, the
// shapes of their members. A key is required when every example object holds it.
struct JsonShape {
    std::set<QJsonValue::Type> kinds;
    std::map<std::string, JsonShape> fields;
    std::map<std::string, int> presence;  // examples holding each key
    int objects = 0;                      // example objects merged
    std::vector<JsonShape> element;       // the merged array elements: none or one

    // Adds one example.
    void Merge(const QJsonValue& example);
    // What in value differs from the shape, one line each, naming where; empty when it fits.
    [[nodiscard]] std::vector<std::string> Mismatches(const QJsonValue& value,
                                                      const std::string& where = "$") const;
};

// The shape of every labelled example block ("```json LABEL") of a markdown file, the blocks
// of one label merged; problems gets a line for each block that does not parse.
[[nodiscard]] std::map<std::string, JsonShape> DocumentShapes(const std::string& path,
                                                              std::vector<std::string>& problems);

}  // namespace snap::test
