/*
 * POSIX file helpers that retry reads and writes after EINTR and short transfers, a descriptor
 * owner, and CReplacementFile. CReplacementFile writes a temporary file beside the target, fsyncs
 * it, renames it over the target and fsyncs the folder. WriteFileReplacing and CopyFileReplacing
 * call Begin, Write and Commit in that order and close the descriptor that Commit returns.
 * RenameReplacing does only the rename and the folder sync. CreateFresh removes the name first,
 * then creates the file exclusively without following links.
 */
#include "common/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace snap {
namespace {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes with data left counts as failure, so the loop cannot spin.
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

CUniqueFd& CUniqueFd::operator=(CUniqueFd&& other) noexcept {
    // A self-move changes nothing. Otherwise reset closes the descriptor held and adopts the
    // other's.
    if (this != &other) reset(other.release());
    return *this;
}

int CUniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void CUniqueFd::reset(int fd) {
    // Resetting to the descriptor already held keeps it open instead of closing the one being
    // adopted.
    if (fd_ >= 0 && fd_ != fd) ::close(fd_);
    fd_ = fd;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::vector<uint8_t>> result;
    // Only regular files are read, and their size is checked before allocating. A directory or
    // device gives nothing.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) <= maxBytes) {
        std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
        size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A read error discards everything, while an early end of file (n == 0) keeps what was
            // read.
            if (n < 0) failed = true;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        bytes.resize(done);  // a file that shrank while being read yields what was there
        if (!failed) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

CReplacementFile::~CReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool CReplacementFile::Begin(const std::string& target, unsigned mode) {
    target_ = target;
    std::string pattern = target + ".XXXXXX";
    // mkostemp fills in the six X of pattern in place and creates the file exclusively, in the
    // target's own folder so the rename stays within one filesystem.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    tempPath_ = pattern;
    ::fchmod(fd_, static_cast<mode_t>(mode));
    return true;
}

bool CReplacementFile::Write(std::span<const uint8_t> bytes) {
    return fd_ >= 0 && WriteAll(fd_, bytes);
}

int CReplacementFile::Commit() {
    // The content reaches the disk before the rename. On failure the temporary file stays, and the
    // destructor removes it.
    if (fd_ < 0 || ::fsync(fd_) != 0 || ::rename(tempPath_.c_str(), target_.c_str()) != 0)
        return -1;
    // Clearing the path stops the destructor from unlinking that name after the rename.
    tempPath_.clear();
    SyncFolderOf(target_);
    const int fd = fd_;
    // The descriptor now belongs to the caller, and the destructor no longer closes it.
    fd_ = -1;
    return fd;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes, unsigned mode) {
    CReplacementFile file;
    if (!file.Begin(path, mode) || !file.Write(bytes)) return false;
    const int fd = file.Commit();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool CopyFileReplacing(const std::string& from, const std::string& to, unsigned mode) {
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return false;
    CReplacementFile copy;
    bool ok = copy.Begin(to, mode);
    // A 1 MiB buffer (1 << 20 bytes).
    std::vector<uint8_t> buffer(size_t{1} << 20);
    // The loop ends at end of file, on a read error or on a failed Write. It never reads at all
    // when Begin failed.
    while (ok) {
        const ssize_t n = ::read(source, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = copy.Write(std::span(buffer.data(), static_cast<size_t>(n)));
    }
    ::close(source);
    // On failure the destructor of copy removes the temporary file, and the target is left as it
    // was.
    if (!ok) return false;
    const int fd = copy.Commit();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    SyncFolderOf(to);
    return true;
}

int CreateFresh(const std::string& path, unsigned mode) {
    // ENOENT means nothing had the name. Any other unlink error returns -1 with errno from unlink.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    // O_EXCL with O_NOFOLLOW fails when anything, a link included, appears at path after the
    // unlink.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
}

FILE* CreateFreshStream(const std::string& path, unsigned mode) {
    const int fd = CreateFresh(path, mode);
    if (fd < 0) return nullptr;
    FILE* stream = ::fdopen(fd, "wb");
    // The descriptor is closed when fdopen fails, so it is not leaked.
    if (!stream) ::close(fd);
    return stream;
}

bool WriteAllAt(int fd, std::span<const uint8_t> bytes, int64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
        // The offset advances by what was written, so a retry continues at the right place.
        offset += n;
    }
    return true;
}

bool ReadAllAt(int fd, std::span<uint8_t> bytes, int64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // n == 0 means the file ended before the span was full, which counts as failure.
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

}  // namespace snap
