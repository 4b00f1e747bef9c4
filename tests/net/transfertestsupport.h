#pragma once

// What the transfer tests share: pictures of a chosen size, profiles, a progress row that
// remembers what it was shown, and a transfer object set up for fast tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/pictureclaims.h"
#include "net/progressrow.h"
#include "net/xinternet.h"
#include "picture/headerfixtures.h"
#include "records/records.h"

namespace snap::test {

// A JPEG whose header says shape, filled up to size bytes with bytes that vary with seed.
inline std::vector<uint8_t> JpegOfSize(size_t size, const JpegShape& shape = {}, uint8_t seed = 1) {
    std::vector<uint8_t> bytes = MakeJpeg(shape);
    uint32_t state = 2463534242u + seed;
    while (bytes.size() < size) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes.push_back(static_cast<uint8_t>(state));
    }
    bytes.resize(size);
    return bytes;
}

// A page of size bytes that no signature takes for a picture.
inline std::string PageOfSize(size_t size) {
    std::string page = "<html><body>";
    while (page.size() < size) page += "<p>" + std::to_string(page.size()) + "</p>";
    page.resize(size);
    return page;
}

// A profile that admits every picture type without limits.
inline ProfileRecord OpenProfile() {
    ProfileRecord profile{};
    profile.getJpg = profile.getGif = profile.getBmp = profile.getTif = 1;
    profile.getPcx = profile.getPng = profile.getMpg = profile.getRm = 1;
    profile.getAvi = profile.getAsf = 1;
    return profile;
}

inline std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Every regular file below folder, relative to it.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) {
            files.push_back(std::filesystem::relative(it->path(), folder).string());
        }
    }
    return files;
}

// The record path a picture gets: its content-derived name with the link's prefix.
std::string ExpectedSavedPath(const std::vector<uint8_t>& picture, uint32_t declaredSize,
                              const std::string& linkFileName);

// Remembers every report; optionally calls a hook first (on the worker's thread).
class CRecordingProgress final : public ProgressRow {
public:
    struct Shown {
        std::string text;
        std::optional<int> position;
    };
    void ShowProgress(std::string_view text, std::optional<int> position) override {
        std::lock_guard<std::mutex> hold(lock_);
        if (hook) hook(text);
        shown.push_back({std::string(text), position});
    }
    std::function<void(std::string_view)> hook;
    std::vector<Shown> shown;

private:
    std::mutex lock_;
};

// Claims over a set of recorded names, as a project holding those pictures answers them.
class CNameClaims final : public PictureClaims {
public:
    bool ClaimName(std::string_view name) override {
        std::lock_guard<std::mutex> hold(lock_);
        const std::string key(name);
        return recorded.count(key) == 0 && claimed.insert(key).second;
    }
    void ReleaseName(std::string_view name) override {
        std::lock_guard<std::mutex> hold(lock_);
        claimed.erase(std::string(name));
    }
    std::set<std::string> recorded;
    std::set<std::string> claimed;

private:
    std::mutex lock_;
};

// A transfer object ready for a test: short time-out, one try per step, a picture folder in
// a temporary folder, failures explained into `explained` instead of standard error.
class CTestTransfer {
public:
    explicit CTestTransfer(const std::filesystem::path& folder);

    // Connects to url and downloads it without a local path.
    [[nodiscard]] int64_t Get(const std::string& url, const std::string& referrer = {});
    // Changes some of the transfer's options.
    void Set(const std::function<void(TransferOptions&)>& change);

    CXInternet net;
    std::string saveRoot;  // ends with '/'
    std::vector<std::string> explained;
    std::atomic<int32_t> bytes{0};
};

}  // namespace snap::test
