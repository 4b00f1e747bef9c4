// The inspect verb: runs the header inspector on the start of a local file as the crawler
// runs it on the start of a response (reading on to a JPEG's frame header as the crawler
// does), and optionally the picture filter of a profile.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
#include "crawl/pictureentry.h"
#include "picture/imageinfo.h"

namespace snap::cli {
namespace {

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
    file.seekg(static_cast<std::streamoff>(info.nextOffset()));
    std::vector<uint8_t> piece(65536);
    while (file && info.AwaitsFrameHeader()) {
        file.read(reinterpret_cast<char*>(piece.data()),
                  static_cast<std::streamsize>(piece.size()));
        const auto count = static_cast<size_t>(file.gcount());
        if (count == 0) break;
        (void)info.ReadOn(std::span<const uint8_t>(piece.data(), count));
    }
    if (file.bad()) throw Failure("Cannot read " + path + ".");
    info.EndOfFile();
}

uint32_t FileSizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw Failure("Cannot open " + path + ".");
    if (size > std::numeric_limits<uint32_t>::max()) {
        throw Failure(path + " is larger than 4 GiB; give its declared size with --size.");
    }
    return static_cast<uint32_t>(size);
}

}  // namespace

int RunInspect(CArgs& args) {
    const auto name = args.Option("--name");
    const auto size = args.Number("--size", 0, std::numeric_limits<uint32_t>::max());
    const auto count = args.Number("--bytes", 0, CImageInfo::kMaxInspected);
    const auto profileId = args.Number("--profile", 0, std::numeric_limits<int32_t>::max());
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];

    std::optional<ProfileRecord> profile;
    if (profileId) {
        CProfileList profiles;
        LoadProfiles(profiles);
        const ProfileRecord* found = profiles.FindProfile(static_cast<int32_t>(*profileId));
        if (!found) throw Failure("No profile has the id " + std::to_string(*profileId) + ".");
        profile = *found;
    }

    const std::vector<uint8_t> bytes =
        ReadStart(path, static_cast<size_t>(count.value_or(CImageInfo::kMaxInspected)));
    CImageInfo info;
    info.fileSize = size ? static_cast<uint32_t>(*size) : FileSizeOf(path);
    (void)info.InspectHeader(name ? *name : std::filesystem::path(path).filename().string(), bytes);
    ReadOnToFrameHeader(path, info);

    Value result;
    result.Add("kind", CodeValue(static_cast<int>(info.type), ImageTypeName(info.type)));
    result.Add("type", PictureTypeValue(PictureTypeCode(info.storageName)));
    result.Add("bitsPerPixel", static_cast<int>(info.bitsPerPixel));
    result.Add("width", info.width);
    result.Add("height", info.height);
    result.Add("frames", info.frames);
    result.Add("dpi", info.dpi);
    result.Add("storageName", info.storageName);
    result.Add("sourceName", info.sourceName);
    if (profile) result.Add("passes", PassesProfile(info, *profile));
    Print(result, json);
    return 0;
}

}  // namespace snap::cli
