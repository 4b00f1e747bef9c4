/*
 * Tests NewTaskRecord and NewProfileRecord, which make a new record from a root record. A new task
 * copies the root's start address and options, is enabled, and is named after the counter plus
 * one. A new profile copies the root profile's settings and is named after the count plus one.
 * Adding the records to a CProjectFile or a CProfileList must give the id that the name states.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/fixedtext.h"
#include "records/newrecords.h"
#include "store/profilelist.h"
#include "store/projectfile.h"

namespace snap {
namespace {

// The root of a project whose defaults differ from a new project's in every field the copy
// must carry.
TaskRecord CustomRoot() {
    TaskRecord root = NewRootRecord();
    // The name and the disabled flag differ from a new task's, so the test sees that neither is
    // copied.
    SetText(root.name, "A project with a name much longer than any new task's name");
    SetText(root.startUrl, "http://root.test/");
    root.options.levels = 4;
    root.options.profileId = 3;
    SetText(root.options.pictureExclude, ".gif");
    root.disabled = 1;
    return root;
}

TEST(NewTaskRecord, CopiesTheProjectDefaultsUnderTheNameOfTheIdItWillGet) {
    const struct {
        int32_t idCounter;
        const char* name;
    } cases[] = {{0, "new task 1"}, {7, "new task 8"}, {2147483646, "new task 2147483647"}};
    for (const auto& c : cases) {
        const TaskRecord root = CustomRoot();
        const TaskRecord task = NewTaskRecord(root, c.idCounter);
        EXPECT_EQ(GetText(task.name), c.name);
        EXPECT_NE(task.id, 0);
        EXPECT_EQ(task.disabled, 0);
        EXPECT_EQ(GetText(task.startUrl), "http://root.test/");
        // Compares the options byte by byte, padding included.
        EXPECT_EQ(std::memcmp(&task.options, &root.options, sizeof root.options), 0);
    }
}

TEST(NewTaskRecord, AddedToAProjectGetsTheIdItsNameNames) {
    CProjectFile project;
    // The root is added first and is then found as task 0.
    project.AddTask(NewRootRecord());
    for (int i = 0; i < 3; ++i) {
        // The counter is read before each add, so the name predicts the id AddTask returns.
        const TaskRecord task = NewTaskRecord(*project.FindTask(0), project.idCounter);
        const int32_t id = project.AddTask(task);
        ASSERT_GT(id, 0);
        EXPECT_EQ(GetText(project.FindTask(id)->name), "new task " + std::to_string(id));
    }
    // The root plus three tasks.
    EXPECT_EQ(project.records().size(), 4u);
}

TEST(NewProfileRecord, CopiesTheRootProfileNamedAfterTheCount) {
    ProfileRecord root = DefaultProfile();
    SetText(root.name, "Profile");
    root.minWidth = 640;
    root.getAsf = 1;
    // A count of 2 gives "new profile 3", while minWidth and getAsf come from the root.
    const ProfileRecord profile = NewProfileRecord(root, 2);
    EXPECT_EQ(GetText(profile.name), "new profile 3");
    EXPECT_NE(profile.id, 0);
    EXPECT_EQ(profile.minWidth, 640);
    EXPECT_EQ(profile.getAsf, 1);

    CProfileList profiles;
    ASSERT_EQ(profiles.AddProfile(root), 0);  // the root keeps id 0
    const int32_t id = profiles.AddProfile(NewProfileRecord(root, profiles.count));
    ASSERT_GT(id, 0);
    EXPECT_EQ(GetText(profiles.FindProfile(id)->name), "new profile 1");  // the root is not counted
}

}  // namespace
}  // namespace snap
