#pragma once

#include <cstdint>
#include <string>

#include "store/thumbnailbase.h"

namespace snap {

// The picture database "SnapInfo.dat" of a project folder, with its thumbnail part.
// Owned by the project; used from the user-interface thread.
class CPictureBase {
public:
    CPictureBase() = default;
    CPictureBase(const CPictureBase&) = delete;
    CPictureBase& operator=(const CPictureBase&) = delete;
    ~CPictureBase() { Close(); }

    static constexpr const char* kFileName = "SnapInfo.dat";
    static constexpr int32_t kRecordSize = 436;
    static constexpr int32_t kHeaderSize = 19;

    // Makes a new, empty database at path (emptying an existing file) and a new thumbnail
    // file in the same folder. Returns 1, or 0 when the picture file cannot be made.
    [[nodiscard]] int Create(const std::string& path);
    // Opens the database at path and opens or makes the thumbnail file. Returns 1 or 0.
    [[nodiscard]] int Open(const std::string& path);
    void Close();
    // Flushes both files; 0 when flushing the picture file fails.
    [[nodiscard]] int Flush();

    int32_t pictureCount = 0;
    int lastError = 0;
    std::string path;
    CThumbnailBase thumbnails;

private:
    int fd_ = -1;
};

}  // namespace snap
