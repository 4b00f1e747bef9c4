#include "store/thumbnailbase.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "common/bytes.h"
#include "common/fileio.h"

namespace snap {
namespace {

constexpr char kMagic[] = "TND0110";

std::string FileIn(const std::string& folder) {
    return (std::filesystem::path(folder) / CThumbnailBase::kFileName).string();
}

}  // namespace

bool CThumbnailBase::WriteHeader() {
    std::array<uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, 7);
    StoreLE<uint32_t>(header, 7, count);
    return WriteAllAt(fd_, header, 0) && ::fsync(fd_) == 0;
}

void CThumbnailBase::Create(const std::string& folder) {
    Close();
    count = 0;
    fd_ = ::open(FileIn(folder).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ >= 0 && !WriteHeader()) Close();
}

void CThumbnailBase::Open(const std::string& folder) {
    Close();
    count = 0;
    fd_ = ::open(FileIn(folder).c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        Create(folder);
        return;
    }
    std::array<uint8_t, kHeaderSize> header{};
    const ssize_t got = ::pread(fd_, header.data(), header.size(), 0);
    if (got >= 7) {
        if (std::memcmp(header.data(), kMagic, 7) != 0) {
            Close();  // someone else's file: leave it as it is
            return;
        }
        if (got >= kHeaderSize) count = LoadLE<uint32_t>(header, 7);
        return;
    }
    if (!WriteHeader()) Close();
}

void CThumbnailBase::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void CThumbnailBase::Flush() {
    if (fd_ >= 0) ::fsync(fd_);
}

}  // namespace snap
