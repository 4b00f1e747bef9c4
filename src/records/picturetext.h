#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/picturerecord.h"

namespace snap {

// The texts the picture views, the properties dialog, the status bar and the command-line
// program show for a picture row. Record texts are read with DisplayText, so every result is
// valid UTF-8.

// "ASF", "AVI", "BMP", "GIF", "JPG", "MOV", "MPG", "PCX", "PNG", "RM", "WEBP", "AVIF" for type
// codes 1 to 12; empty for any other code.
[[nodiscard]] std::string_view PictureTypeText(int type);
// The number of the built-in picture that stands in a tile until the thumbnail arrives (338,
// 345 to 353 by type code); 0 for a code that has none (0, 11, 12 and any unknown code).
[[nodiscard]] int PictureTypeSubstitute(int type);

// The size in KB, bytes / 1024 + 1 (0 for 0 bytes or less), with a comma before every group
// of three digits counted from the right: "1,234KB" for 1,263,000 bytes, "2KB" for 1,024.
[[nodiscard]] std::string PictureSizeText(int64_t bytes);

// Which labels the info text uses: a page load writes "\r\nSave As:", a picture added to the
// page on its own (a new picture of the crawl, the row that moves up after a delete) writes
// "\r\nSave As: ", "\r\nReferrer URL: " and "\r\nNotes: " with a trailing blank.
enum class InfoTextForm { PageLoad, AddedItem };
// Longest info text, in characters.
inline constexpr size_t kMaxInfoTextChars = 511;
// The tool tip of a picture: file name, saved name, referrer, notes, size, file date, download
// time and "%dx%dx%db %dDPI", cut to its first kMaxInfoTextChars characters.
[[nodiscard]] std::string PictureInfoText(const PictureRecord& row, InfoTextForm form);

// The status-bar text of the selected picture: file name, " %dx%dx%db %dDPI ", the download
// time, " " and the notes.
[[nodiscard]] std::string PictureStatusText(const PictureRecord& row);

}  // namespace snap
