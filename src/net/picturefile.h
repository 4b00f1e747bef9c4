#pragma once

#include <string>
#include <string_view>

namespace snap {

// The file name of a link as the header inspector gets it: the last segment of the object
// (after its last '/' or '\'), cut at the first '?'.
[[nodiscard]] std::string_view LinkFileName(std::string_view object);

// The relative record path ("X\prefix_tail.jpg") under which a picture is stored, from the
// content-derived storage name ("X\" + tail) and the link's file name. The prefix is the link's
// file name up to its first '.', at most 12 characters (none when the name has no '.' or
// begins with one); it replaces the start of the tail together with an underscore, so that the
// stored name is as long as the tail. Characters that a file name may not hold on common file
// systems (':' and '*') become '_'. Empty when the storage name is not of the form "X\tail"
// with a tail longer than any prefix.
[[nodiscard]] std::string StoredPictureName(std::string_view storageName,
                                            std::string_view linkFileName);

// The record path ("X\.prefix_tail.jpg.part") of the file a picture is written to until it is
// complete: the record path's file name with a '.' in front and ".part" after it, in the same
// folder. A content-derived name never begins with '.', so the two never meet, and nothing
// that reads pictures by their record names ever sees the partial file.
[[nodiscard]] std::string PartialPictureName(std::string_view recordPath);

// True for a file name (without folder) made by PartialPictureName.
[[nodiscard]] bool IsPartialPictureName(std::string_view fileName);

// Removes the partial picture files left in the one-character picture folders below
// pictureFolder by a crawl that could not remove them itself (it was killed). A folder that is
// a symbolic link is not entered; a link with such a name is removed, never what it names.
void RemovePartialPictures(const std::string& pictureFolder);

}  // namespace snap
