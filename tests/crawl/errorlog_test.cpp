#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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

// Replaces every quoted "YYYY-MM-DD HH:MM" by "TIME" (after checking its shape).
std::string MaskTimes(std::string text) {
    for (size_t at = 0; (at = text.find("\",\"", at)) != std::string::npos; ++at) {
        const size_t start = at + 3;
        if (start + 16 >= text.size() || text[start + 16] != '"') continue;
        const std::string value = text.substr(start, 16);
        bool shaped = value[4] == '-' && value[7] == '-' && value[10] == ' ' && value[13] == ':';
        for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
            shaped = shaped && std::isdigit(static_cast<unsigned char>(value[i]));
        if (shaped) text.replace(start, 16, "TIME");
    }
    return text;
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

    EXPECT_EQ(
        MaskTimes(ReadText(path)),
        "URL,Type,Time,Error,Level,Referrer"
        "\r\n\"http://example.test/photo.jpg?size=2\",\"JPG\",\"TIME\",\"404:Object not "
        "found\",\"2\",\"R\""
        "\r\n\"http://example.test/dir/\",\"\",\"TIME\",\"Can't connect to the server\",\"0\",\"\""
        "\r\n\"http://example.test/a\"\"b.gif\",\"GIF\",\"TIME\",\"Download timeout\",\"1\",\"say "
        "\"\"hi\"\"\"");
}

// A link planted under the log's name must not make the crawl empty and write the file it
// points to, outside the project.
TEST_F(ErrorLogTest, ALinkPlantedUnderTheLogsNameIsReplacedNotWrittenThrough) {
    const std::string outside = dir.File("outside.txt");
    test::WriteBytes(outside, {'k', 'e', 'e', 'p'});
    std::filesystem::create_symlink(outside, path);
    ASSERT_EQ(log.OpenLog(path), 1);
    EXPECT_EQ(log.LogError(test::Link("http://example.test/photo.jpg"), 404), 1);
    log.CloseLog();
    EXPECT_EQ(test::ReadBytes(outside), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadText(path).rfind(
                  "URL,Type,Time,Error,Level,Referrer\r\n\"http://example.test/photo.jpg\"", 0),
              0u);
}

TEST_F(ErrorLogTest, RowsOfConcurrentWorkersNeverInterleave) {
    ASSERT_EQ(log.OpenLog(path), 1);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                log.LogError(
                    test::Link("http://example.test/" + std::string(200, char('a' + t)) + ".jpg"),
                    404);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    log.CloseLog();
    const std::string text = MaskTimes(ReadText(path));
    size_t rows = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; ++rows) {
        const size_t next = text.find("\r\n", at + 2);
        const std::string line =
            text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const std::string name = line.substr(21, 200);
        ASSERT_EQ(name, std::string(200, name[0])) << line;
        ASSERT_EQ(line, "\"http://example.test/" + name +
                            ".jpg\",\"JPG\",\"TIME\",\"404:Object not "
                            "found\",\"1\",\"http://example.test/index.html\"");
        at = next;
    }
    EXPECT_EQ(rows, 2000u);
}

}  // namespace
}  // namespace snap
