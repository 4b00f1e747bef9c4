#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "crawl/errorlog.h"
#include "crawltestsupport.h"
#include "support/tempdir.h"

namespace snap {
namespace {

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class ErrorLogTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("Project.log");
    CErrorLog log;
};

TEST_F(ErrorLogTest, EmptyLogIsTheHeaderWithoutLineEnd) {
    ASSERT_EQ(log.OpenLog(path), 1);
    log.CloseLog();
    EXPECT_EQ(ReadText(path), "URL,Type,Time,Error,Level,Referrer");
    EXPECT_EQ(std::filesystem::file_size(path), 34u);
}

TEST_F(ErrorLogTest, RowsAreQuotedAndStartWithALineBreak) {
    ASSERT_EQ(log.OpenLog(path), 1);
    EXPECT_EQ(log.LogError(test::Link("http://example.test/photo.jpg?size=2", 1, 2, "R"), 404), 1);
    EXPECT_EQ(log.LogError(test::Link("http://example.test/dir/", 1, 0, ""), 10005), 1);
    EXPECT_EQ(log.LogError(test::Link("http://example.test/moved.htm"), 302), 0);
    EXPECT_EQ(log.LogError(test::Link("http://example.test/a\"b.gif", 1, 1, "say \"hi\""), 77), 1);
    log.CloseLog();
    EXPECT_EQ(log.LogError(test::Link("http://example.test/late.jpg"), 404), 0);

    const std::string time = R"("\d{4}-\d\d-\d\d \d\d:\d\d")";
    const std::regex expected(
        "URL,Type,Time,Error,Level,Referrer"
        "\r\n\"http://example.test/photo.jpg\\?size=2\",\"JPG\"," + time +
        ",\"404:Object not found\",\"2\",\"R\""
        "\r\n\"http://example.test/dir/\",\"\"," + time +
        ",\"Can't connect to the server\",\"0\",\"\""
        "\r\n\"http://example.test/a\"\"b.gif\",\"GIF\"," + time +
        ",\"Download timeout\",\"1\",\"say \"\"hi\"\"\"");
    const std::string text = ReadText(path);
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(ErrorLogTest, RowsOfConcurrentWorkersNeverInterleave) {
    ASSERT_EQ(log.OpenLog(path), 1);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                log.LogError(test::Link("http://example.test/" + std::string(200, char('a' + t)) + ".jpg"), 404);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    log.CloseLog();
    const std::string text = ReadText(path);
    const std::regex row("\"http://example.test/(a+|b+|c+|d+)\\.jpg\",\"JPG\",\"[^\"]*\",\"404:Object not found\",\"1\",\"http://example.test/index.html\"");
    size_t rows = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; ++rows) {
        const size_t next = text.find("\r\n", at + 2);
        const std::string line = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        ASSERT_TRUE(std::regex_match(line, row)) << line;
        at = next;
    }
    EXPECT_EQ(rows, 2000u);
}

}  // namespace
}  // namespace snap
