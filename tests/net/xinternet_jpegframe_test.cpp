// JPEGs whose frame header lies past the first 8192 bytes, as camera photos with a large
// metadata block or an embedded preview have it: the transfer reads on to the frame header,
// writing the picture as it arrives, and judges the picture by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/paths.h"
#include "net/httptestserver.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;
using test::CHttpTestServer;
using test::CTestTransfer;

constexpr size_t kKB = 1024;

// A 4000 x 3000 photo with `metadata` bytes of APP1 segments before its frame header.
std::vector<uint8_t> CameraPhoto(size_t metadata) {
    return test::JpegOfSize(metadata + 30000,
                            {.width = 4000, .height = 3000, .paddingBeforeFrame = metadata});
}

// The start of a JPEG and `metadata` bytes of APP1 segments, then its end: no frame header.
std::vector<uint8_t> JpegWithoutFrame(size_t metadata) {
    test::CByteWriter w;
    w.U8(0xFF).U8(0xD8);
    while (metadata > 0) {
        const size_t chunk = std::min<size_t>(metadata, 65533);
        w.U8(0xFF).U8(0xE1).BE16(static_cast<uint32_t>(chunk + 2)).Fill(chunk, 0x45);
        metadata -= chunk;
    }
    w.U8(0xFF).U8(0xD9);
    return w.bytes;
}

class JpegFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& http = server.server();
        // With a Content-Length.
        http.Get(R"(/pics/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_content(test::Text(pictures.at(req.matches[1])), "image/jpeg");
        });
        // Without one, in pieces of 5000 bytes; "endless" sends APP1 segments for ever.
        http.Get(R"(/chunked/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            res.set_chunked_content_provider(
                "image/jpeg", [this, name](size_t offset, httplib::DataSink& sink) {
                    if (name == "endless.jpg") {
                        const std::vector<uint8_t> segment = JpegWithoutFrame(65533);
                        const std::string piece = test::Text(segment).substr(offset == 0 ? 0 : 2);
                        return sink.write(piece.data(), piece.size() - 2);  // without the end
                    }
                    const std::vector<uint8_t>& picture = pictures.at(name);
                    if (offset >= picture.size()) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min<size_t>(5000, picture.size() - offset);
                    return sink.write(reinterpret_cast<const char*>(picture.data()) + offset, n);
                });
        });
        ASSERT_TRUE(server.Start());
    }

    // The most bytes that waited in memory, not yet on disk, during the last Get.
    int64_t Fetch(const std::string& url) {
        test::CRecordingProgress progress;
        worstWaiting = 0;
        progress.hook = [&](std::string_view text) {
            if (text.substr(0, 11) != "Downloading") return;
            int64_t onDisk = 0;
            std::error_code ignored;
            for (const auto& file : test::FilesBelow(t.saveRoot)) {
                onDisk += static_cast<int64_t>(fs::file_size(fs::path(t.saveRoot) / file, ignored));
            }
            worstWaiting = std::max(worstWaiting, t.net.receivedBytes() - onDisk);
        };
        t.Set([&](TransferOptions& o) { o.progressControl = &progress; });
        const int64_t result = t.Get(server.Url(url));
        t.Set([&](TransferOptions& o) { o.progressControl = nullptr; });
        return result;
    }

    void ClearPictureFolder() {
        fs::remove_all(t.saveRoot);
        fs::create_directories(t.saveRoot);
    }

    test::TempDir dir;
    // Declared before the server, so that the server stops before they go: a refused
    // picture's handler may still be writing when a test ends.
    std::map<std::string, std::vector<uint8_t>> pictures;
    CHttpTestServer server;
    CTestTransfer t{dir.path()};
    int64_t worstWaiting = 0;
};

TEST_F(JpegFrameTest, FrameHeaderPastTheSniffedBytesIsReadAsThePictureArrives) {
    t.Set([](TransferOptions& o) { o.profileLimits.minWidth = 1000; });  // a 0 x 0 photo: refused
    for (const size_t metadata : {10 * kKB, 64 * kKB, 8192 * kKB}) {
        const std::string name = "photo" + std::to_string(metadata) + ".jpg";
        pictures[name] = CameraPhoto(metadata);
        const auto size = static_cast<int64_t>(pictures[name].size());
        for (const std::string folder : {"/pics/", "/chunked/"}) {
            const std::string what = folder + name;
            ClearPictureFolder();
            ASSERT_EQ(Fetch(folder + name), size) << what;
            EXPECT_EQ(ImageTypeName(t.net.imageInfo().type), "Jpeg") << what;
            EXPECT_EQ(t.net.imageInfo().width, 4000u) << what;
            EXPECT_EQ(t.net.imageInfo().height, 3000u) << what;
            EXPECT_EQ(t.net.imageInfo().bitsPerPixel, 24) << what;
            EXPECT_EQ(t.net.imageInfo().dpi, 72u) << what;
            // Named by its first bytes as any picture; the skipped segments are in the file.
            const uint32_t declared = folder == "/pics/" ? static_cast<uint32_t>(size) : 0;
            EXPECT_EQ(t.net.savedPath(), test::ExpectedSavedPath(pictures[name], declared, name))
                << what;
            ASSERT_TRUE(t.net.CommitPicture()) << what;
            const auto path = PictureFilePath(t.saveRoot, t.net.savedPath());
            ASSERT_TRUE(path) << what;
            EXPECT_EQ(test::ReadBytes(path->string()), pictures[name]) << what;
            // Segments are skipped, not kept: what waits in memory stays a little over 10240.
            EXPECT_LE(worstWaiting, static_cast<int64_t>(CXInternet::kFlushThreshold)) << what;
        }
    }
}

TEST_F(JpegFrameTest, ProfileJudgesByTheFrameHeaderOnceItArrives) {
    const size_t metadata = 8192 * kKB;
    pictures["photo.jpg"] = CameraPhoto(metadata);
    const std::vector<uint8_t>& photo = pictures["photo.jpg"];
    const uint8_t frameMarker[] = {0xFF, 0xC0};
    const auto frameAt =
        std::search(photo.begin() + metadata, photo.end(), frameMarker, frameMarker + 2) -
        photo.begin();

    // Too narrow: refused as soon as the frame header is read, the file removed.
    t.Set([&](TransferOptions& o) { o.profileLimits.minWidth = 5000; });
    EXPECT_EQ(Fetch("/pics/photo.jpg"), -3);
    EXPECT_EQ(t.net.imageInfo().width, 4000u);
    EXPECT_GT(t.bytes.load(), frameAt);
    EXPECT_LE(t.bytes.exchange(0), frameAt + 100 + 2 * 16384);
    EXPECT_TRUE(t.net.savedPath().empty());
    EXPECT_TRUE(test::FilesBelow(t.saveRoot).empty());

    // What the first bytes already tell refuses at once: the type, the declared size.
    t.Set([&](TransferOptions& o) {
        o.profileLimits = test::OpenProfile();
        o.profileLimits.getJpg = 0;
    });
    EXPECT_EQ(Fetch("/pics/photo.jpg"), -3);
    EXPECT_LE(t.bytes.exchange(0), 8192 + 16384);
    t.Set([&](TransferOptions& o) {
        o.profileLimits = test::OpenProfile();
        o.profileLimits.maxFileSize = 1000000;
    });
    EXPECT_EQ(Fetch("/pics/photo.jpg"), -3);
    EXPECT_LE(t.bytes.exchange(0), 8192 + 16384);
    // Without a declared size, the largest size bounds the search.
    EXPECT_EQ(Fetch("/chunked/photo.jpg"), -3);
    EXPECT_LE(t.bytes.exchange(0), 1000000 + 16384);
    EXPECT_TRUE(test::FilesBelow(t.saveRoot).empty());
}

TEST_F(JpegFrameTest, JpegWhoseFrameHeaderNeverComesIsCorrupt) {
    pictures["short.jpg"] = JpegWithoutFrame(5000);       // judged at its end
    pictures["metadata.jpg"] = JpegWithoutFrame(100000);  // read to its end
    const auto shortSize = static_cast<int64_t>(pictures["short.jpg"].size());
    const auto metadataSize = static_cast<int64_t>(pictures["metadata.jpg"].size());
    struct Case {
        const char* url;
        int64_t leastBytes, mostBytes;
    } const cases[] = {
        {"/pics/short.jpg", shortSize, shortSize},
        {"/pics/metadata.jpg", metadataSize, metadataSize},
        {"/chunked/metadata.jpg", metadataSize, metadataSize},
        // No further than 16 MB.
        {"/chunked/endless.jpg", 16 << 20, (16 << 20) + 16384},
    };
    for (const Case& c : cases) {
        const int64_t result = Fetch(c.url);
        // Not a picture: what arrived is the download's result, as for any corrupt header.
        EXPECT_GE(result, 0) << c.url;
        EXPECT_GE(t.bytes.load(), c.leastBytes) << c.url;
        EXPECT_LE(t.bytes.exchange(0), c.mostBytes) << c.url;
        EXPECT_EQ(ImageTypeName(t.net.imageInfo().type), "Unrecognised") << c.url;
        EXPECT_EQ(t.net.imageInfo().width, 0u) << c.url;
        EXPECT_TRUE(t.net.imageInfo().storageName.empty()) << c.url;
        EXPECT_FALSE(PassesProfile(t.net.imageInfo(), test::OpenProfile())) << c.url;
        EXPECT_TRUE(t.net.savedPath().empty()) << c.url;
        EXPECT_TRUE(test::FilesBelow(t.saveRoot).empty()) << c.url;
    }
}

}  // namespace
}  // namespace snap
