// The thumbnail verb: makes a thumbnail of a picture file as the crawl and the picture views
// make them, reports the picture's size and the thumbnail's, and can write the thumbnail.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/verboptions.h"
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
    // Width times height times 4 bytes, plus 65536: a 160x120 bitmap gives 76800 + 65536 = 142336
    // bytes.
    return static_cast<size_t>(bitmap.width()) * static_cast<size_t>(bitmap.height()) * 4 + 65536;
}

// A thumbnail's box in pixels; once ParseBox accepts them, both sides lie from 1 to kMaxBoxSide.
struct Box {
    int width = 0;
    int height = 0;
};

// WIDTHxHEIGHT, each side from 1 to kMaxBoxSide.
std::optional<Box> ParseBox(const std::string& text) {
    // The first x or X splits the sides, so "90x80" gives "90" and "80", while "1x2x3" leaves
    // "2x3" as the height, which the end check below rejects.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const std::string width = text.substr(0, x);
    const std::string height = text.substr(x + 1);
    int w = 0;
    int h = 0;
    // from_chars reads base-10 digits with an optional minus sign and reports an out-of-range
    // value as an error instead of wrapping, so "99999999999x5" fails.
    const auto [wEnd, wError] = std::from_chars(width.data(), width.data() + width.size(), w);
    const auto [hEnd, hError] = std::from_chars(height.data(), height.data() + height.size(), h);
    // Each part must be non-empty, parse without error, be read to its end and lie within
    // 1..kMaxBoxSide: "90x80" gives {90, 80}, "90x" fails on the empty height, "90x80px" on the
    // unread "px", "0x5" and "-5x5" on the lower bound.
    if (width.empty() || height.empty() || wError != std::errc() || hError != std::errc() ||
        wEnd != width.data() + width.size() || hEnd != height.data() + height.size() || w < 1 ||
        h < 1 || w > kMaxBoxSide || h > kMaxBoxSide) {
        return std::nullopt;
    }
    return Box{w, h};
}

// CLI11 treats an empty string as acceptance and any other string as the error it shows;
// RunThumbnail parses the text again to get the box.
CLI::Validator BoxSize() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return ParseBox(text) ? std::string()
                                  : "'" + text + "' is not WIDTHxHEIGHT, e.g. 90x80, each side " +
                                        "from 1 to " + std::to_string(kMaxBoxSide);
        },
        "WxH", "BOX");
}

// The encoders by the output's extension.
bool IsEncodedExtension(const std::string& extension) {
    // Compared with the lowered extension, so "OUT.JPG" passes as ".jpg".
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" ||
           extension == ".bmp";
}

std::string ExtensionOf(const std::string& path) {
    return AsciiLower(std::filesystem::path(path).extension().string());
}

// Judges an --out path by its extension alone; a folder that cannot be written to only shows later
// as the write failure in RunThumbnail.
CLI::Validator OutputFile() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return IsEncodedExtension(ExtensionOf(text)) ? std::string()
                                                         : "must end in .jpg, .png or .bmp";
        },
        "", "OUTPUT");
}

// The box of the picture views: the tile size of the settings less 10 pixels each way.
Box SettingsBox() {
    // A settings file that cannot be loaded is a Failure (exit 1). A tile of 100x90 gives a box of
    // 90x80.
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    return Box{settings.thumbWidth - 10, settings.thumbHeight - 10};
}

// The encoder named by the output's extension (one IsEncodedExtension accepts).
std::optional<std::vector<uint8_t>> Encode(const CBitmap32& bitmap, const std::string& path) {
    // Both .jpeg and .jpg reach the JPEG encoder on the last line.
    const std::string extension = ExtensionOf(path);
    if (extension == ".png") return EncodePng(bitmap);
    if (extension == ".bmp") return EncodeBmp(bitmap);
    return EncodeJpeg(bitmap, JpegBound(bitmap));
}

std::string Reason(const DecodeResult& result) {
    switch (result.status) {
        case DecodeStatus::NotRecognised:
            return "not a picture of a known format";
        case DecodeStatus::Unsupported:
            return "a " + std::string(PictureFormatName(result.format)) +
                   " variant that is not read";
        case DecodeStatus::TooLarge:
            // The limits come from the kMaxDecode constants: the pixel limit in whole millions
            // (integer division drops any remainder) and the memory limit shifted right by 20,
            // that is in mebibytes.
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
    // Reached for Stopped and Ok, and for any status value the switch does not list.
    return "not decoded";
}

// CLI11 fills it while parsing the command line, and the verb reads it only when it runs; box and
// out stay empty when their options are not given.
struct ThumbnailOptions {
    std::string path;
    std::optional<std::string> box;
    std::optional<std::string> out;
    bool json = false;
};

int RunThumbnail(const ThumbnailOptions& options) {
    const std::string& path = options.path;
    const auto& out = options.out;
    // The validator has already accepted --box, so ParseBox yields a value; without --box the box
    // comes from the settings file, which is read only in that case.
    const Box box = options.box ? *ParseBox(*options.box) : SettingsBox();

    std::error_code error;
    // Checking first makes a missing file, a folder or an unreadable file give "Cannot open"
    // rather than a decoder status; the error_code form of is_regular_file returns false instead
    // of throwing.
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
        throw Failure("Cannot open " + path + ".");
    CThumbnail builder;
    builder.maxWidth = box.width;
    builder.maxHeight = box.height;
    // The builder gets the full path to read and the bare file name; a null result means no
    // thumbnail, and lastResult tells why.
    const CThumbBmp* product =
        builder.MakeThumbnail(path, std::filesystem::path(path).filename().string());
    if (!product) throw Failure(path + ": no thumbnail, " + Reason(builder.lastResult()) + ".");
    if (out) {
        const auto bytes = Encode(product->bitmap, *out);
        if (!bytes) throw Failure("The thumbnail cannot be encoded.");
        // A plain write: an output file needs no flush to disk, which costs more than the
        // thumbnail itself.
        std::ofstream file(*out, std::ios::binary | std::ios::trunc);
        // The stream was opened with trunc, so an existing file is replaced.
        file.write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        file.close();
        // Checked after close, so a failure to open, to write or to close all end in exit 1; a
        // failed encode stops before any file is created.
        if (!file) throw Failure("Cannot write " + *out + ".");
    }

    Value result;
    // The format is taken from the same last result that Reason reads on failure.
    const PictureFormat format = builder.lastResult().format;
    result.Add("format", CodeValue(static_cast<int>(format), PictureFormatName(format)));
    result.Add("sourceWidth", product->sourceWidth);
    result.Add("sourceHeight", product->sourceHeight);
    result.Add("boxWidth", box.width);
    result.Add("boxHeight", box.height);
    result.Add("width", product->bitmap.width());
    result.Add("height", product->bitmap.height());
    if (out) result.Add("written", *out);
    // Nothing is printed unless any requested write succeeded.
    Print(result, options.json);
    return 0;
}

}  // namespace

void AddThumbnailVerb(CLI::App& tool, VerbRun& chosen) {
    // The run lambda captures this shared pointer, so the fields CLI11 fills stay alive after this
    // function returns, as long as that lambda is kept.
    auto options = std::make_shared<ThumbnailOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "thumbnail",
                             "Makes a thumbnail of a picture file as the picture views do and "
                             "prints both sizes",
                             [options] { return RunThumbnail(*options); });
    AddRequiredWord(*verb, "PICTURE", options->path,
                    "the picture (JPEG, PNG, GIF, TIFF, BMP, PCX, WebP, AVIF, known by content)");
    verb->add_option("--box", options->box,
                     "the box the thumbnail fits in (default: the settings' tile less 10 pixels)")
        ->check(BoxSize())
        ->option_text("WxH");
    verb->add_option("--out", options->out, "writes the thumbnail as JPEG, PNG or BMP")
        ->check(OutputFile())
        ->option_text("OUT.jpg|OUT.png|OUT.bmp");
    AddJsonFlag(*verb, options->json);
}

}  // namespace snap::cli
