// The inspect verb: runs the header inspector on the start of a local file as the crawler
// runs it on the start of a response (reading on to a JPEG's frame header as the crawler
// does), and optionally the picture filter of a profile.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "crawl/pictureentry.h"
#include "picture/imageinfo.h"

namespace snap::cli {
namespace {

// Reads at most count bytes and shrinks the vector to what was read, so a shorter file gives a
// shorter buffer and --bytes 0 an empty one. A short read at end of file sets only failbit, so
// only badbit is an error.
std::vector<uint8_t> ReadStart(const std::string& path, size_t count) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Failure("Cannot open " + path + ".");
    std::vector<uint8_t> bytes(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (file.bad()) throw Failure("Cannot read " + path + ".");
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

// A JPEG whose frame header lies past the inspected bytes is read on in the file, a piece
// at a time, as a download reads on in its body.
void ReadOnToFrameHeader(const std::string& path, CImageInfo& info) {
    if (!info.AwaitsFrameHeader()) return;
    std::ifstream file(path, std::ios::binary);
    // Reading resumes where the inspector asks for its next bytes, which need not be just after
    // the bytes already inspected.
    file.seekg(static_cast<std::streamoff>(info.nextOffset()));
    std::vector<uint8_t> piece(65536);
    while (file && info.AwaitsFrameHeader()) {
        file.read(reinterpret_cast<char*>(piece.data()),
                  static_cast<std::streamsize>(piece.size()));
        const auto count = static_cast<size_t>(file.gcount());
        // At end of file nothing more can be read, so the loop stops. A partial last piece is
        // still passed to ReadOn.
        if (count == 0) break;
        (void)info.ReadOn(std::span<const uint8_t>(piece.data(), count));
    }
    if (file.bad()) throw Failure("Cannot read " + path + ".");
    // Once reading on has taken place, EndOfFile is called whether or not the frame header was
    // found.
    info.EndOfFile();
}

uint32_t FileSizeOf(const std::string& path) {
    std::error_code error;
    // This error-code overload reports a missing file through error instead of throwing a
    // filesystem exception.
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw Failure("Cannot open " + path + ".");
    // The size is returned as 32 bits, so a larger file is refused rather than cut short. --size
    // can stand in for it.
    if (size > std::numeric_limits<uint32_t>::max()) {
        throw Failure(path + " is larger than 4 GiB; give its declared size with --size.");
    }
    return static_cast<uint32_t>(size);
}

struct InspectOptions {
    std::string path;
    std::optional<std::string> name;
    std::optional<uint32_t> size;
    std::optional<size_t> count;
    std::optional<int32_t> profileId;
    bool json = false;
};

// The profile is looked up first, so an unknown id fails before the picture is read. The file size
// is set before the header is inspected. Any failure is thrown, so success always returns 0.
int RunInspect(const InspectOptions& options) {
    const std::string& path = options.path;
    std::optional<ProfileRecord> profile;
    if (const auto id = options.profileId) {
        CProfileList profiles;
        LoadProfiles(profiles);
        const ProfileRecord* found = profiles.FindProfile(*id);
        if (!found) throw Failure("No profile has the id " + std::to_string(*id) + ".");
        profile = *found;
    }

    const std::vector<uint8_t> bytes =
        ReadStart(path, options.count.value_or(CImageInfo::kMaxInspected));
    CImageInfo info;
    info.fileSize = options.size ? *options.size : FileSizeOf(path);
    (void)info.InspectHeader(
        options.name ? *options.name : std::filesystem::path(path).filename().string(), bytes);
    ReadOnToFrameHeader(path, info);

    Value result;
    result.Add("kind", CodeValue(static_cast<int>(info.type), ImageTypeName(info.type)));
    // The picture type is derived from the storage name the inspector chose, not from the name
    // given to it.
    result.Add("type", PictureTypeValue(PictureTypeCode(info.storageName)));
    result.Add("bitsPerPixel", static_cast<int>(info.bitsPerPixel));
    result.Add("width", info.width);
    result.Add("height", info.height);
    result.Add("frames", info.frames);
    result.Add("dpi", info.dpi);
    result.Add("storageName", info.storageName);
    result.Add("sourceName", info.sourceName);
    // "passes" appears only when --profile was given.
    if (profile) result.Add("passes", PassesProfile(info, *profile));
    Print(result, options.json);
    return 0;
}

}  // namespace

void AddInspectVerb(CLI::App& tool, VerbRun& chosen) {
    // The options live in a shared_ptr because the parser writes into them during parsing and the
    // lambda reads them after this function has returned.
    auto options = std::make_shared<InspectOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "inspect",
                             "Judges a local picture from its first bytes as a download would be",
                             [options] { return RunInspect(*options); });
    AddRequiredWord(*verb, "PICTURE", options->path, "the picture file");
    AddText(*verb, "--name", options->name, "LINKNAME",
            "the name the link gives it (default: the file's name)");
    // The upper bound matches the 32-bit size that FileSizeOf returns.
    AddNumber(*verb, "--size", options->size, 0, std::numeric_limits<uint32_t>::max(),
              "the declared size (default: the file's size)");
    AddNumber(
        *verb, "--bytes", options->count, 0, CImageInfo::kMaxInspected,
        "how many bytes to inspect (default " + std::to_string(CImageInfo::kMaxInspected) + ")");
    AddNumber(*verb, "--profile", options->profileId, 0, std::numeric_limits<int32_t>::max(),
              "also tells whether the picture passes this profile");
    AddJsonFlag(*verb, options->json);
    verb->footer(
        "Inspects the first N bytes as a download would be, reading on to a JPEG's frame header "
        "when it lies further.");
}

}  // namespace snap::cli
