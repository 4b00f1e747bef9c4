// Writing the link store to the pause files and reading it back.

#include <sys/stat.h>
#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "common/bytes.h"
#include "common/fileio.h"
#include "crawl/linkbase.h"
#include "crawl/pausefile.h"

namespace snap {
namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenFile(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}

// Closes the file and tells whether everything written reached it.
bool Finish(File file) {
    const bool clean = !std::ferror(file.get());
    return std::fclose(file.release()) == 0 && clean;
}

// A record counts once its address has been read; fields cut off after it stay empty.
constexpr size_t kShortestUsableRecord = pause_file::kUrl + 256;

}  // namespace

// The pause files are made afresh, never written through a link planted under their names,
// and are readable by their owner only: the queue may hold a start address with its account.
constexpr unsigned kPauseFileMode = 0600;

int CLinkBase::SavePaused(const std::string& base) {
    std::lock_guard lock(queueLock);
    File fingerprints(CreateFreshStream(base + ".m01", kPauseFileMode));
    if (!fingerprints) return 0;
    for (const Md5Digest& fingerprint : visited_.inOrder()) {
        std::fwrite(fingerprint.data(), 1, fingerprint.size(), fingerprints.get());
    }
    // A pause file that did not reach the disk whole must not be taken for a saved crawl.
    if (!Finish(std::move(fingerprints))) return 0;

    File links(CreateFreshStream(base + ".m02", kPauseFileMode));
    if (!links) return 0;
    std::array<uint8_t, pause_file::kRecordSize> record{};
    StoreLE<uint32_t>(record, 0, static_cast<uint32_t>(queue_.size()));
    std::fwrite(record.data(), 1, 4, links.get());
    for (const LinkItem& link : queue_) {
        pause_file::EncodeLink(link, record);
        std::fwrite(record.data(), 1, record.size(), links.get());
    }
    return Finish(std::move(links)) ? 1 : 0;
}

int CLinkBase::LoadPaused(const std::string& base, CPauseLoad& progress) {
    std::lock_guard lock(queueLock);
    ClearLocked();

    File fingerprints = OpenFile(base + ".m01", "rb");
    if (!fingerprints) return 0;
    struct stat info {};
    if (::fstat(::fileno(fingerprints.get()), &info) == 0 && info.st_size > 0) {
        visited_.Reserve(static_cast<size_t>(info.st_size) / sizeof(Md5Digest));
    }
    Md5Digest fingerprint;
    while (std::fread(fingerprint.data(), 1, fingerprint.size(), fingerprints.get()) ==
           fingerprint.size()) {
        visited_.Insert(fingerprint);
    }
    fingerprints.reset();

    File links = OpenFile(base + ".m02", "rb");
    if (!links) return 0;
    std::array<uint8_t, pause_file::kRecordSize> record{};
    const size_t countBytes = std::fread(record.data(), 1, 4, links.get());
    progress.SetTotal(countBytes == 4 ? LoadLE<uint32_t>(record, 0) : 0);

    for (;;) {
        if (progress.Cancelled()) return 2;
        record.fill(0);
        if (std::fread(record.data(), 1, record.size(), links.get()) < kShortestUsableRecord) break;
        LinkItem link = pause_file::DecodeLink(record);
        const int answer =
            rules_.AcceptLink(link.url, link.referrer, link.taskId, link.level, link.kind);
        if (answer == kRefused) {
            progress.Report(false);
            continue;
        }
        link.kind = answer;
        try {
            queue_.push_back(std::move(link));
        } catch (const std::bad_alloc&) {
            return 0;
        }
        ++queuedCount;
        CountQueued(answer == kPicture, +1);
        progress.Report(true);
    }
    return 1;
}

}  // namespace snap
