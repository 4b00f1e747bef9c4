#pragma once

#include <string>

#include "store/picturefiles.h"

namespace snap {

// The file system work under the picture file operations: copying and moving one file with
// the failure named, "<path>: <the system's reason>". Targets are made as a temporary file
// beside them that is flushed and then renamed into place, so a target is never written
// through a symbolic link planted under its name, and never left half written.

// What happens to a file that already has the target's name: it is replaced, or the
// operation fails and leaves both files as they were.
enum class ExistingTarget { Replace, Keep };

// Copies source to target. The source must be a regular file.
[[nodiscard]] FileOpResult CopyFileTo(const std::string& source, const std::string& target,
                                      ExistingTarget existing);
// Moves source to target: a rename within one file system; across file systems a copy, then
// the source removed (and the copy removed again when the source cannot be). Moving a file
// onto itself (the same path, or another link to the same file) fails: the source would stay.
[[nodiscard]] FileOpResult MoveFileTo(const std::string& source, const std::string& target,
                                      ExistingTarget existing);

// Shared by the single and the bulk picture commands.

// Writes the row back with a new state; on failure the caller's copy keeps its stored state.
[[nodiscard]] FileOpResult SavePictureState(CPictureBase& base, PictureRecord& row, uint8_t state);
// CopyPicture with the rule for a file already at the target.
[[nodiscard]] FileOpResult CopyPictureRow(const std::string& projectFolder,
                                          const PictureRecord& row, const std::string& target,
                                          ExistingTarget existing);
// MovePicture with the rule for a file already at the target: the single move replaces it (the
// user was asked), the bulk move keeps it.
[[nodiscard]] FileOpResult MovePictureRow(CPictureBase& base, const std::string& projectFolder,
                                          PictureRecord& row, const std::string& target,
                                          ExistingTarget existing);

}  // namespace snap
