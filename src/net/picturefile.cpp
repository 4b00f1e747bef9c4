/*
 * Derives a picture's names: the link's file name, the record path built from the content-derived
 * storage name, and the hidden ".part" name the picture is written under until it is complete.
 * IsPartialPictureName recognises that name when RemovePartialPictures sweeps the one-character
 * folders.
 */
#include "net/picturefile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace snap {
namespace {

constexpr size_t kMaxPrefix = 12;
constexpr std::string_view kPartialSuffix = ".part";

}  // namespace

std::string_view LinkFileName(std::string_view object) {
    if (const size_t slash = object.find_last_of("/\\"); slash != std::string_view::npos) {
        object.remove_prefix(slash + 1);
    }
    return object.substr(0, object.find('?'));
}

std::string StoredPictureName(std::string_view storageName, std::string_view linkFileName) {
    if (storageName.size() < 3 || storageName[1] != '\\') return {};
    const std::string_view folder = storageName.substr(0, 1);
    const std::string_view tail = storageName.substr(2);

    std::string prefix;
    const size_t dot = linkFileName.find('.');
    if (dot != std::string_view::npos && dot > 0) {
        // For "holiday.photo.jpg" the dot is at 7, so the prefix is "holiday". With the storage
        // name "A\0123456789abc.jpg" the result is "A\holiday_89abc.jpg", because the prefix and
        // underscore take the place of the tail's first 8 characters.
        prefix.assign(linkFileName.substr(0, std::min(dot, kMaxPrefix)));
        for (char& c : prefix) {
            if (c == ':' || c == '*') c = '_';
        }
    }
    std::string stored(folder);
    stored += '\\';
    if (prefix.empty()) {
        stored += tail;
        return stored;
    }
    // A tail no longer than the prefix plus its underscore would leave nothing of itself behind,
    // so an empty name is returned.
    if (tail.size() <= prefix.size() + 1) return {};
    stored += prefix;
    stored += '_';
    stored += tail.substr(prefix.size() + 1);
    return stored;
}

std::string PartialPictureName(std::string_view recordPath) {
    const size_t slash = recordPath.find_last_of("/\\");
    const size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    std::string partial(recordPath.substr(0, nameAt));
    partial += '.';
    partial += recordPath.substr(nameAt);
    partial += kPartialSuffix;
    return partial;
}

bool IsPartialPictureName(std::string_view fileName) {
    return fileName.size() > kPartialSuffix.size() + 1 && fileName.front() == '.' &&
           fileName.substr(fileName.size() - kPartialSuffix.size()) == kPartialSuffix;
}

void RemovePartialPictures(const std::string& pictureFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator folder(pictureFolder, error), end; !error && folder != end;
         folder.increment(error)) {
        std::error_code ignored;
        // Only entries whose name is one character and that are real directories, not links to
        // them, are searched. A listing error ends only that folder's loop.
        if (folder->path().filename().string().size() != 1 ||
            folder->symlink_status(ignored).type() != fs::file_type::directory) {
            continue;
        }
        std::error_code listing;
        for (fs::directory_iterator file(folder->path(), listing); !listing && file != end;
             file.increment(listing)) {
            if (IsPartialPictureName(file->path().filename().string()) &&
                file->symlink_status(ignored).type() != fs::file_type::directory) {
                fs::remove(file->path(), ignored);
            }
        }
    }
}

}  // namespace snap
