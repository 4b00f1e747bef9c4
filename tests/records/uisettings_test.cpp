#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/uisettings.h"

namespace snap {
namespace {

struct StoredValue {
    const char* section;
    const char* key;
    std::string text;
};

// Every key as the store must hold it after saving each group with values that differ from
// the defaults.
class UiSettingsNames : public ::testing::Test {
protected:
    CMemorySettingsStore store;

    void SaveEveryGroup() {
        ASSERT_TRUE(SaveProjectSettings({"/p/Cats.SGP", "/p", 7}, store));
        ASSERT_TRUE(SaveDropBoxSettings({10, 20, 0}, store));
        ASSERT_TRUE(SaveStartupSettings({0}, store));
        PictureViewSettings pictures{1, 3, 0, {1, 2, 3, 4, 5, 6, 7}};
        ASSERT_TRUE(SavePictureViewSettings(PictureViewKind::Pictures, pictures, store));
        PictureViewSettings search{1, 9, 0, {11, 12, 13, 14, 15, 16, 17}};
        ASSERT_TRUE(SavePictureViewSettings(PictureViewKind::Search, search, store));
        ASSERT_TRUE(SaveCopyMoveSettings({"/target/"}, store));
        ASSERT_TRUE(SaveSearchFormSettings({"cats;dogs", "red", 2, 101, 102, 103, 104, 1}, store));
        ASSERT_TRUE(SaveWindowsInfo({"c3RhdGU=", "Z2VvbWV0cnk="}, store));
    }
};

TEST_F(UiSettingsNames, EveryGroupIsWrittenUnderItsSectionAndKeys) {
    SaveEveryGroup();
    const std::vector<StoredValue> expected = {
        {"PROJECT", "RECENT", "/p/Cats.SGP"},
        {"PROJECT", "LASTPATH", "/p"},
        {"PROJECT", "LASTNUM", "7"},
        {"DragWindow", "Left", "10"},
        {"DragWindow", "Top", "20"},
        {"DragWindow", "Visible", "0"},
        {"DEFAULT", "FIRSTRUN", "0"},
        {"DEFAULT", "DETAIL", "1"},
        {"DEFAULT", "SORTCOLUMN", "3"},
        {"DEFAULT", "SORTTYPE", "0"},
        {"COLUMN", "CHECK", "1"},
        {"COLUMN", "NAME", "2"},
        {"COLUMN", "SIZE", "3"},
        {"COLUMN", "TYPE", "4"},
        {"COLUMN", "CREAT", "5"},
        {"COLUMN", "DOWNLOAD", "6"},
        {"COLUMN", "NOTE", "7"},
        {"DEFAULT", "S_DETAIL", "1"},
        {"DEFAULT", "S_SORTCOLUMN", "9"},
        {"DEFAULT", "S_SORTTYPE", "0"},
        {"COLUMN", "S_CHECK", "11"},
        {"COLUMN", "S_NAME", "12"},
        {"COLUMN", "S_SIZE", "13"},
        {"COLUMN", "S_TYPE", "14"},
        {"COLUMN", "S_CREAT", "15"},
        {"COLUMN", "S_DOWNLOAD", "16"},
        {"COLUMN", "S_NOTE", "17"},
        {"COPYMOVE", "DEFAULTPATH", "/target/"},
        {"SEARCH", "URL", "cats;dogs"},
        {"SEARCH", "NOTE", "red"},
        {"SEARCH", "PROFILE", "2"},
        {"SEARCH", "CREATEAFTER", "101"},
        {"SEARCH", "CREATEBEFORE", "102"},
        {"SEARCH", "DOWNAFTER", "103"},
        {"SEARCH", "DOWNBEFORE", "104"},
        {"SEARCH", "ONLYCHECKED", "1"},
        {"WindowsInfo", "STATE", "c3RhdGU="},
        {"WindowsInfo", "GEOMETRY", "Z2VvbWV0cnk="},
    };
    for (const StoredValue& value : expected) {
        EXPECT_EQ(store.Get(value.section, value.key), value.text)
            << value.section << "/" << value.key;
    }
}

TEST_F(UiSettingsNames, WhatIsSavedLoadsBack) {
    SaveEveryGroup();
    const ProjectSettings project = LoadProjectSettings(store);
    EXPECT_EQ(project.recent, "/p/Cats.SGP");
    EXPECT_EQ(project.lastPath, "/p");
    EXPECT_EQ(project.lastNum, 7);
    const DropBoxSettings drop = LoadDropBoxSettings(store);
    EXPECT_EQ(drop.left, 10);
    EXPECT_EQ(drop.top, 20);
    EXPECT_EQ(drop.visible, 0);
    EXPECT_EQ(LoadStartupSettings(store).firstRun, 0);
    // The two views keep apart although their values have the same names.
    const PictureViewSettings pictures = LoadPictureViewSettings(PictureViewKind::Pictures, store);
    const PictureViewSettings search = LoadPictureViewSettings(PictureViewKind::Search, store);
    EXPECT_EQ(pictures.sortColumn, 3);
    EXPECT_EQ(search.sortColumn, 9);
    EXPECT_EQ(pictures.columns.notes, 7);
    EXPECT_EQ(search.columns.check, 11);
    EXPECT_EQ(search.columns.notes, 17);
    EXPECT_EQ(LoadCopyMoveSettings(store).defaultPath, "/target/");
    const SearchFormSettings form = LoadSearchFormSettings(store);
    EXPECT_EQ(form.url, "cats;dogs");
    EXPECT_EQ(form.notes, "red");
    EXPECT_EQ(form.downloadedBefore, 104);
    EXPECT_EQ(form.onlyChecked, 1);
    const WindowsInfo windows = LoadWindowsInfo(store);
    EXPECT_EQ(windows.state, "c3RhdGU=");
    EXPECT_EQ(windows.geometry, "Z2VvbWV0cnk=");
}

TEST(UiSettings, AnEmptyStoreGivesTheDefaults) {
    const CMemorySettingsStore store;
    const ProjectSettings project = LoadProjectSettings(store);
    EXPECT_EQ(project.recent, "");
    EXPECT_EQ(project.lastPath, "");
    EXPECT_EQ(project.lastNum, 0);
    EXPECT_TRUE(LoadRecentFileList(store).files.empty());
    const DropBoxSettings drop = LoadDropBoxSettings(store);
    EXPECT_EQ(drop.left, 340);
    EXPECT_EQ(drop.top, 284);
    EXPECT_EQ(drop.visible, 1);
    EXPECT_EQ(LoadStartupSettings(store).firstRun, 1);
    for (const PictureViewKind kind : {PictureViewKind::Pictures, PictureViewKind::Search}) {
        const PictureViewSettings view = LoadPictureViewSettings(kind, store);
        EXPECT_EQ(view.detail, 0);
        EXPECT_EQ(view.sortColumn, 5);
        EXPECT_EQ(view.sortType, 1);
        const DetailColumnWidths& c = view.columns;
        EXPECT_EQ((std::vector<int32_t>{c.check, c.name, c.size, c.type, c.created, c.downloaded,
                                        c.notes}),
                  (std::vector<int32_t>{28, 120, 60, 60, 106, 106, 250}));
    }
    EXPECT_EQ(LoadCopyMoveSettings(store).defaultPath, "");
    const SearchFormSettings form = LoadSearchFormSettings(store);
    EXPECT_EQ(form.url, "");
    EXPECT_EQ(form.profile, 0);
    EXPECT_EQ(form.createdAfter, 0);
    EXPECT_EQ(form.onlyChecked, 0);
    EXPECT_EQ(LoadWindowsInfo(store).state, "");
}

TEST(UiSettings, ValuesEditedByHandReadAsTheSettingsReaderDoes) {
    CMemorySettingsStore store;
    store.Set("PROJECT", "LASTNUM", "12abc");
    store.Set("DragWindow", "Left", "-40");
    store.Set("DEFAULT", "SORTCOLUMN", "none");  // no digits: the default
    EXPECT_EQ(LoadProjectSettings(store).lastNum, 12);
    EXPECT_EQ(LoadDropBoxSettings(store).left, -40);
    EXPECT_EQ(LoadPictureViewSettings(PictureViewKind::Pictures, store).sortColumn, 5);
}

TEST(UiSettings, SavingReportsAStoreThatCannotBeWritten) {
    CMemorySettingsStore store;
    store.SetWritable(false);
    EXPECT_FALSE(SaveProjectSettings({}, store));
    EXPECT_FALSE(SaveRecentFileList({}, store));
    EXPECT_FALSE(SavePictureViewSettings(PictureViewKind::Search, {}, store));
    EXPECT_FALSE(SaveWindowsInfo({}, store));
}

TEST(RecentFileList, AddingPutsThePathFirstWithoutRepeatsAndKeepsSix) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string added;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"into an empty list", {}, "/a.SGP", {"/a.SGP"}},
        {"a new path goes first", {"/a.SGP", "/b.SGP"}, "/c.SGP", {"/c.SGP", "/a.SGP", "/b.SGP"}},
        {"a listed path moves to the top",
         {"/a.SGP", "/b.SGP", "/c.SGP"},
         "/c.SGP",
         {"/c.SGP", "/a.SGP", "/b.SGP"}},
        {"the first stays first", {"/a.SGP", "/b.SGP"}, "/a.SGP", {"/a.SGP", "/b.SGP"}},
        {"the seventh drops the oldest",
         {"/1", "/2", "/3", "/4", "/5", "/6"},
         "/7",
         {"/7", "/1", "/2", "/3", "/4", "/5"}},
        {"a listed path in a full list moves up, nothing drops",
         {"/1", "/2", "/3", "/4", "/5", "/6"},
         "/6",
         {"/6", "/1", "/2", "/3", "/4", "/5"}},
        {"paths differing in case are different files", {"/a.SGP"}, "/A.SGP", {"/A.SGP", "/a.SGP"}},
        {"an empty path changes nothing", {"/a.SGP"}, "", {"/a.SGP"}},
    };
    for (const Case& c : cases) {
        RecentFileList list;
        list.files = c.before;
        list.Add(c.added);
        EXPECT_EQ(list.files, c.after) << c.name;
    }
}

TEST(RecentFileList, IsStoredAsFileOneToSixAndShrinksWithoutLeavingStaleEntries) {
    CMemorySettingsStore store;
    RecentFileList list;
    list.files = {"/1", "/2", "/3", "/4", "/5", "/6"};
    ASSERT_TRUE(SaveRecentFileList(list, store));
    EXPECT_EQ(store.Get("Recent File List", "File1"), "/1");
    EXPECT_EQ(store.Get("Recent File List", "File6"), "/6");

    list.files = {"/9", "/1"};
    ASSERT_TRUE(SaveRecentFileList(list, store));
    EXPECT_EQ(LoadRecentFileList(store).files, (std::vector<std::string>{"/9", "/1"}));

    // A gap left by a hand-edited file is closed up; a seventh entry is never read.
    store.Set("Recent File List", "File1", "");
    store.Set("Recent File List", "File4", "/4");
    store.Set("Recent File List", "File7", "/7");
    EXPECT_EQ(LoadRecentFileList(store).files, (std::vector<std::string>{"/1", "/4"}));
}

}  // namespace
}  // namespace snap
