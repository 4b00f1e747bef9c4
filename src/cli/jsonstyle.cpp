/*
 * Builds the shared JSON forms for times, sizes and coded values. Each Value also carries the text
 * that the plain "key: value" lines show in its place.
 */
#include "cli/jsonstyle.h"

#include <utility>

#include "common/timetext.h"
#include "records/picturerecord.h"

namespace snap::cli {

Value TimeValue(int64_t epoch) {
    return TimeValue(epoch, epoch > 0 ? LocalTimeText(epoch) : std::string());
}

Value TimeValue(int64_t epoch, std::string text) {
    const std::string local = epoch > 0 ? LocalIsoTimeText(epoch) : std::string();
    // If the epoch is not positive, or it gives no local time text, the JSON value is null but the
    // line text is kept.
    if (local.empty()) return Value::WithText(Value(), std::move(text));
    return Value::WithText(Value().Add("local", local).Add("epoch", epoch), std::move(text));
}

Value BytesValue(int64_t bytes, std::string text) {
    return Value::WithText(Value(bytes), std::move(text));
}

Value CodeValue(int64_t code, std::string_view name) {
    // An empty name makes the line show the number, for example "5". The JSON "name" field stays
    // an empty string.
    const std::string text = name.empty() ? std::to_string(code) : std::string(name);
    return Value::WithText(Value().Add("code", code).Add("name", std::string(name)), text);
}

Value PictureTypeValue(uint8_t type) {
    return CodeValue(type, PictureTypeName(type));
}

}  // namespace snap::cli
