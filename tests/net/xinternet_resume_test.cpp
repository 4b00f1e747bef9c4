// Bodies that break off and the ranged requests that continue them.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/paths.h"
#include "net/neterrors.h"
#include "net/outcometext.h"
#include "net/picturefile.h"
#include "net/rawtestserver.h"
#include "net/transfertestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

using test::CRawTestServer;
using test::CTestTransfer;

// How the picture server answers a request with a Range header.
enum class RangeAnswer { Partial, WholeEntity, WrongOffset, NotSatisfiable };

// Serves one 50000-byte picture: a plain request gets the first 20000 bytes and then the
// connection closes; a ranged request is answered as `answer` says.
class CutPictureServer {
public:
    explicit CutPictureServer(RangeAnswer answer, bool offerRanges = true,
                              std::vector<uint8_t> served = test::JpegOfSize(50000))
        : picture(std::move(served)),
          raw_([this, answer, offerRanges](int fd, const std::atomic<bool>& stopping) {
              Serve(fd, stopping, answer, offerRanges);
          }) {}

    [[nodiscard]] std::string Url() const { return raw_.Url("/album/cut.jpg"); }
    [[nodiscard]] std::vector<std::string> heads() const {
        std::lock_guard<std::mutex> hold(lock_);
        return heads_;
    }

    const std::vector<uint8_t> picture;

private:
    void Serve(int fd, const std::atomic<bool>& stopping, RangeAnswer answer, bool offerRanges) {
        const std::string head = test::ReadRequestHead(fd, stopping);
        if (head.empty()) return;
        {
            std::lock_guard<std::mutex> hold(lock_);
            heads_.push_back(head);
        }
        const std::string body = test::Text(picture);
        const size_t range = head.find("Range: bytes=");
        const std::string ranges = offerRanges ? "Accept-Ranges: bytes\r\n" : "";
        if (range == std::string::npos || answer == RangeAnswer::WholeEntity) {
            const size_t sent = range == std::string::npos ? 20000 : body.size();
            test::SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 50000\r\n" + ranges +
                                   "Connection: close\r\n\r\n" + body.substr(0, sent));
            return;
        }
        if (answer == RangeAnswer::NotSatisfiable) {
            test::SendText(fd, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        size_t from = std::stoul(head.substr(range + 13));
        if (answer == RangeAnswer::WrongOffset) from = 100;
        const std::string rest = body.substr(from);
        test::SendText(fd, "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                               std::to_string(from) + "-49999/50000\r\nContent-Length: " +
                               std::to_string(rest.size()) + "\r\n\r\n" + rest);
    }

    mutable std::mutex lock_;
    std::vector<std::string> heads_;
    CRawTestServer raw_;
};

class ResumeTest : public ::testing::Test {
protected:
    // The first attempt: 20000 of 50000 bytes arrive, the partial file stays.
    std::string CutDownload(CutPictureServer& server) {
        EXPECT_EQ(t.Get(server.Url()), 20000);
        EXPECT_EQ(t.net.lastStatus(), 200);
        EXPECT_EQ(t.net.lastError(), kErrReadData);
        EXPECT_EQ(OutcomeText(t.net.OutcomeCode()), "Get data error");
        EXPECT_EQ(t.net.responseInfo().contentLength, 50000);
        const std::string saved = t.net.savedPath();
        EXPECT_EQ(saved, test::ExpectedSavedPath(server.picture, 50000, "cut.jpg"));
        const std::vector<uint8_t> start(server.picture.begin(), server.picture.begin() + 20000);
        EXPECT_EQ(test::ReadBytes(File(saved)), start);
        return saved;
    }

    int64_t ResumeFrom(const std::string& url, const std::string& saved,
                       std::string_view form = {}) {
        std::string address = url;
        EXPECT_EQ(t.net.Connect(address, {}), 0);
        return t.net.Resume(saved, form);
    }

    // The partial file in which a picture's bytes wait until it is committed.
    [[nodiscard]] std::string File(const std::string& saved) const {
        return PictureFilePath(t.saveRoot, PartialPictureName(saved))->string();
    }

    test::TempDir dir;
    CTestTransfer t{dir.path()};
};

TEST_F(ResumeTest, PartialAnswerCompletesTheFile) {
    CutPictureServer server(RangeAnswer::Partial);
    const std::string saved = CutDownload(server);
    ASSERT_TRUE(t.net.responseInfo().acceptsRanges);
    test::CRecordingProgress progress;
    t.Set([&](TransferOptions& o) { o.progressControl = &progress; });
    EXPECT_EQ(ResumeFrom(server.Url(), saved), 50000);
    ASSERT_GE(progress.shown.size(), 5u);
    EXPECT_EQ(progress.shown[2].text, "Resume download <" + server.Url() + ">");
    EXPECT_EQ(progress.shown[2].position, 0);
    EXPECT_EQ(progress.shown[progress.shown.size() - 2].position, 100);  // of 50000 expected
    EXPECT_EQ(progress.shown.back().text, "Waiting...");
    EXPECT_EQ(t.net.lastStatus(), 206);
    EXPECT_EQ(t.net.lastError(), 0);
    EXPECT_EQ(t.net.savedPath(), saved);
    EXPECT_EQ(test::ReadBytes(File(saved)), server.picture);
    ASSERT_TRUE(t.net.CommitPicture());
    EXPECT_EQ(test::ReadBytes(PictureFilePath(t.saveRoot, saved)->string()), server.picture);
    EXPECT_EQ(test::FilesBelow(t.saveRoot).size(), 1u);
    const auto heads = server.heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NE(heads[1].find("\r\nRange: bytes=20000-\r\n"), std::string::npos);
    EXPECT_NE(heads[1].find("\r\nAccept: */*\r\n"), std::string::npos);
    EXPECT_EQ(heads[0].find("Range:"), std::string::npos);
    EXPECT_EQ(t.bytes.load(), 50000);
}

// A camera photo whose frame header lies past the 20000 bytes of the first attempt: the
// resume reads on to it and judges the picture by it.
TEST_F(ResumeTest, ResumeReadsOnToTheFrameHeaderTheCutPictureAwaits) {
    const auto photo =
        test::JpegOfSize(50000, {.width = 4000, .height = 3000, .paddingBeforeFrame = 30000});
    test::CByteWriter noFrame;  // APP1 data to the end
    noFrame.U8(0xFF).U8(0xD8).U8(0xFF).U8(0xE1).BE16(49996).Fill(49994, 0x45);
    struct Case {
        const char* what;
        RangeAnswer answer;
        std::vector<uint8_t> picture;
        int32_t minWidth;
        int64_t result;
        const char* type;
        uint32_t width;
    } const cases[] = {
        {"partial answer", RangeAnswer::Partial, photo, 1000, 50000, "Jpeg", 4000},
        {"whole entity", RangeAnswer::WholeEntity, photo, 0, 50000, "Jpeg", 4000},
        {"too narrow", RangeAnswer::Partial, photo, 5000, -3, "Jpeg", 4000},
        {"no frame header", RangeAnswer::Partial, noFrame.bytes, 0, 50000, "Unrecognised", 0},
    };
    for (const Case& c : cases) {
        CutPictureServer server(c.answer, true, c.picture);
        t.Set([&](TransferOptions& o) {
            o.profileLimits = test::OpenProfile();
            o.profileLimits.minWidth = c.minWidth;
        });
        // Cut before the frame header: neither judged by the width it does not know yet nor
        // taken for corrupt.
        const std::string saved = CutDownload(server);
        EXPECT_TRUE(t.net.imageInfo().width == 0 && t.net.imageInfo().type == ImageType::Jpeg)
            << c.what;
        EXPECT_EQ(ResumeFrom(server.Url(), saved), c.result) << c.what;
        EXPECT_EQ(ImageTypeName(t.net.imageInfo().type), c.type) << c.what;
        EXPECT_EQ(t.net.imageInfo().width, c.width) << c.what;
        if (c.width == 4000 && c.result > 0) {
            EXPECT_EQ(t.net.savedPath(), saved) << c.what;
            EXPECT_EQ(test::ReadBytes(File(saved)), c.picture) << c.what;
            std::filesystem::remove(File(saved));
        } else {  // refused or corrupt: the file goes
            EXPECT_TRUE(t.net.savedPath().empty()) << c.what;
            EXPECT_TRUE(test::FilesBelow(t.saveRoot).empty()) << c.what;
        }
    }
}

TEST_F(ResumeTest, WholeEntityStartsTheFileAgain) {
    CutPictureServer server(RangeAnswer::WholeEntity);
    const std::string saved = CutDownload(server);
    EXPECT_EQ(ResumeFrom(server.Url(), saved), 50000);
    EXPECT_EQ(t.net.lastStatus(), 200);
    EXPECT_EQ(test::ReadBytes(File(saved)), server.picture);
}

TEST_F(ResumeTest, AnswersThatDoNotFitLeaveTheFileAlone) {
    struct Case {
        RangeAnswer answer;
        int status;
        int error;
    } const cases[] = {
        {RangeAnswer::WrongOffset, 206, kErrReadData},
        {RangeAnswer::NotSatisfiable, 416, kErrNoConnection},
    };
    for (const Case& c : cases) {
        CutPictureServer server(c.answer);
        std::filesystem::remove_all(t.saveRoot);
        std::filesystem::create_directories(t.saveRoot);
        const std::string saved = CutDownload(server);
        EXPECT_EQ(ResumeFrom(server.Url(), saved), -1);
        EXPECT_EQ(t.net.lastStatus(), c.status);
        EXPECT_EQ(t.net.lastError(), c.error);
        EXPECT_EQ(test::ReadBytes(File(saved)).size(), 20000u);
    }
}

TEST_F(ResumeTest, WithoutRangesTheFileIsFetchedFromTheStart) {
    CutPictureServer server(RangeAnswer::Partial, /*offerRanges=*/false);
    const std::string saved = CutDownload(server);
    ASSERT_FALSE(t.net.responseInfo().acceptsRanges);
    // The plain request is cut again, but the file holds the new start, not two of them.
    EXPECT_EQ(ResumeFrom(server.Url(), saved), 20000);
    EXPECT_EQ(t.net.savedPath(), saved);
    const std::vector<uint8_t> start(server.picture.begin(), server.picture.begin() + 20000);
    EXPECT_EQ(test::ReadBytes(File(saved)), start);
    for (const std::string& head : server.heads()) {
        EXPECT_EQ(head.find("Range:"), std::string::npos);
    }
}

TEST_F(ResumeTest, FormDataOrAnEmptyFileMeanAFullDownload) {
    CutPictureServer server(RangeAnswer::Partial);
    const std::string saved = CutDownload(server);
    EXPECT_EQ(ResumeFrom(server.Url(), saved, "q=1"), 20000);
    EXPECT_EQ(server.heads().back().substr(0, 5), "POST ");

    test::WriteBytes(File(saved), {});
    EXPECT_EQ(ResumeFrom(server.Url(), saved), 20000);
    EXPECT_EQ(server.heads().back().find("Range:"), std::string::npos);
}

TEST_F(ResumeTest, UnusablePathsFailWithAWriteError) {
    CutPictureServer server(RangeAnswer::Partial);
    const std::string saved = CutDownload(server);
    const char* const badPaths[] = {"..\\..\\etc\\passwd", "\\absolute.jpg", "X\\no-folder\\a.jpg"};
    for (const std::string bad : badPaths) {
        EXPECT_EQ(ResumeFrom(server.Url(), bad), -1) << bad;
        EXPECT_EQ(t.net.lastError(), kErrWriteFile) << bad;
    }
    CXInternet unconnected;
    EXPECT_EQ(unconnected.Resume(saved, {}), -1);
    EXPECT_EQ(unconnected.lastError(), kErrNoConnection);
}

TEST_F(ResumeTest, PageThatBreaksOffKeepsWhatArrived) {
    CRawTestServer raw([](int fd, const std::atomic<bool>& stopping) {
        if (test::ReadRequestHead(fd, stopping).empty()) return;
        test::SendText(fd,
                       "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + test::PageOfSize(3000));
    });
    EXPECT_EQ(t.Get(raw.Url("/list.htm")), 3000);
    EXPECT_EQ(t.net.lastError(), kErrReadData);
    EXPECT_EQ(t.net.imageInfo().type, ImageType::Page);
    EXPECT_TRUE(t.net.savedPath().empty());
}

}  // namespace
}  // namespace snap
