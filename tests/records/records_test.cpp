/*
 * The byte layouts of the fixed records are tested here: the cleared project options, the default
 * profile, and the new root task. The fixed text fields keep the length they can hold. SameTask
 * and SameProfile compare only the parts that count, skipping padding, reserved words and bytes
 * after a text's terminator.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/fixedtext.h"
#include "records/records.h"

namespace snap {
namespace {

const uint8_t* Bytes(const void* p) {
    return static_cast<const uint8_t*>(p);
}

// Every byte of the cleared options is checked. Bytes 2118 and 2119 hold 3, bytes 2120 to 2123
// hold the four bytes of levels = -1, byte 2125 holds 1, and all others are zero.
TEST(Records, ClearedOptionsAreZeroButScopesLevelsAndScripts) {
    const ProjectOptions options = ClearedOptions();
    const uint8_t* b = Bytes(&options);
    for (size_t i = 0; i < sizeof options; ++i) {
        if (i == 2118 || i == 2119) {
            EXPECT_EQ(b[i], 3) << i;
        } else if (i >= 2120 && i < 2124) {
            EXPECT_EQ(b[i], 0xFF) << i;  // levels -1
        } else if (i == 2125) {
            EXPECT_EQ(b[i], 1);
        } else {
            ASSERT_EQ(b[i], 0) << i;
        }
    }
}

TEST(Records, DefaultProfileTakesStillPicturesOnly) {
    const ProfileRecord profile = DefaultProfile();
    const uint8_t* b = Bytes(&profile);
    for (size_t i = 0; i < sizeof profile; ++i) {
        // Only bytes 96, 102, 104 to 107 and 111 are set to 1, and every other byte of the profile
        // is zero.
        const bool on = i == 96 || i == 102 || (i >= 104 && i <= 107) || i == 111;
        EXPECT_EQ(b[i], on ? 1 : 0) << i;
    }
}

TEST(Records, NewRootIsNewProjectWithProfileTwo) {
    const TaskRecord root = NewRootRecord();
    EXPECT_EQ(root.id, 0);
    EXPECT_EQ(GetText(root.name), "New Project");
    EXPECT_EQ(GetText(root.startUrl), "");
    EXPECT_EQ(root.options.profileId, 2);
    EXPECT_EQ(root.options.levels, -1);
    EXPECT_EQ(root.disabled, 0);
}

TEST(Records, PictureExcludeKeepsAtMost510Characters) {
    ProjectOptions options = ClearedOptions();
    // 511 characters go in, 510 stay, and the terminator lands at offset 1606 + 510 of the
    // options.
    SetText(options.pictureExclude, std::string(511, 'x'));
    EXPECT_EQ(GetText(options.pictureExclude).size(), 510u);
    EXPECT_EQ(Bytes(&options)[1606 + 510], 0);
}

// Padding in the task and its options and a byte after the name's terminator do not count. Each
// change below alters one compared part, reserved ones included, and must make the tasks differ.
TEST(Records, SameTaskIgnoresPaddingAndBytesAfterTerminators) {
    TaskRecord a = NewRootRecord();
    a.id = 4;
    TaskRecord b = a;
    b.padding[1] = 7;
    b.options.padding[0] = 9;
    b.name[40] = 'z';  // after the terminator of "New Project"
    EXPECT_TRUE(SameTask(a, b));

    struct Change {
        const char* what;
        void (*apply)(TaskRecord&);
    };
    const Change changes[] = {
        {"reserved word", [](TaskRecord& t) { t.reservedWords[3] = 1; }},
        {"reserved text", [](TaskRecord& t) { SetText(t.reservedText, "r"); }},
        {"name", [](TaskRecord& t) { SetText(t.name, "Cats"); }},
        {"disabled", [](TaskRecord& t) { t.disabled = 1; }},
        {"options byte 4", [](TaskRecord& t) { t.options.reserved4 = 1; }},
        {"options byte 2124", [](TaskRecord& t) { t.options.reserved2124 = 1; }},
        {"levels", [](TaskRecord& t) { t.options.levels = 2; }},
        {"site password", [](TaskRecord& t) { SetText(t.options.sitePassword, "pw"); }},
        {"picture exclude", [](TaskRecord& t) { SetText(t.options.pictureExclude, ".gif"); }},
    };
    for (const Change& change : changes) {
        TaskRecord c = a;
        change.apply(c);
        EXPECT_FALSE(SameTask(a, c)) << change.what;
    }
}

// Reserved words and reserved122 are skipped, but a limit such as maxDpi and a flag such as getAsf
// are compared.
TEST(Records, SameProfileComparesLimitsFlagsAndNameOnly) {
    ProfileRecord a = DefaultProfile();
    ProfileRecord b = a;
    b.reservedWords[0] = 5;
    b.reserved122 = 1;
    EXPECT_TRUE(SameProfile(a, b));
    b.maxDpi = 300;
    EXPECT_FALSE(SameProfile(a, b));
    b = a;
    b.getAsf = 1;
    EXPECT_FALSE(SameProfile(a, b));
}

}  // namespace
}  // namespace snap
