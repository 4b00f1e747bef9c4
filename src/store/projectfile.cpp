#include "store/projectfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "common/fileio.h"
#include "common/paths.h"
#include "store/errors.h"
#include "store/projectlayout.h"

namespace snap {
namespace {

// Largest project file we read: far beyond any real project (a million tasks is 3.5 GB), and
// small enough that a hostile file cannot make us allocate without bound.
constexpr size_t kMaxProjectFileBytes = size_t{1} << 30;

// The project file may hold a site password: it is readable by its owner only. An existing
// file keeps a stricter mode than that.
constexpr unsigned kProjectFileMode = 0600;

unsigned OwnerOnlyMode(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? (info.st_mode & kProjectFileMode) : kProjectFileMode;
}

// Takes the project's exclusive lock without waiting. False when another program holds it.
bool LockExclusive(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

std::string CProjectFile::folder() const {
    return path_.empty() ? std::string() : ProjectFolderOf(path_);
}

Md5Digest CProjectFile::passwordDigest() const {
    Md5Digest digest{};
    std::memcpy(digest.data(), passwordArea, digest.size());
    return digest;
}

std::vector<uint8_t> CProjectFile::SerializedHeader() const {
    ProjectHeader header;
    header.idCounter = idCounter;
    header.passwordFlag = passwordFlag;
    std::memcpy(header.passwordArea, passwordArea, sizeof passwordArea);
    std::memcpy(header.reservedText, reservedText, sizeof reservedText);
    header.created = created;
    header.reserved1 = reserved1;
    header.reserved2 = reserved2;
    header.options = options;
    return SerializeProjectHeader(header);
}

int CProjectFile::OpenPictureBase(bool createNew) {
    const std::string projectFolder = folder();
    std::error_code ignored;
    std::filesystem::create_directory(projectFolder, ignored);
    const std::string base = projectFolder + CPictureBase::kFileName;
    if (createNew || !std::filesystem::exists(base, ignored)) return pictures.Create(base);
    // An existing database that cannot be read is never replaced by an empty one: the open
    // fails and the file stays as it is.
    return pictures.Open(base);
}

int CProjectFile::Create(const std::string& path) {
    Close();
    pictureBaseFailed = false;
    lastSystemError = 0;
    CUniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kProjectFileMode));
    if (!fd.valid()) {
        lastSystemError = errno;
        lastError = kErrOpenFile;
        return 0;
    }
    if (!LockExclusive(fd.get())) {
        lastError = kErrLocked;
        return 0;
    }
    // A file made over an older one does not keep that file's wider mode.
    (void)::fchmod(fd.get(), OwnerOnlyMode(fd.get()));
    created = static_cast<int32_t>(std::time(nullptr));
    const std::vector<uint8_t> header = SerializedHeader();
    if (::ftruncate(fd.get(), 0) != 0 || !WriteAllAt(fd.get(), header, 0) ||
        ::fsync(fd.get()) != 0) {
        fd.reset();
        Reset();
        lastError = kErrWrite;
        return 0;
    }
    fd_ = std::move(fd);
    path_ = path;
    if (!OpenPictureBase(true)) {
        lastError = pictures.lastError;
        Reset();
        pictureBaseFailed = true;
        return 0;
    }
    return 1;
}

int CProjectFile::Open(const std::string& path, const PasswordPrompt& prompt) {
    Close();
    pictureBaseFailed = false;
    lastSystemError = 0;
    CUniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.valid()) {
        lastSystemError = errno;
        lastError = kErrOpenFile;
        return 0;
    }
    if (!LockExclusive(fd.get())) {
        lastError = kErrLocked;
        return 0;
    }
    fd_ = std::move(fd);
    path_ = path;

    const auto image = ReadWholeFile(path, kMaxProjectFileBytes);
    if (!image) {
        lastError = kErrNoMemory;
        Reset();
        return 0;
    }
    ProjectHeader header;
    if (const int code = ParseProjectImage(*image, header, tasks_.storage()); code != 0) {
        lastError = code;
        Reset();
        return 0;
    }
    idCounter = header.idCounter;
    passwordFlag = header.passwordFlag;
    std::memcpy(passwordArea, header.passwordArea, sizeof passwordArea);
    std::memcpy(reservedText, header.reservedText, sizeof reservedText);
    created = header.created;
    reserved1 = header.reserved1;
    reserved2 = header.reserved2;
    options = header.options;
    recordCount = static_cast<int32_t>(tasks_.storage().size());

    if (recordCount == 0) {  // not a project, though no code says why
        Reset();
        return 0;
    }
    if (passwordProtected() && !(prompt && prompt(passwordDigest()))) {
        Reset();
        return 0;
    }
    if (!OpenPictureBase(false)) {
        lastError = pictures.lastError;
        Reset();
        pictureBaseFailed = true;
        return 0;
    }
    return 1;
}

int CProjectFile::Save() {
    if (!modified) return 1;
    if (!fd_.valid()) {
        lastError = kErrWrite;
        return 0;
    }
    // The header is taken from the file as it is, so a password stored since the project was
    // opened survives; only the id counter and the records come from memory.
    std::vector<uint8_t> header(project_layout::kOptions);
    if (!ReadAllAt(fd_.get(), header, 0)) {
        lastError = kErrWrite;
        return 0;
    }
    const std::vector<uint8_t> fresh = SerializedHeader();
    std::memcpy(&header[project_layout::kIdCounter], &fresh[project_layout::kIdCounter], 4);
    header.insert(header.end(), fresh.begin() + project_layout::kOptions, fresh.end());

    CReplacementFile file;
    bool written = file.Begin(path_, OwnerOnlyMode(fd_.get())) &&
                   LockExclusive(file.descriptor()) && file.Write(header);
    for (size_t i = 0; written && i < tasks_.storage().size(); ++i) {
        written = file.Write(
            std::span(reinterpret_cast<const uint8_t*>(&tasks_.storage()[i]), sizeof(TaskRecord)));
    }
    const int newFd = written ? file.Commit() : -1;
    if (newFd < 0) {
        lastError = kErrWrite;
        return 0;
    }
    fd_.reset(newFd);
    // A maintenance run that replaced the picture database's files closes it until the
    // project is opened again; a closed database has nothing to flush.
    return pictures.isOpen() ? pictures.Flush() : 1;
}

int CProjectFile::SetPassword(std::string_view text) {
    if (!fd_.valid()) return 0;
    uint8_t bytes[17] = {'0'};
    size_t count = 1;
    if (!text.empty()) {
        const Md5Digest digest = Md5(text);
        bytes[0] = '1';
        std::memcpy(bytes + 1, digest.data(), digest.size());
        count = sizeof bytes;
    }
    if (!WriteAllAt(fd_.get(), std::span(bytes, count), project_layout::kPasswordFlag) ||
        ::fsync(fd_.get()) != 0) {
        lastError = kErrWrite;
        return 0;
    }
    return 1;
}

void CProjectFile::Close() {
    fd_.reset();  // also releases the lock
    path_.clear();
    pictures.Close();
}

void CProjectFile::Reset() {
    Close();
    idCounter = 0;
    recordCount = 0;
    passwordFlag = 0;
    std::memset(passwordArea, 0, sizeof passwordArea);
    std::memset(reservedText, 0, sizeof reservedText);
    std::memset(&options, 0, sizeof options);
    created = 0;
    reserved1 = 0;
    reserved2 = 0;
    tasks_.storage().clear();
}

std::string ProjectErrorText(int lastError, int systemError) {
    switch (lastError) {
        case kErrOpenFile: {
            std::string text = "The project file cannot be opened.";
            if (systemError != 0) text += std::string(" ") + std::strerror(systemError) + ".";
            return text;
        }
        case kErrMagic:
        case kErrSizes:
        case kErrShortHeader:
        case kErrNone:
            return "The file is not a Snapgarner project.";
        case kErrNoMemory:
            return "Not enough memory to read the project.";
        case kErrWrite:
            return "The project file cannot be written.";
        case kErrLocked:
            return "The project is open in another program.";
        default:
            return "The project cannot be used.";
    }
}

}  // namespace snap
