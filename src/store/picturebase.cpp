#include "store/picturebase.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "common/bytes.h"
#include "common/fileio.h"
#include "store/errors.h"

namespace snap {
namespace {

constexpr char kMagic[] = "SGD0110";

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

int CPictureBase::Create(const std::string& newPath) {
    path = newPath;
    pictureCount = 0;
    thumbnails.count = 0;
    Close();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        lastError = kErrOpenFile;
        return 0;
    }
    std::array<uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, 7);
    StoreLE<int32_t>(header, 7, pictureCount);
    StoreLE<int32_t>(header, 11, kRecordSize);
    StoreLE<int32_t>(header, 15, kHeaderSize);
    if (!WriteAllAt(fd_, header, 0) || ::fsync(fd_) != 0) {
        lastError = kErrWrite;
        Close();
        return 0;
    }
    thumbnails.Create(FolderOf(path));
    return 1;
}

int CPictureBase::Open(const std::string& newPath) {
    path = newPath;
    pictureCount = 0;
    thumbnails.count = 0;
    Close();
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        lastError = kErrOpenFile;
        return 0;
    }
    std::array<uint8_t, kHeaderSize> header{};
    const ssize_t got = ::pread(fd_, header.data(), header.size(), 0);
    if (got < 7 || std::memcmp(header.data(), kMagic, 3) != 0) {
        lastError = kErrMagic;
        Close();
        return 0;
    }
    if (got < kHeaderSize || LoadLE<int32_t>(header, 11) != kRecordSize ||
        LoadLE<int32_t>(header, 15) != kHeaderSize) {
        lastError = kErrSizes;
        Close();
        return 0;
    }
    pictureCount = LoadLE<int32_t>(header, 7);
    thumbnails.Open(FolderOf(path));
    return 1;
}

void CPictureBase::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    thumbnails.Close();
}

int CPictureBase::Flush() {
    thumbnails.Flush();
    if (fd_ < 0 || ::fsync(fd_) != 0) return 0;
    return 1;
}

}  // namespace snap
