#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/value.h"

namespace snap::cli {

// The forms that every verb's JSON gives to times, sizes and coded values (docs/cli-json.md),
// each with its own text for the "key: value" lines.

// A time: {"local": "2026-12-14T16:03:00+01:00", "epoch": 1797260580}, and null when it is not
// known (0 or before 1970, as a picture without a Last-Modified date has). The lines show text,
// by default the program's "%Y-%m-%d %H:%M".
[[nodiscard]] Value TimeValue(int64_t epoch);
[[nodiscard]] Value TimeValue(int64_t epoch, std::string text);

// A size in bytes: the number; the lines show text ("12 KB").
[[nodiscard]] Value BytesValue(int64_t bytes, std::string text);

// A coded value: {"code": 5, "name": "JPG"}; the lines show the name (the code when it has none).
[[nodiscard]] Value CodeValue(int64_t code, std::string_view name);

// A picture record's type code with the name the picture views show.
[[nodiscard]] Value PictureTypeValue(uint8_t type);

}  // namespace snap::cli
