#include "store/filetransfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/fileio.h"

namespace snap {
namespace {

constexpr const char* kNotAFile = "not a regular file";

FileOpResult Failed(const std::string& path, int error) {
    return {false, path + ": " + std::system_category().message(error)};
}

FileOpResult Failed(const std::string& path, const char* reason) {
    return {false, path + ": " + reason};
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Flushes a folder so that a name just made or removed in it survives a crash.
void SyncFolderOf(const std::string& path) {
    const CUniqueFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Renames without replacing: fails with EEXIST when target exists. File systems without an
// atomic no-replace rename get a hard link and an unlink, which is just as exclusive.
int RenameKeeping(const std::string& source, const std::string& target) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(source.c_str(), target.c_str()) != 0) return -1;
    ::unlink(source.c_str());
    return 0;
}

int RenameInto(const std::string& source, const std::string& target, ExistingTarget existing) {
    return existing == ExistingTarget::Replace ? ::rename(source.c_str(), target.c_str())
                                               : RenameKeeping(source, target);
}

// Removes a temporary file unless it was put in place.
class CTemporaryName {
public:
    explicit CTemporaryName(std::string path) : path_(std::move(path)) {}
    CTemporaryName(const CTemporaryName&) = delete;
    CTemporaryName& operator=(const CTemporaryName&) = delete;
    ~CTemporaryName() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    [[nodiscard]] const std::string& path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

// Copies everything from in to out; the failure names the file that failed.
FileOpResult CopyContent(int in, const std::string& source, int out, const std::string& target) {
    std::vector<char> buffer(size_t{1} << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failed(source, errno);
        if (got == 0) return {true, {}};
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return Failed(target, put < 0 ? errno : ENOSPC);
            done += put;
        }
    }
}

// The path to name when a rename failed: the source when it is missing or its folder cannot
// be changed, else the target.
const std::string& RenameCulprit(const std::string& source, const std::string& target, int error) {
    if (!Exists(source)) return source;
    const bool denied = error == EACCES || error == EPERM || error == EROFS;
    if (denied && ::access(FolderOf(source).c_str(), W_OK) != 0) return source;
    return target;
}

}  // namespace

FileOpResult CopyFileTo(const std::string& source, const std::string& target,
                        ExistingTarget existing) {
    // The source itself must be a file: a link planted under a picture's name is not followed.
    const CUniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!in.valid()) {
        const int error = errno;
        return error == ELOOP ? Failed(source, kNotAFile) : Failed(source, error);
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return Failed(source, errno);
    if (!S_ISREG(info.st_mode)) return Failed(source, kNotAFile);
    if (existing == ExistingTarget::Keep && Exists(target)) return Failed(target, EEXIST);

    std::string pattern = target + ".XXXXXX";
    const CUniqueFd out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!out.valid()) return Failed(target, errno);
    CTemporaryName temporary(pattern);
    ::fchmod(out.get(), 0644);
    if (FileOpResult copied = CopyContent(in.get(), source, out.get(), target); !copied.ok) {
        return copied;
    }
    if (::fsync(out.get()) != 0) return Failed(target, errno);
    if (RenameInto(temporary.path(), target, existing) != 0) return Failed(target, errno);
    temporary.Keep();
    SyncFolderOf(target);
    return {true, {}};
}

FileOpResult MoveFileTo(const std::string& source, const std::string& target,
                        ExistingTarget existing) {
    struct stat from {};
    if (::lstat(source.c_str(), &from) != 0) return Failed(source, errno);
    if (!S_ISREG(from.st_mode)) return Failed(source, kNotAFile);
    struct stat to {};
    if (::lstat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        return Failed(target, "the same file as the source");
    }
    if (RenameInto(source, target, existing) == 0) {
        SyncFolderOf(target);
        if (FolderOf(source) != FolderOf(target)) SyncFolderOf(source);
        return {true, {}};
    }
    if (errno != EXDEV) {
        const int error = errno;
        return Failed(RenameCulprit(source, target, error), error);
    }
    if (FileOpResult copied = CopyFileTo(source, target, existing); !copied.ok) return copied;
    if (::unlink(source.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        ::unlink(target.c_str());
        SyncFolderOf(target);
        return Failed(source, error);
    }
    SyncFolderOf(source);
    return {true, {}};
}

}  // namespace snap
