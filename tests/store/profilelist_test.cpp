/*
 * Checks CProfileList's loading, saving, adding, removing, updating and finding against profile
 * files assembled byte by byte, and checks ProfileRemovalRefusal and BuildCrawlEntry, which read
 * profiles. The helpers write little-endian integers into zeroed 124-byte records and put a 4-byte
 * nextId in front of them to make a whole file. Saved files are then compared byte for byte with
 * these images. Each test gets its own temporary folder from the fixture, so a test starts with no
 * profile file unless it writes one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/fixedtext.h"
#include "store/profilelist.h"
#include "store/projectfile.h"
#include "support/tempdir.h"

namespace snap {
namespace {

// Writes v low byte first. For example, 51200 (0x0000C800) at offset 68 gives 0x00, 0xC8, 0x00,
// 0x00. Casting to uint32_t first keeps the right shift well defined for negative values.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// A 124-byte profile record built byte by byte.
std::vector<uint8_t> HandBuiltProfile(const std::string& name, int32_t id, uint32_t minSize,
                                      int32_t maxWidth, int16_t maxDpi, uint8_t getAsf) {
    // Starts from all zeros, so every field not written below reads as 0. The name is copied
    // without a terminator, so it must stay shorter than the id at offset 64 and rely on the zero
    // fill to end it.
    std::vector<uint8_t> b(124, 0);
    std::memcpy(b.data(), name.data(), name.size());
    PutI32(b, 64, id);
    PutI32(b, 68, static_cast<int32_t>(minSize));
    PutI32(b, 84, maxWidth);
    // Byte 96 is set to 1 in every hand-built record; the load test reads it back as getJpg == 1.
    b[96] = 1;
    // maxDpi goes in as two little-endian bytes: 300 (0x012C) gives 0x2C at 100 and 0x01 at 101.
    b[100] = static_cast<uint8_t>(maxDpi);
    b[101] = static_cast<uint8_t>(maxDpi >> 8);
    b[112] = getAsf;
    return b;
}

// The file layout is nextId in the first 4 bytes, followed directly by the records with no
// padding. Two records therefore make 4 + 248 = 252 bytes.
std::vector<uint8_t> HandBuiltProfileFile(int32_t nextId,
                                          const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> file(4, 0);
    PutI32(file, 0, nextId);
    for (const auto& r : records) file.insert(file.end(), r.begin(), r.end());
    return file;
}

// Compares raw bytes, padding included, so it is stricter than comparing field by field.
bool SameBytes(const ProfileRecord& a, const ProfileRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ProfileListTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.File("Snapgarner.prf");
};

// A missing file makes LoadProfiles return false, yet the list still holds one root profile:
// DefaultProfile named "Profile". Both counters stay 0, so the root is not counted.
TEST_F(ProfileListTest, MissingFileYieldsTheRootProfileOnly) {
    CProfileList list;
    EXPECT_FALSE(list.LoadProfiles(path));
    ASSERT_EQ(list.records().size(), 1u);
    const ProfileRecord& root = list.records()[0];
    EXPECT_EQ(GetText(root.name), "Profile");
    EXPECT_EQ(root.id, 0);
    ProfileRecord expected = DefaultProfile();
    SetText(expected.name, "Profile");
    EXPECT_EQ(std::memcmp(&root, &expected, sizeof root), 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.nextId, 0);

    // The first save writes it out: nextId, then the root record.
    ASSERT_TRUE(list.SaveProfiles(path));
    // The saved root must hold its name and a 1 at these seven offsets; every other byte is zero.
    std::vector<uint8_t> rootBytes(124, 0);
    std::memcpy(rootBytes.data(), "Profile", 7);
    for (size_t at : {96, 102, 104, 105, 106, 107, 111}) rootBytes[at] = 1;
    EXPECT_EQ(test::ReadBytes(path), HandBuiltProfileFile(0, {rootBytes}));
}

TEST_F(ProfileListTest, LoadsHandBuiltFileAndDropsAPartialRecord) {
    std::vector<uint8_t> file =
        HandBuiltProfileFile(4, {HandBuiltProfile("Profile", 0, 0, 0, 0, 0),
                                 HandBuiltProfile("Big", 4, 51200, 1600, 300, 1)});
    // The 60 extra bytes are fewer than one record, so the loader must skip them instead of
    // failing. The load still returns true with two records.
    file.resize(file.size() + 60, 0x41);
    test::WriteBytes(path, file);

    CProfileList list;
    EXPECT_TRUE(list.LoadProfiles(path));
    EXPECT_EQ(list.nextId, 4);
    // Here count includes the root read from the file, unlike the missing-file case where count
    // stays 0.
    EXPECT_EQ(list.count, 2);
    const ProfileRecord* big = list.FindProfile(4);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(GetText(big->name), "Big");
    EXPECT_EQ(big->minFileSize, 51200u);
    EXPECT_EQ(big->maxWidth, 1600);
    EXPECT_EQ(big->maxDpi, 300);
    EXPECT_EQ(big->getAsf, 1);
    EXPECT_EQ(big->getJpg, 1);

    // Unmodified lists are not written; modified ones are written byte for byte.
    ASSERT_TRUE(list.SaveProfiles(dir.File("untouched.prf")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("untouched.prf")));
    ProfileRecord added = list.records()[0];
    SetText(added.name, "Added");
    added.id = 1;
    // The id 1 passed in is ignored. The added profile gets nextId + 1 = 5, and nextId becomes 5.
    EXPECT_EQ(list.AddProfile(added), 5);
    ASSERT_TRUE(list.SaveProfiles(path));
    std::vector<uint8_t> addedBytes = HandBuiltProfile("Added", 5, 0, 0, 0, 0);
    // The expected file drops the 60 junk bytes, has its header changed to 5, and has the new
    // record appended.
    file.resize(4 + 2 * 124);
    PutI32(file, 0, 5);
    file.insert(file.end(), addedBytes.begin(), addedBytes.end());
    EXPECT_EQ(test::ReadBytes(path), file);
}

TEST_F(ProfileListTest, AddRemoveUpdateFollowTheCounterRules) {
    CProfileList list;
    list.LoadProfiles(path);
    ProfileRecord root = list.records()[0];
    // Trace from nextId 0: id 0 appends and returns 0. A nonzero id returns 1, then 2. Removing 2
    // does not lower nextId, so the next add returns 3. An unknown id gives -1.
    EXPECT_EQ(list.AddProfile(root), 0);  // id 0: appended, counters unchanged
    EXPECT_EQ(list.nextId, 0);
    EXPECT_EQ(list.count, 0);
    root.id = 1;
    EXPECT_EQ(list.AddProfile(root), 1);
    EXPECT_EQ(list.AddProfile(root), 2);
    EXPECT_EQ(list.RemoveProfile(2), 1);
    EXPECT_EQ(list.AddProfile(root), 3);
    EXPECT_EQ(list.RemoveProfile(42), -1);

    // The flag is cleared by hand so the test can see whether UpdateProfile sets it.
    list.modified = false;
    ProfileRecord changed = *list.FindProfile(3);
    changed.reservedWords[1] = 8;  // not compared
    EXPECT_EQ(list.UpdateProfile(3, changed), 1);
    EXPECT_FALSE(list.modified);
    changed.minWidth = 640;
    EXPECT_EQ(list.UpdateProfile(3, changed), 1);
    EXPECT_TRUE(list.modified);
    EXPECT_EQ(list.FindProfile(3)->minWidth, 640);
    // An unknown id returns 0 and changes nothing.
    EXPECT_EQ(list.UpdateProfile(9, changed), 0);
}

TEST_F(ProfileListTest, RemovalIsRefusedWhileAProfileIsInUse) {
    CProjectFile project;
    // The root task counts as the project default option, so profile 2 is refused with the
    // default-option message.
    TaskRecord root = NewRootRecord();  // names profile 2
    project.AddTask(root);
    TaskRecord cats = NewRootRecord();
    cats.id = 1;
    SetText(cats.name, "Cats");
    cats.options.profileId = 3;
    project.AddTask(cats);
    TaskRecord dogs = cats;
    SetText(dogs.name, "Dogs");
    project.AddTask(dogs);

    // Both Cats and Dogs use profile 3, but the message names 'Cats'.
    EXPECT_EQ(ProfileRemovalRefusal(3, &project, std::nullopt),
              "Sorry,can't remove this profile,the task 'Cats' is using it.");
    EXPECT_EQ(ProfileRemovalRefusal(2, &project, std::nullopt),
              "Sorry,can't remove this profile,the project default option is using it.");
    // The optional third argument also counts as the default option, even though no task uses
    // profile 4.
    EXPECT_EQ(ProfileRemovalRefusal(4, &project, 4),
              "Sorry,can't remove this profile,the project default option is using it.");
    EXPECT_EQ(ProfileRemovalRefusal(4, &project, 5), std::nullopt);
    // Profile 0 is refused even with no project at all.
    EXPECT_TRUE(ProfileRemovalRefusal(0, nullptr, std::nullopt).has_value());
}

TEST_F(ProfileListTest, CrawlEntryTakesTheProfileOnlyWhenMoreThanOneIsKept) {
    TaskRecord task = NewRootRecord();
    task.id = 6;
    task.options.profileId = 1;
    task.options.levels = 2;

    CProfileList firstRun;
    firstRun.LoadProfiles(path);  // count 0
    ProfileRecord mine = firstRun.records()[0];
    SetText(mine.name, "Mine");
    mine.id = 1;
    mine.minWidth = 800;
    firstRun.AddProfile(mine);  // count 1
    // With count 1, the task's profile 1 is not used and the entry gets DefaultProfile instead.
    CrawlEntry entry = BuildCrawlEntry(task, firstRun);
    EXPECT_EQ(entry.taskId, 6);
    EXPECT_TRUE(SameBytes(entry.profile, DefaultProfile()));
    EXPECT_EQ(entry.options.levels, 2);
    EXPECT_EQ(entry.pending, 0);
    EXPECT_EQ(entry.todaysPages, 1);  // a task's reserved words start at 0: on
    SetReadsTodaysPages(task, false);
    EXPECT_EQ(BuildCrawlEntry(task, firstRun).todaysPages, 0);
    SetReadsTodaysPages(task, true);

    test::WriteBytes(path, HandBuiltProfileFile(1, {HandBuiltProfile("Profile", 0, 0, 0, 0, 0),
                                                    HandBuiltProfile("Mine", 1, 0, 1024, 0, 0)}));
    CProfileList loaded;
    loaded.LoadProfiles(path);  // count 2
    // The loaded file gives count 2, so profile 1 is now looked up and copied into the entry.
    entry = BuildCrawlEntry(task, loaded);
    EXPECT_EQ(GetText(entry.profile.name), "Mine");
    EXPECT_EQ(entry.profile.maxWidth, 1024);

    task.options.profileId = 77;  // unknown profile: defaults
    entry = BuildCrawlEntry(task, loaded);
    // A profile id that is not found falls back to DefaultProfile.
    EXPECT_TRUE(SameBytes(entry.profile, DefaultProfile()));
}

}  // namespace
}  // namespace snap
