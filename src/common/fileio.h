#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snap {

// Owns one open file descriptor and closes it when destroyed or reset. Move-only.
class CUniqueFd {
public:
    CUniqueFd() = default;
    explicit CUniqueFd(int fd) : fd_(fd) {}
    CUniqueFd(CUniqueFd&& other) noexcept : fd_(other.release()) {}
    CUniqueFd& operator=(CUniqueFd&& other) noexcept;
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;
    ~CUniqueFd() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Gives up ownership without closing; the owner is then empty.
    [[nodiscard]] int release();
    // Closes the descriptor held (if any) and takes fd in its place.
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// Reads a whole file into memory. Returns nothing when the file cannot be opened or read, or
// when it is larger than maxBytes (the size is checked before anything is allocated).
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                                size_t maxBytes);

// Writes a new version of a file so that a crash or a full disk never leaves a half-written
// file behind: the content goes to a temporary file in the same folder, is flushed to disk and
// is then renamed over the target. Owned by one thread.
class CReplacementFile {
public:
    CReplacementFile() = default;
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;
    ~CReplacementFile();  // removes the temporary file unless it was committed

    // Creates the temporary file beside target with the given permission bits.
    [[nodiscard]] bool Begin(const std::string& target, unsigned mode = 0644);
    [[nodiscard]] bool Write(std::span<const uint8_t> bytes);
    // Flushes, renames over the target and flushes the folder. Returns the descriptor of the
    // new file, open for reading and writing, or -1 on failure (the target is then unchanged).
    [[nodiscard]] int Commit();
    // The temporary file's descriptor until Commit (to lock it before it replaces the target).
    [[nodiscard]] int descriptor() const { return fd_; }

private:
    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
};

// Replaces a file's whole content safely (CReplacementFile) and closes it.
[[nodiscard]] bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes,
                                      unsigned mode = 0644);

// Copies a file's whole content safely over another (CReplacementFile): the target is either
// the old file or a complete, flushed copy. False when either file cannot be used.
[[nodiscard]] bool CopyFileReplacing(const std::string& from, const std::string& to,
                                     unsigned mode = 0644);

// Renames from over to (a file in the same folder) and flushes the folder, so that the new
// name survives a crash. False when the rename fails; both files are then as they were.
[[nodiscard]] bool RenameReplacing(const std::string& from, const std::string& to);

// Creates a file afresh for writing without ever writing through a symbolic link: whatever
// has the name goes first (a link planted there is removed itself; what it points to is left
// alone), then the file is made exclusively and without following links, so a link planted
// between the two steps makes the creation fail rather than redirect it. Returns the
// descriptor, or -1 with errno set.
[[nodiscard]] int CreateFresh(const std::string& path, unsigned mode);
// The same, as a stream open for writing; null on failure.
[[nodiscard]] FILE* CreateFreshStream(const std::string& path, unsigned mode);

// Writes all bytes at a position, retrying short writes. False on any failure.
[[nodiscard]] bool WriteAllAt(int fd, std::span<const uint8_t> bytes, int64_t offset);
// Fills all bytes from a position, retrying short reads. False on any failure, and when the
// file ends before the span is full.
[[nodiscard]] bool ReadAllAt(int fd, std::span<uint8_t> bytes, int64_t offset);

}  // namespace snap
