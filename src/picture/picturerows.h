#pragma once

#include <cstdint>
#include <vector>

#include "picture/bitmap.h"
#include "picture/boxfilter.h"
#include "picture/decoding.h"

namespace snap {

// True when options ask a decoder to fit the rows in the box as they arrive (a thumbnail) and
// a width x height picture is larger than the box; a picture that fits is decoded whole.
[[nodiscard]] bool FitsRowsInBox(int width, int height, const DecodeOptions& options);

// Takes the rows of a picture that a decoder produces top to bottom, each one written whole:
// straight into the bitmap of the whole picture, or, when FitsRowsInBox, through the box filter
// into a bitmap already fitted in the box (the pixels ResampleBox gives the whole picture),
// holding one source row and one row of sums instead of the whole picture. Owned by one thread.
class CPictureRows {
public:
    // Prepares out for a width x height picture: the whole picture, or its size fitted in the
    // options' box. A decoder that makes several passes over the rows says rowsOnce false and
    // always gets the whole picture. False (out empty) when a size is not allowed or memory runs
    // out.
    [[nodiscard]] bool Start(int width, int height, const DecodeOptions& options, CBitmap32& out,
                             bool rowsOnce = true);
    // True when the rows go through the box filter.
    [[nodiscard]] bool fitting() const { return fitting_; }
    // The next row to fill, width pixels of four bytes; its bytes are undefined until written.
    [[nodiscard]] uint8_t* NextRow() { return fitting_ ? row_.data() : out_->row(y_); }
    // Hands on the row NextRow gave, once it is filled.
    void AddRow();

private:
    CBitmap32* out_ = nullptr;
    int y_ = 0;
    bool fitting_ = false;
    std::vector<uint8_t> row_;
    CBoxRows box_;
};

}  // namespace snap
