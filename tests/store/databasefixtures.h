/*
 * Builds picture and thumbnail database files byte by byte for tests, so the file layout is
 * checked apart from the record structs. Integers are stored as four little-endian bytes by PutI32
 * and read back by GetI32. A picture file is a 19-byte header followed by 436-byte records made by
 * PictureBytes; a thumbnail file starts with an 11-byte header. SolidBitmap gives one-colour
 * pictures to encode as picture files.
 */
#pragma once

// Picture database files laid out byte by byte, independent of the record structs.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "picture/bitmap.h"

namespace snap::test {

// Lowest byte first; the cast to unsigned makes the shifts defined for negative values. The vector
// must already hold at + 4 bytes.
inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
inline int32_t GetI32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    // Rebuilds the value lowest byte first, the inverse of PutI32.
    for (int i = 0; i < 4; ++i) v |= uint32_t{b[at + i]} << (8 * i);
    return static_cast<int32_t>(v);
}
inline void PutBytes(std::vector<uint8_t>& b, size_t at, const std::string& text) {
    // Copies no terminator and checks no bounds; it relies on the zero-filled buffer and on text
    // that fits at the given place.
    std::memcpy(&b[at], text.data(), text.size());
}

// Field values for one record; the defaults give task 1, picture 1 and one frame, and everything
// else zero or empty.
struct HandPicture {
    int32_t taskId = 1;
    int32_t pictureId = 1;
    std::string notes;
    std::string savedName;
    std::string fileName;
    int32_t created = 0;
    int32_t downloaded = 0;
    std::string url;
    std::string nameKey;  // at most 20 bytes, no terminator
    uint8_t frames = 1;
    int32_t thumbOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t dpi = 0;
    uint8_t colorDepth = 0;
    int32_t size = 0;
    uint8_t type = 0;
    uint8_t state = 0;
};

// One 436-byte record. Texts are copied as given (callers keep them within their fields).
inline std::vector<uint8_t> PictureBytes(const HandPicture& p) {
    // Zero-filled, so a text shorter than its field ends in zeros. The gaps between offsets bound
    // each text: notes 64 bytes (8 to 71), saved name 27, file name 65, url 214, name key 20.
    std::vector<uint8_t> b(436, 0);
    PutI32(b, 0, p.taskId);
    PutI32(b, 4, p.pictureId);
    PutBytes(b, 8, p.notes);
    PutBytes(b, 72, p.savedName);
    PutBytes(b, 99, p.fileName);
    PutI32(b, 164, p.created);
    PutI32(b, 168, p.downloaded);
    PutBytes(b, 172, p.url);
    PutBytes(b, 386, p.nameKey);
    // One-byte fields; the bytes after them up to the next field stay zero.
    b[406] = p.frames;
    PutI32(b, 408, p.thumbOffset);
    PutI32(b, 412, p.width);
    PutI32(b, 416, p.height);
    PutI32(b, 420, p.dpi);
    b[424] = p.colorDepth;
    PutI32(b, 428, p.size);
    b[432] = p.type;
    b[434] = p.state;
    return b;
}

// The defaults make a regular header; callers can pass other values to build headers that do not
// match.
inline std::vector<uint8_t> PictureHeader(int32_t count, int32_t recordSize = 436,
                                          int32_t headerSize = 19,
                                          const std::string& magic = "SGD0110") {
    // Always 19 bytes, whatever headerSize says.
    std::vector<uint8_t> b(19, 0);
    PutBytes(b, 0, magic);
    PutI32(b, 7, count);
    PutI32(b, 11, recordSize);
    PutI32(b, 15, headerSize);
    return b;
}

inline std::vector<uint8_t> PictureFile(int32_t count, const std::vector<HandPicture>& pictures) {
    // count goes into the header as given and need not equal the number of records that follow.
    std::vector<uint8_t> b = PictureHeader(count);
    for (const HandPicture& p : pictures) {
        const std::vector<uint8_t> r = PictureBytes(p);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

// Entries are appended after these 11 bytes, so the first entry starts at offset 11.
inline std::vector<uint8_t> ThumbnailHeader(uint32_t count = 0) {
    std::vector<uint8_t> b(11, 0);
    PutBytes(b, 0, "TND0110");
    PutI32(b, 7, static_cast<int32_t>(count));
    return b;
}

inline CBitmap32 SolidBitmap(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    CBitmap32 bitmap;
    // If allocation fails the empty bitmap is returned as it is.
    if (!bitmap.Allocate(width, height)) return bitmap;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel in blue, green, red, alpha order; alpha is always 255.
            uint8_t* p = bitmap.row(y) + 4 * x;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            p[3] = 255;
        }
    }
    return bitmap;
}

}  // namespace snap::test
