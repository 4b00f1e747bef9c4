#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/fileio.h"
#include "support/tempdir.h"

namespace snap {
namespace {

TEST(ReplacementFile, ReplacesContentAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.File("data.bin");
    test::WriteBytes(path, {1, 2, 3, 4, 5});
    ASSERT_TRUE(WriteFileReplacing(path, std::vector<uint8_t>{9, 8}, 0600));
    EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{9, 8}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ReplacementFile, AbandonedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.File("data.bin");
    test::WriteBytes(path, {1, 2, 3});
    {
        CReplacementFile file;
        ASSERT_TRUE(file.Begin(path));
        ASSERT_TRUE(file.Write(std::vector<uint8_t>{7}));
    }  // never committed
    EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CreateFresh, ReplacesWhatHasTheNameAndNeverWritesThroughALink) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string outside = dir.File("outside.txt");
    test::WriteBytes(outside, {'k', 'e', 'e', 'p'});
    const std::string path = dir.File("made.log");
    fs::create_symlink(outside, path);

    FILE* stream = CreateFreshStream(path, 0600);
    ASSERT_NE(stream, nullptr);
    std::fputs("new", stream);
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(test::ReadBytes(outside), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);

    // An older file of the name is replaced by an empty one; a folder of the name stays.
    const int fd = CreateFresh(path, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(fs::file_size(path), 0u);
    fs::create_directory(dir.File("folder"));
    EXPECT_EQ(CreateFresh(dir.File("folder"), 0644), -1);
    EXPECT_TRUE(fs::is_directory(dir.File("folder")));
}

TEST(ReadWholeFile, RefusesFilesAboveTheLimitAndMissingFiles) {
    test::TempDir dir;
    const std::string path = dir.File("data.bin");
    test::WriteBytes(path, std::vector<uint8_t>(100, 1));
    EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
    EXPECT_FALSE(ReadWholeFile(path, 99).has_value());
    EXPECT_FALSE(ReadWholeFile(dir.File("missing"), 100).has_value());
}

}  // namespace
}  // namespace snap
