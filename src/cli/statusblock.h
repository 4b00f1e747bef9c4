#pragma once

#include <string>
#include <vector>

namespace snap::cli {

// A block of rows kept at the bottom of a terminal and redrawn in place: turns the rows to
// show into the bytes that replace the rows shown before, without writing them anywhere.
// Each redraw moves the cursor up over the rows drawn last, clears every line before writing
// it and clears what is left below when the new block is shorter, so no row of an earlier,
// longer block stays behind. Lines written above the block stay on the screen and scroll
// away with the output. Rows must be cut to the terminal's width by the caller; lines above
// may be longer. Belongs to the thread that writes the output.
class CStatusBlock {
public:
    // Writes the lines above, then the rows, in place of the rows shown; the cursor ends at
    // the start of the line below the block.
    [[nodiscard]] std::string Draw(const std::vector<std::string>& above,
                                   const std::vector<std::string>& rows);
    // Removes the rows shown; the cursor ends where the first of them was.
    [[nodiscard]] std::string Erase();
    // Forgets the rows shown without touching the screen (something else was written over
    // them): the next Draw starts on the cursor's line.
    void Forget() { shown_ = 0; }
    [[nodiscard]] size_t shown() const { return shown_; }

private:
    size_t shown_ = 0;
};

}  // namespace snap::cli
