#include "picture/imageinfo.h"

#include <algorithm>
#include <cstring>

#include "common/base64.h"
#include "common/md5.h"
#include "picture/headerreaders.h"

namespace snap {
namespace {

struct ExtensionType {
    std::string_view extension;
    ImageType type;
};

constexpr ExtensionType kExtensions[] = {
    {".jpg", ImageType::Jpeg},  {".jpeg", ImageType::Jpeg}, {".jpe", ImageType::Jpeg},
    {".jif", ImageType::Jpeg},  {".jfif", ImageType::Jpeg}, {".bmp", ImageType::Bmp},
    {".dib", ImageType::Bmp},   {".rle", ImageType::Bmp},   {".gif", ImageType::Gif},
    {".tif", ImageType::Tiff},  {".tiff", ImageType::Tiff}, {".xif", ImageType::Tiff},
    {".pcx", ImageType::Pcx},   {".dcx", ImageType::Pcx},   {".png", ImageType::Png},
    {".mov", ImageType::Mov},   {".avi", ImageType::Avi},   {".mpg", ImageType::Mpeg},
    {".mpe", ImageType::Mpeg},  {".mpeg", ImageType::Mpeg}, {".rm", ImageType::Rm},
    {".ram", ImageType::Rm},    {".asf", ImageType::Asf},   {".asx", ImageType::Asf},
    {".webp", ImageType::Webp}, {".avif", ImageType::Avif},
};

struct TypeInfo {
    ImageType type;
    std::string_view name;
    std::string_view extension;  // of stored files; empty for types never stored
};

constexpr TypeInfo kTypes[] = {
    {ImageType::Unrecognised, "Unrecognised", ""},
    {ImageType::Gif, "Gif", ".gif"},
    {ImageType::Bmp, "Bmp", ".bmp"},
    {ImageType::Png, "Png", ".png"},
    {ImageType::Jpeg, "Jpeg", ".jpg"},
    {ImageType::Avi, "Avi", ".avi"},
    {ImageType::Mpeg, "Mpeg", ".mpg"},
    {ImageType::Tiff, "Tiff", ".tif"},
    {ImageType::Pcx, "Pcx", ".pcx"},
    {ImageType::Mov, "Mov", ".mov"},
    {ImageType::Rm, "Rm", ".rm"},
    {ImageType::Asf, "Asf", ".asf"},
    {ImageType::Page, "Page", ""},
    {ImageType::Webp, "Webp", ".webp"},
    {ImageType::Avif, "Avif", ".avif"},
};

const TypeInfo* FindType(ImageType type) {
    for (const TypeInfo& info : kTypes) {
        if (info.type == type) return &info;
    }
    return nullptr;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Signatures, tested in this order at offset 0; the first that matches decides.
// WebP and AVIF are told by a second look (Sniff).
enum class Sniffed : uint8_t {
    Bmp,
    Gif,
    Tiff,
    Jpeg,
    Png,
    Pcx,
    Program,
    Mpeg,
    Avi,
    Rm,
    Asf,
    Webp,
    Avif,
    None
};

struct Signature {
    std::string_view bytes;
    bool ignoreCase;  // the two- and three-letter text signatures
    Sniffed result;
};

using namespace std::string_view_literals;

constexpr Signature kSignatures[] = {
    {"BA"sv, true, Sniffed::Bmp},
    {"BM"sv, true, Sniffed::Bmp},
    {"IC"sv, true, Sniffed::Bmp},
    {"PI"sv, true, Sniffed::Bmp},
    {"CI"sv, true, Sniffed::Bmp},
    {"CP"sv, true, Sniffed::Bmp},
    {"GIF"sv, true, Sniffed::Gif},
    {"\x4D\x4D\x00\x2A"sv, false, Sniffed::Tiff},
    {"\x49\x49\x2A\x00"sv, false, Sniffed::Tiff},
    {"\xFF\xD8\xFF"sv, false, Sniffed::Jpeg},
    {"\x89\x50\x4E\x47\x0D\x0A\x1A\x0A"sv, false, Sniffed::Png},
    {"\x8A\x4D\x4E\x47\x0D\x0A\x1A\x0A"sv, false, Sniffed::Png},
    {"\x0A\x05"sv, false, Sniffed::Pcx},
    {"\x0A\x02"sv, false, Sniffed::Pcx},
    {"\xB1\x68\xDE\x3A"sv, false, Sniffed::Pcx},
    {"MZ"sv, true, Sniffed::Program},
    {"\x00\x00\x00\x01"sv, false, Sniffed::Mpeg},
    {"RIFF"sv, false, Sniffed::Avi},
    {".RMF"sv, false, Sniffed::Rm},
    {"\x30\x26\xB2\x75"sv, false, Sniffed::Asf},
};

bool Matches(const Signature& signature, std::span<const uint8_t> bytes) {
    if (bytes.size() < signature.bytes.size()) return false;
    for (size_t i = 0; i < signature.bytes.size(); ++i) {
        const char have = static_cast<char>(bytes[i]);
        const char want = signature.bytes[i];
        if (signature.ignoreCase ? Lower(have) != Lower(want) : have != want) return false;
    }
    return true;
}

// The signatures at offset 0 first. A RIFF file of form type WEBP is WebP, any other RIFF
// stays AVI; content without any of them may still be an AVIF, whose brand lies at offset 8.
Sniffed Sniff(std::span<const uint8_t> bytes) {
    for (const Signature& signature : kSignatures) {
        if (!Matches(signature, bytes)) continue;
        if (signature.result == Sniffed::Avi && IsWebpForm(bytes)) return Sniffed::Webp;
        return signature.result;
    }
    return IsAvifForm(bytes) ? Sniffed::Avif : Sniffed::None;
}

struct Reader {
    ImageType type;
    HeaderAnswer (*read)(std::span<const uint8_t>, ImageHeaderInfo&);
};

// The reader of a sniffed picture type, or none for types decided by signature alone.
Reader ReaderFor(Sniffed sniffed) {
    switch (sniffed) {
        case Sniffed::Bmp:
            return {ImageType::Bmp, ReadBmpHeader};
        case Sniffed::Gif:
            return {ImageType::Gif, ReadGifHeader};
        case Sniffed::Tiff:
            return {ImageType::Tiff, ReadTiffHeader};
        case Sniffed::Jpeg:  // read by the inspector's own walker
            return {ImageType::Jpeg, nullptr};
        case Sniffed::Png:
            return {ImageType::Png, ReadPngHeader};
        case Sniffed::Pcx:
            return {ImageType::Pcx, ReadPcxHeader};
        case Sniffed::Mpeg:
            return {ImageType::Mpeg, nullptr};
        case Sniffed::Avi:
            return {ImageType::Avi, nullptr};
        case Sniffed::Rm:
            return {ImageType::Rm, nullptr};
        case Sniffed::Asf:
            return {ImageType::Asf, nullptr};
        case Sniffed::Webp:
            return {ImageType::Webp, ReadWebpHeader};
        case Sniffed::Avif:
            return {ImageType::Avif, ReadAvifHeader};
        case Sniffed::Program:
        case Sniffed::None:
            break;
    }
    return {ImageType::Unrecognised, nullptr};
}

}  // namespace

bool IsStoredPictureType(ImageType type) {
    switch (type) {
        case ImageType::Jpeg:
        case ImageType::Gif:
        case ImageType::Bmp:
        case ImageType::Png:
        case ImageType::Pcx:
        case ImageType::Tiff:
        case ImageType::Mov:
        case ImageType::Avi:
        case ImageType::Mpeg:
        case ImageType::Asf:
        case ImageType::Webp:
        case ImageType::Avif:
            return true;
        default:
            return false;
    }
}

std::string_view ImageTypeName(ImageType type) {
    const TypeInfo* info = FindType(type);
    return info ? info->name : "Unrecognised";
}

ImageType CImageInfo::ClassifyName(std::string_view name) {
    name = name.substr(0, name.find('#'));
    name = name.substr(0, name.find('?'));
    // Only the last path segment names the file.
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    sourceName = name.substr(0, kMaxSourceName);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return ImageType::Page;

    std::string extension(name.substr(dot));
    for (char& c : extension) c = Lower(c);
    for (const ExtensionType& entry : kExtensions) {
        if (entry.extension == extension) return entry.type;
    }
    return ImageType::Page;
}

HeaderAnswer CImageInfo::InspectHeader(std::string_view name, std::span<const uint8_t> bytes) {
    bytes = bytes.first(std::min(bytes.size(), kMaxInspected));
    ForgetMeasurements();
    awaitsFrame_ = false;
    const ImageType nameType = ClassifyName(name);

    const Sniffed sniffed = Sniff(bytes);
    HeaderAnswer answer = HeaderAnswer::Read;
    if (sniffed == Sniffed::None) {
        if (nameType == ImageType::Page) type = ImageType::Page;
        return answer;
    }
    const Reader reader = ReaderFor(sniffed);
    if (reader.type == ImageType::Unrecognised) return answer;  // a program file
    if (sniffed == Sniffed::Jpeg) {
        jpeg_.Reset();
        answer = jpeg_.Feed(bytes, *this);
    } else if (reader.read) {
        answer = reader.read(bytes, *this);
    }
    if (answer == HeaderAnswer::NotThisFormat || answer == HeaderAnswer::Corrupt) {
        ForgetMeasurements();  // unreadable content keeps no half-read measurements
        return answer;
    }
    type = reader.type;
    awaitsFrame_ = sniffed == Sniffed::Jpeg && answer == HeaderAnswer::MoreData;
    MakeStorageName(bytes);
    return answer;
}

HeaderAnswer CImageInfo::ReadOn(std::span<const uint8_t> following) {
    if (!awaitsFrame_) return HeaderAnswer::Read;
    // While the frame header is awaited, fewer than kMaxFrameHeaderOffset bytes were fed.
    const uint64_t room = kMaxFrameHeaderOffset - jpeg_.fed();
    const HeaderAnswer answer =
        jpeg_.Feed(following.first(std::min<uint64_t>(following.size(), room)), *this);
    if (answer == HeaderAnswer::MoreData && jpeg_.fed() < kMaxFrameHeaderOffset) return answer;
    awaitsFrame_ = false;
    if (answer == HeaderAnswer::Read) return answer;
    ForgetMeasurements();
    return HeaderAnswer::Corrupt;
}

void CImageInfo::EndOfFile() {
    if (!awaitsFrame_) return;
    awaitsFrame_ = false;
    ForgetMeasurements();
}

void CImageInfo::ForgetMeasurements() {
    type = ImageType::Unrecognised;
    bitsPerPixel = 0;
    width = height = frames = dpi = 0;
    storageName.clear();
}

// The name of a stored picture depends on its declared size and its first bytes only, so the
// same picture from two addresses gets the same name: MD5 of the decimal size followed by the
// inspected bytes, in Base64, '/' made '-', the second character made a backslash (the first
// one names the sub-folder), 22 characters and the type's extension. The picture record keeps
// at most 26 characters of the name, so a five-character extension (".webp", ".avif") takes
// the place of the last Base64 character rather than being cut.
void CImageInfo::MakeStorageName(std::span<const uint8_t> bytes) {
    const std::string sizeText = std::to_string(fileSize);
    work_.resize(sizeText.size() + bytes.size());
    std::memcpy(work_.data(), sizeText.data(), sizeText.size());
    if (!bytes.empty()) std::memcpy(work_.data() + sizeText.size(), bytes.data(), bytes.size());
    const Md5Digest digest = Md5(std::span<const uint8_t>(work_));
    std::string name = Base64Encode(digest).substr(0, 22);
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    name[1] = '\\';
    const TypeInfo* info = FindType(type);
    const std::string_view extension = info ? info->extension : "";
    name.resize(std::min(name.size(), kMaxStorageName - extension.size()));
    storageName = name + std::string(extension);
}

bool PassesProfileSoFar(const ImageHeaderInfo& info, const ProfileRecord& profile) {
    ProfileRecord known = profile;
    known.minWidth = known.maxWidth = known.minHeight = known.maxHeight = 0;
    known.minColorDepth = known.maxColorDepth = 0;
    known.minDpi = known.maxDpi = 0;
    return PassesProfile(info, known);
}

bool PassesProfile(const ImageHeaderInfo& info, const ProfileRecord& profile) {
    // Limits are compared as unsigned numbers, as C converts the record's signed fields.
    const auto u = [](auto field) { return static_cast<uint32_t>(static_cast<int32_t>(field)); };
    const auto within = [](uint32_t value, uint32_t min, uint32_t max) {
        return value >= min && (max == 0 || value <= max);
    };
    if (!within(info.width, u(profile.minWidth), u(profile.maxWidth))) return false;
    if (!within(info.height, u(profile.minHeight), u(profile.maxHeight))) return false;
    if (!within(info.bitsPerPixel, profile.minColorDepth, profile.maxColorDepth)) return false;
    // A size or resolution of 0 was not determined and passes the minimum.
    if (info.fileSize != 0 && info.fileSize < profile.minFileSize) return false;
    if (profile.maxFileSize != 0 && info.fileSize > profile.maxFileSize) return false;
    if (info.dpi != 0 && info.dpi < u(profile.minDpi)) return false;
    if (u(profile.maxDpi) != 0 && info.dpi > u(profile.maxDpi)) return false;

    switch (info.type) {
        case ImageType::Gif:
            return profile.getGif && (!profile.animatedGifOnly || info.frames > 1);
        // The profile record has no flag of its own for them: the photographic formats of the
        // web today are admitted with JPEG's.
        case ImageType::Jpeg:
        case ImageType::Webp:
        case ImageType::Avif:
            return profile.getJpg;
        case ImageType::Bmp:
            return profile.getBmp;
        case ImageType::Tiff:
            return profile.getTif;
        case ImageType::Pcx:
            return profile.getPcx;
        case ImageType::Png:
            return profile.getPng;
        case ImageType::Avi:
            return profile.getAvi;
        case ImageType::Mpeg:
            return profile.getMpg;
        case ImageType::Asf:
            return profile.getAsf;
        case ImageType::Rm:
            return profile.getRm;
        default:
            return false;  // Mov, Unrecognised, Page
    }
}

}  // namespace snap
