#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"

namespace snap {

// What content is, by its signature or by the extension of its name.
enum class ImageType : uint16_t {
    Unrecognised = 20001,  // not recognised, or a picture header that cannot be read
    Gif = 20002,
    Bmp = 20003,
    Png = 20004,
    Jpeg = 20007,
    Avi = 20011,
    Mpeg = 20012,
    Tiff = 20013,
    Pcx = 20014,  // PCX or DCX
    Mov = 20015,  // named by extension only, never recognised from content
    Rm = 20016,
    Asf = 20017,
    Page = 20020,  // not a picture: a page or other document
};

// The types whose pictures are written to files and recorded: every picture and video type
// but RealMedia, which is recognised and never stored.
[[nodiscard]] bool IsStoredPictureType(ImageType type);

// "Jpeg", "Gif", ... as the enumerators are named.
[[nodiscard]] std::string_view ImageTypeName(ImageType type);

// What one inspection found. fileSize is set by the caller before inspecting.
struct ImageHeaderInfo {
    ImageType type = ImageType::Unrecognised;
    uint16_t bitsPerPixel = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frames = 0;    // GIF: 0, 1, or 2 for two or more (animated)
    uint32_t fileSize = 0;  // the declared length, or the bytes received for small responses
    uint32_t dpi = 0;       // 0 when not determined
    // The content-derived relative file name ("X\" + 20 characters + extension), made for
    // picture and video types; empty for Page and Unrecognised.
    std::string storageName;
    std::string sourceName;  // the link's file name, at most 63 characters
};

// The four answers of a header reader.
enum class HeaderAnswer : uint8_t { Read, MoreData, NotThisFormat, Corrupt };

// The header inspector of one transfer object: it recognises a response from its first bytes,
// measures it and names it by its content. Reused for every response of its thread; not shared.
class CImageInfo : public ImageHeaderInfo {
  public:
    // At most this many bytes of a response are inspected.
    static constexpr size_t kMaxInspected = 8192;
    static constexpr size_t kMaxSourceName = 63;

    // The type that the extension of name claims; also sets sourceName. Query and fragment
    // are ignored; a name without extension, or that is only an extension, is a Page.
    ImageType ClassifyName(std::string_view name);

    // Fills every field but fileSize from name and the first bytes of the response (at most
    // kMaxInspected of them are looked at). Returns the answer of the header reader that ran,
    // or Read when the content was decided by its signature or name alone; callers read type.
    HeaderAnswer InspectHeader(std::string_view name, std::span<const uint8_t> bytes);

  private:
    void MakeStorageName(std::span<const uint8_t> bytes);

    std::vector<uint8_t> work_;  // the size text and the inspected bytes
};

// The picture filter: true when info meets every limit of profile and its type is admitted.
// Not meant for type Page.
[[nodiscard]] bool PassesProfile(const ImageHeaderInfo& info, const ProfileRecord& profile);

}  // namespace snap
