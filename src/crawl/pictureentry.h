#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/xurlinfo.h"
#include "picture/imageinfo.h"
#include "records/linkitem.h"
#include "records/picturerecord.h"

namespace snap {

// The record a worker hands over for a picture it saved: filled from the link, the file's
// path below the picture folder, the inspection and the response headers. received is the
// number of bytes the download returned; it stands in for a missing declared length.
[[nodiscard]] PictureFileRecord PictureRecordFor(const LinkItem& link, const std::string& savedPath,
                                                 const ImageHeaderInfo& info,
                                                 const CXURLInfo& response, int64_t received);

// The Last-Modified date taken as local time, in seconds since 1970; -1 when there was none
// or it cannot be converted.
[[nodiscard]] int32_t ModifiedTime(const CalendarTime& time);

// The record's type code from the extension of a content-derived name: asf 1, avi 2, bmp 3,
// gif 4, jpg 5, mov 6, mpg 7, pcx 8, png 9, rm 10, webp 11, avif 12; 0 for any other (tif
// among them) and for names shorter than 25 characters.
[[nodiscard]] uint8_t PictureTypeCode(std::string_view storageName);

// The neighbours of a numbered picture address ("pic09.jpg" gives "pic08.jpg" and
// "pic10.jpg"; "pic1.jpg" gives only "pic2.jpg"), keeping the number's width as a minimum.
// Nothing for an address with a query, without an extension or without a number before it.
[[nodiscard]] std::vector<std::string> SequenceNeighbours(std::string_view address);

// The numbered stem of a picture address: the text before its extension when that ends in
// digits ("http://a.test/p/pic09" for ".../pic09.jpg"); empty for an address with a query,
// without an extension or without a number before it.
[[nodiscard]] std::string_view SequenceStem(std::string_view address);

// Marks a description as belonging to a guessed series picture: "[S]" appended once.
[[nodiscard]] std::string SequenceDescription(const std::string& description);

// True when the description marks a guessed series picture, whose failures go unrecorded.
[[nodiscard]] bool IsSequenceGuess(std::string_view description);

}  // namespace snap
