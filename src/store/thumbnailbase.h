#pragma once

#include <cstdint>
#include <string>

namespace snap {

// The thumbnail database "Thumbnail.dat" of a project folder. It is part of the picture
// database and shares its lock. When it cannot be used, the project works without thumbnails.
class CThumbnailBase {
public:
    CThumbnailBase() = default;
    CThumbnailBase(const CThumbnailBase&) = delete;
    CThumbnailBase& operator=(const CThumbnailBase&) = delete;
    ~CThumbnailBase() { Close(); }

    static constexpr const char* kFileName = "Thumbnail.dat";
    static constexpr int32_t kHeaderSize = 11;

    // Makes a new, empty thumbnail file in folder (emptying an existing one).
    void Create(const std::string& folder);
    // Opens the folder's thumbnail file, making it when it is missing or empty. A file with
    // another magic is left untouched and thumbnails stay unavailable.
    void Open(const std::string& folder);
    void Close();
    void Flush();

    [[nodiscard]] bool available() const { return fd_ >= 0; }
    uint32_t count = 0;

private:
    [[nodiscard]] bool WriteHeader();
    int fd_ = -1;
};

}  // namespace snap
