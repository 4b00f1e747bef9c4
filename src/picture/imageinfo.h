#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/jpegheaderwalker.h"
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
    Webp = 20021,  // WebP: a RIFF file of form type "WEBP"
    Avif = 20022,  // AVIF: an AV1 picture (or sequence) in an ISO media file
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
    uint32_t frames = 0;    // GIF: 0, 1, or 2 for two or more (animated); WebP, AVIF: 1 or 2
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
//
// A JPEG's frame header may lie past the inspected bytes (camera photos put large metadata
// and an embedded preview before it); the inspection then awaits it, and ReadOn takes the
// bytes that follow until it is read. The storage name stays that of the inspected bytes.
class CImageInfo : public ImageHeaderInfo {
public:
    // At most this many bytes of a response are inspected.
    static constexpr size_t kMaxInspected = 8192;
    static constexpr size_t kMaxSourceName = 63;
    // The longest storage name, as the picture record's saved name holds it.
    static constexpr size_t kMaxStorageName = 26;
    // How far into a JPEG its frame header is sought. Camera photos put at most a few MB of
    // metadata and preview before it; a JPEG without a frame header in its first 16 MB is
    // taken for corrupt rather than read on for ever.
    static constexpr uint64_t kMaxFrameHeaderOffset = uint64_t{16} << 20;

    // The type that the extension of name claims; also sets sourceName. Query and fragment
    // are ignored; a name without extension, or that is only an extension, is a Page.
    ImageType ClassifyName(std::string_view name);

    // Fills every field but fileSize from name and the first bytes of the response (at most
    // kMaxInspected of them are looked at). Returns the answer of the header reader that ran,
    // or Read when the content was decided by its signature or name alone; callers read type.
    HeaderAnswer InspectHeader(std::string_view name, std::span<const uint8_t> bytes);

    // True after inspecting a JPEG whose frame header lies past the inspected bytes, until
    // ReadOn reads it or the JPEG turns out corrupt: its width, height and depth are unknown.
    [[nodiscard]] bool AwaitsFrameHeader() const { return awaitsFrame_; }
    // The offset in the file of the next byte ReadOn takes.
    [[nodiscard]] uint64_t nextOffset() const { return jpeg_.fed(); }
    // Takes the bytes that follow those seen so far while the frame header is awaited. Returns
    // MoreData while it still is; Read once the frame header was read (the measurements are
    // filled); Corrupt when the JPEG turned out corrupt (a bad segment, or no frame header
    // within kMaxFrameHeaderOffset): the inspection then says Unrecognised without a storage
    // name, as for any unreadable header. Returns Read and does nothing when nothing is awaited.
    HeaderAnswer ReadOn(std::span<const uint8_t> following);
    // The file ended: a JPEG still awaiting its frame header is corrupt, as ReadOn says it.
    void EndOfFile();

private:
    void MakeStorageName(std::span<const uint8_t> bytes);
    // Unreadable content: Unrecognised, without measurements or storage name.
    void ForgetMeasurements();

    std::vector<uint8_t> work_;  // the size text and the inspected bytes
    CJpegHeaderWalker jpeg_;     // the JPEG reader, kept between InspectHeader and ReadOn
    bool awaitsFrame_ = false;
};

// The picture filter: true when info meets every limit of profile and its type is admitted.
// Not meant for type Page.
[[nodiscard]] bool PassesProfile(const ImageHeaderInfo& info, const ProfileRecord& profile);

// The picture filter for a JPEG that awaits its frame header: every test but the limits of
// width, height, colour depth and resolution, which wait for the frame header.
[[nodiscard]] bool PassesProfileSoFar(const ImageHeaderInfo& info, const ProfileRecord& profile);

}  // namespace snap
