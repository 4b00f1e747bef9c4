/*
 * Sends a decoder's top-to-bottom rows either straight into the whole bitmap or, when a
 * single-pass picture is larger than the box, through the box filter into a fitted bitmap. Start
 * comes first; then NextRow and AddRow alternate once per row.
 */
#include "picture/picturerows.h"

#include <new>

namespace snap {

bool FitsRowsInBox(int width, int height, const DecodeOptions& options) {
    if (!options.fitRowsInBox || options.boxWidth <= 0 || options.boxHeight <= 0) return false;
    return width > options.boxWidth || height > options.boxHeight;
}

bool CPictureRows::Start(int width, int height, const DecodeOptions& options, CBitmap32& out,
                         bool rowsOnce) {
    out_ = &out;
    y_ = 0;
    fitting_ = rowsOnce && FitsRowsInBox(width, height, options);
    if (!fitting_) return out.AllocateForOverwrite(width, height);
    try {
        // One source row of four-byte pixels. If memory runs out, out is emptied and Start returns
        // false.
        row_.resize(static_cast<size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        out.Clear();
        return false;
    }
    const FittedSize size = FitInBox(width, height, options.boxWidth, options.boxHeight);
    return box_.Start(width, height, out, size.width, size.height);
}

void CPictureRows::AddRow() {
    if (fitting_) box_.AddRow(row_.data());
    ++y_;
}

}  // namespace snap
