#pragma once

#include "cli/value.h"
#include "records/picturerecord.h"

namespace snap::cli {

// A picture row as the picture verbs print it: times and coded values in the forms of
// docs/cli-json.md, shown as local "%Y-%m-%d %H:%M" and by name in the lines.
[[nodiscard]] Value PictureRowValue(const PictureRecord& row);

}  // namespace snap::cli
