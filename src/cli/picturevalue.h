#pragma once

#include "cli/value.h"
#include "records/picturerecord.h"

namespace snap::cli {

// A picture row as the picture verbs print it; times as seconds with --json, else as local
// "%Y-%m-%d %H:%M".
[[nodiscard]] Value PictureRowValue(const PictureRecord& row, bool json);

}  // namespace snap::cli
