/*
 * Checks file helpers in a fresh temporary folder. Covered are replacing a file through a
 * temporary that takes the old name only when committed, and creating a file under a name without
 * writing through a link there. Also covered are reading a whole file under a size limit, reading
 * an exact span at an offset, and the descriptor owner CUniqueFd, which closes on destruction,
 * reset and move assignment but not on release.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <numeric>
#include <utility>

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
    // Only data.bin is left in the folder, so the temporary used for the write is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ReplacementFile, AbandonedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.File("data.bin");
    test::WriteBytes(path, {1, 2, 3});
    {
        // Begin and Write are called but never a commit, so leaving the scope drops the new
        // content.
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
    // The name to create is a link pointing at another file.
    fs::create_symlink(outside, path);

    FILE* stream = CreateFreshStream(path, 0600);
    ASSERT_NE(stream, nullptr);
    std::fputs("new", stream);
    ASSERT_EQ(std::fclose(stream), 0);
    // The linked file keeps its content, and the link is replaced by a regular file that only its
    // owner can read and write.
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
    // The limit includes its own value: a 100-byte file is read at limit 100 and refused at 99.
    EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
    EXPECT_FALSE(ReadWholeFile(path, 99).has_value());
    EXPECT_FALSE(ReadWholeFile(dir.File("missing"), 100).has_value());
}

TEST(ReadAllAt, FillsTheSpanOrFailsAtTheEndOfTheFile) {
    test::TempDir dir;
    const std::string path = dir.File("data.bin");
    std::vector<uint8_t> content(10);
    std::iota(content.begin(), content.end(), uint8_t{0});
    test::WriteBytes(path, content);
    const CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());

    struct Case {
        int64_t offset;
        size_t size;
        bool whole;
    };
    // A read succeeds only when offset plus size is at most the 10 bytes of the file, so 6 + 5, 10
    // + 1 and 0 + 11 fail.
    for (const Case& c : {Case{0, 10, true}, Case{3, 4, true}, Case{9, 1, true}, Case{6, 5, false},
                          Case{10, 1, false}, Case{0, 11, false}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
        // The buffer is filled with 0xEE first, so matching the file's content shows the bytes
        // came from the file.
        std::vector<uint8_t> bytes(c.size, 0xEE);
        ASSERT_EQ(ReadAllAt(fd.get(), bytes, c.offset), c.whole);
        if (c.whole) {
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), content.begin() + c.offset));
        }
    }
    uint8_t byte = 0;
    // An invalid descriptor fails instead of filling the byte.
    EXPECT_FALSE(ReadAllAt(-1, std::span(&byte, 1), 0));
}

// True while fd names an open descriptor of this process.
bool IsOpen(int fd) {
    // F_GETFD fails with EBADF only for a number that is not open, so any other result counts as
    // open.
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

TEST(UniqueFd, ClosesOnDestructionResetAndMoveAssignmentButNotOnRelease) {
    test::TempDir dir;
    const std::string path = dir.File("data.bin");
    test::WriteBytes(path, {1});
    const auto openFile = [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); };

    int first = -1;
    {
        CUniqueFd owner(openFile());
        first = owner.get();
        ASSERT_TRUE(owner.valid());
    }
    // Leaving the scope closed the owner's descriptor.
    EXPECT_FALSE(IsOpen(first));

    CUniqueFd owner(openFile());
    first = owner.get();
    const int second = openFile();
    // reset closes the descriptor held so far before taking the new one.
    owner.reset(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
    EXPECT_EQ(owner.get(), second);

    CUniqueFd moved(std::move(owner));
    // After a move the source holds nothing and the target owns the descriptor, which stays open.
    EXPECT_FALSE(owner.valid());  // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(moved.get(), second);
    EXPECT_TRUE(IsOpen(second));

    CUniqueFd target(openFile());
    const int third = target.get();
    // Move assignment closes the target's own descriptor before taking over the other one.
    target = std::move(moved);
    EXPECT_FALSE(IsOpen(third));
    EXPECT_EQ(target.get(), second);
    EXPECT_TRUE(IsOpen(second));

    // release hands the descriptor out without closing it, so the reset that follows on the
    // now-empty owner closes nothing.
    const int released = target.release();
    EXPECT_FALSE(target.valid());
    target.reset();
    EXPECT_TRUE(IsOpen(released));
    ::close(released);

    target.reset(openFile());
    const int last = target.get();
    // reset with no argument closes the held descriptor and leaves the owner empty.
    target.reset();
    EXPECT_FALSE(IsOpen(last));
    EXPECT_FALSE(target.valid());
}

}  // namespace
}  // namespace snap
