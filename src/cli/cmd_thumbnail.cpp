// The thumbnail verb: makes a thumbnail of a picture file as the crawl and the picture views
// make them, reports the picture's size and the thumbnail's, and can write the thumbnail.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "common/asciitext.h"
#include "picture/bmpcodec.h"
#include "picture/jpegcodec.h"
#include "picture/pngcodec.h"
#include "picture/thumbnail.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

// Largest side accepted for --box.
constexpr long long kMaxBoxSide = 10000;
// A JPEG written with --out is not held to the thumbnail database's entry size, only to a
// bound no JPEG of the bitmap reaches (the encoder takes a buffer of that size at once).
size_t JpegBound(const CBitmap32& bitmap) {
    return static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height()) * 4 + 65536;
}

struct Box {
    int width = 0;
    int height = 0;
};

Box ParseBox(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) throw UsageError("--box wants WIDTHxHEIGHT, e.g. 90x80.");
    return Box{static_cast<int>(ParseNumber(text.substr(0, x), 1, kMaxBoxSide, "--box width")),
               static_cast<int>(ParseNumber(text.substr(x + 1), 1, kMaxBoxSide, "--box height"))};
}

// The box of the picture views: the tile size of the settings less 10 pixels each way.
Box SettingsBox() {
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    return Box{settings.thumbWidth - 10, settings.thumbHeight - 10};
}

// The encoder named by the output's extension.
std::optional<std::vector<uint8_t>> Encode(const CBitmap32& bitmap, const std::string& path) {
    const std::string extension = AsciiLower(std::filesystem::path(path).extension().string());
    if (extension == ".jpg" || extension == ".jpeg") return EncodeJpeg(bitmap, JpegBound(bitmap));
    if (extension == ".png") return EncodePng(bitmap);
    if (extension == ".bmp") return EncodeBmp(bitmap);
    throw UsageError("--out must end in .jpg, .png or .bmp.");
}

std::string Reason(const DecodeResult& result) {
    switch (result.status) {
        case DecodeStatus::NotRecognised:
            return "not a picture of a known format";
        case DecodeStatus::Unsupported:
            return "a " + std::string(PictureFormatName(result.format)) +
                   " variant that is not read";
        case DecodeStatus::TooLarge:
            return "larger than " + std::to_string(kMaxDecodeSide) + " pixels a side or " +
                   std::to_string(kMaxDecodePixels / 1'000'000) + " megapixels, or needing " +
                   "more than " + std::to_string(kMaxDecodeMemory >> 20) + " MB to decode";
        case DecodeStatus::Damaged:
            return "a damaged " + std::string(PictureFormatName(result.format)) + " file";
        case DecodeStatus::NoMemory:
            return "too large for the memory available";
        case DecodeStatus::Stopped:  // the tool sets no stop request
        case DecodeStatus::Ok:
            break;
    }
    return "not decoded";
}

}  // namespace

int RunThumbnail(CArgs& args) {
    const auto boxText = args.Option("--box");
    const auto out = args.Option("--out");
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];
    const Box box = boxText ? ParseBox(*boxText) : SettingsBox();

    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
        throw Failure("Cannot open " + path + ".");
    CThumbnail builder;
    builder.maxWidth = box.width;
    builder.maxHeight = box.height;
    const CThumbBmp* product =
        builder.MakeThumbnail(path, std::filesystem::path(path).filename().string());
    if (!product) throw Failure(path + ": no thumbnail, " + Reason(builder.lastResult()) + ".");
    if (out) {
        const auto bytes = Encode(product->bitmap, *out);
        if (!bytes) throw Failure("The thumbnail cannot be encoded.");
        // A plain write: an output file needs no flush to disk, which costs more than the
        // thumbnail itself.
        std::ofstream file(*out, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        file.close();
        if (!file) throw Failure("Cannot write " + *out + ".");
    }

    Value result;
    const PictureFormat format = builder.lastResult().format;
    result.Add("format", CodeValue(static_cast<int>(format), PictureFormatName(format)));
    result.Add("sourceWidth", product->sourceWidth);
    result.Add("sourceHeight", product->sourceHeight);
    result.Add("boxWidth", box.width);
    result.Add("boxHeight", box.height);
    result.Add("width", product->bitmap.width());
    result.Add("height", product->bitmap.height());
    if (out) result.Add("written", *out);
    Print(result, json);
    return 0;
}

}  // namespace snap::cli
