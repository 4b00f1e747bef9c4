// The rules of the search criteria form and of the properties dialog's notes that need no
// window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/fixedtext.h"
#include "records/newrecords.h"
#include "store/picturebase.h"
#include "support/tempdir.h"
#include "support/timezone.h"
#include "ui/browser/picturenotes.h"
#include "ui/browser/searchform.h"

namespace snap {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Both days fall inside summer time under the CET rule used below, which ends on the last Sunday
// of October.
constexpr year_month_day kOctober1{year(2002), month(10), day(1)};
constexpr year_month_day kJuly15{year(2002), month(7), day(15)};

// Selects the first profile entry with id 7, as a form with profiles starts, and a state that by
// itself is not a criterion.
SearchFormValues FirstEntryOnly() {
    SearchFormValues values;
    values.profileIndex = 0;
    values.profileId = 7;
    return values;
}

// Every other row shows what makes OK acceptable: any text, even a lone ";", any date limit, Only
// checked, a later profile entry, or the default values whose no-selection counts too.
TEST(SearchFormRules, OkNeedsACriterionAndTheFirstProfileEntryIsNone) {
    const struct {
        const char* what;
        SearchFormValues values;
        bool given;
    } cases[] = {
        {"first entry alone", FirstEntryOnly(), false},
        {"empty list: no selection counts", SearchFormValues{}, true},
        {"second entry",
         [] {
             SearchFormValues v = FirstEntryOnly();
             v.profileIndex = 1;
             return v;
         }(),
         true},
        {"url text",
         [] {
             SearchFormValues v = FirstEntryOnly();
             v.url = ";";
             return v;
         }(),
         true},
        {"notes text",
         [] {
             SearchFormValues v = FirstEntryOnly();
             v.notes = "x";
             return v;
         }(),
         true},
        {"created after",
         [] {
             SearchFormValues v = FirstEntryOnly();
             v.createdAfter = kOctober1;
             return v;
         }(),
         true},
        {"downloaded before",
         [] {
             SearchFormValues v = FirstEntryOnly();
             v.downloadedBefore = kOctober1;
             return v;
         }(),
         true},
        {"only checked",
         [] {
             SearchFormValues v = FirstEntryOnly();
             v.onlyChecked = true;
             return v;
         }(),
         true},
    };
    // The case name is streamed into the failure message so a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(SearchFormGivesCriterion(c.values), c.given) << c.what;
}

// The first entry is not a criterion on its own, but still filters by its id when something else
// is given.
TEST(SearchFormRules, TheFirstEntryStillAppliesBesideAnotherCriterion) {
    SearchFormValues values = FirstEntryOnly();
    values.url = "cat";
    const SearchCriteria criteria = SearchCriteriaOfForm(values);
    EXPECT_EQ(criteria.profileId, 7);
    EXPECT_EQ(criteria.urlText, "cat");
    // No selection: no profile criterion.
    EXPECT_FALSE(SearchCriteriaOfForm(SearchFormValues{}).profileId);
}

// October 1 2002 is in CEST (UTC+2), yet the limit uses standard time UTC+1: 00:00 UTC+1 is
// 2002-09-30 23:00 UTC, shown as 01:00 on the summer clock. July 15 gives 23:00 UTC on the 14th
// the same way.
TEST(SearchFormRules, DateLimitsAreLocalStandardMidnight) {
    const test::CTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    SearchFormValues values;
    values.createdAfter = kOctober1;  // summer time: midnight of standard time is 01:00
    values.createdBefore = kOctober1;
    values.downloadedAfter = kJuly15;
    const SearchCriteria criteria = SearchCriteriaOfForm(values);
    EXPECT_EQ(criteria.createdAfter, 1033426800);  // 2002-09-30 23:00 UTC
    EXPECT_EQ(criteria.createdBefore, 1033426800);
    EXPECT_EQ(criteria.downloadedAfter, 1026687600);  // 2002-07-14 23:00 UTC
    EXPECT_FALSE(criteria.downloadedBefore);
    // No date and an impossible date such as February 30 both give 0, the value meaning no limit.
    EXPECT_EQ(SearchLimitOfDate(std::nullopt), 0);
    EXPECT_EQ(SearchLimitOfDate(year_month_day{year(2002), month(2), day(30)}), 0);
}

// For zones at, east of and west of UTC, a chosen day stored and read back is the same day; 0 and
// negative stored values read as no date.
TEST(SearchFormRules, StoredLimitsReadBackAsTheirDay) {
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        const test::CTimeZone tz(zone);
        for (const year_month_day chosen : {kOctober1, kJuly15}) {
            const int32_t stored = SearchLimitOfDate(chosen);
            ASSERT_GT(stored, 0) << zone;
            EXPECT_EQ(SearchLimitDate(stored), chosen) << zone;
        }
        EXPECT_FALSE(SearchLimitDate(0)) << zone;
        EXPECT_FALSE(SearchLimitDate(-5)) << zone;
    }
}

// In UTC0 midnight is 00:00 UTC, so each stored value is 3600 seconds after its CET value above:
// 1033430400 against 1033426800 for October 1, 1026691200 against 1026687600 for July 15.
TEST(SearchFormRules, KeysWrittenOnOk) {
    const test::CTimeZone zone("UTC0");
    SearchFormValues values;
    values.url = "cat;dog";
    values.notes = "nice";
    values.profileIndex = 2;
    values.profileId = 9;
    values.createdBefore = kOctober1;
    values.downloadedAfter = kJuly15;
    values.onlyChecked = true;
    const SearchFormSettings settings = SearchSettingsOfForm(values);
    EXPECT_EQ(settings.url, "cat;dog");
    EXPECT_EQ(settings.notes, "nice");
    EXPECT_EQ(settings.profile, 2);  // the index, not the id
    EXPECT_EQ(settings.createdAfter, 0);
    EXPECT_EQ(settings.createdBefore, 1033430400);
    EXPECT_EQ(settings.downloadedAfter, 1026691200);
    EXPECT_EQ(settings.downloadedBefore, 0);
    EXPECT_EQ(settings.onlyChecked, 1);
    EXPECT_EQ(SearchSettingsOfForm(SearchFormValues{}).profile, -1);  // nothing selected
}

// The first profile is left out of the choices, so the one with id 10 becomes entry 0; a list of a
// single profile gives no choices.
TEST(SearchFormRules, ProfilesFromTheSecondOnAndTheStoredIndex) {
    std::vector<ProfileRecord> profiles(3, DefaultProfile());
    for (int i = 0; i < 3; ++i) {
        profiles[i].id = i * 10;
        SetText(profiles[i].name, "P" + std::to_string(i));
    }
    const std::vector<SearchProfileChoice> choices = SearchProfileChoices(profiles);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].name, "P1");
    EXPECT_EQ(choices[0].id, 10);
    EXPECT_EQ(choices[1].id, 20);
    EXPECT_TRUE(SearchProfileChoices({DefaultProfile()}).empty());

    // A stored index is kept only when 0 <= index < the number of choices; anything else gives -1,
    // no selection.
    EXPECT_EQ(SearchProfileIndex(0, 2), 0);
    EXPECT_EQ(SearchProfileIndex(1, 2), 1);
    EXPECT_EQ(SearchProfileIndex(2, 2), -1);  // a profile removed since
    EXPECT_EQ(SearchProfileIndex(0, 0), -1);  // only the root profile
    EXPECT_EQ(SearchProfileIndex(-1, 2), -1);
}

// Notes are cut to 63 bytes and compared with case; unchanged notes give no value. 62 'a' plus a
// two-byte character make 64 bytes, so the whole character is dropped.
TEST(PictureNotesRules, WhatOkStores) {
    const std::string hundred(100, 'n');
    EXPECT_EQ(NotesToStore("", hundred), std::string(63, 'n'));
    EXPECT_EQ(NotesToStore("Nice cat", "nice cat"), "nice cat");  // case alone is a change
    EXPECT_FALSE(NotesToStore("Nice cat", "Nice cat"));
    EXPECT_EQ(NotesToStore("x", ""), "");  // emptied notes are stored
    // Never cut inside a character: 62 bytes then a two-byte one.
    EXPECT_EQ(NotesToStore("", std::string(62, 'a') + "\xc3\xa9"), std::string(62, 'a'));
}

// A database with one picture whose notes are "Nice cat".
class PictureNotesStore : public ::testing::Test {
protected:
    // Creates a new database file in a temporary folder with one row of task 1 and keeps that
    // row's id for the tests.
    void SetUp() override {
        ASSERT_EQ(base.Create(dir.File(CPictureBase::kFileName)), 1);
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = 1;
        SetText(record.notes, "Nice cat");
        SetText(record.savedName, "cat.jpg");
        const std::optional<PictureRecord> row = base.AddPicture(record, nullptr);
        ASSERT_TRUE(row);
        id = row->pictureId;
    }

    // Opens the file with a second CPictureBase, so the check reads what reached the disk rather
    // than the rows base holds in memory.
    std::string StoredNotes() {
        CPictureBase reopened;
        EXPECT_EQ(reopened.Open(dir.File(CPictureBase::kFileName)), 1);
        return std::string(GetText(reopened.rows.FindById(id).value().notes));
    }

    test::TempDir dir;
    CPictureBase base;
    int32_t id = 0;
};

TEST_F(PictureNotesStore, ChangedNotesAreWrittenCutTo63) {
    // reloadRequest is cleared first so the check shows this store set it. The second call turns
    // 63 'n' into 63 'N', a change of case alone, which is written.
    base.reloadRequest = false;
    EXPECT_TRUE(StorePictureNotes(base, id, "Nice cat", std::string(100, 'n')));
    EXPECT_EQ(StoredNotes(), std::string(63, 'n'));
    EXPECT_TRUE(base.reloadRequest);
    EXPECT_TRUE(StorePictureNotes(base, id, std::string(63, 'n'), std::string(63, 'N')));
    EXPECT_EQ(StoredNotes(), std::string(63, 'N'));
}

TEST_F(PictureNotesStore, UnchangedNotesWriteNothing) {
    // Unchanged notes return false, leave reloadRequest unset and leave the file as it was.
    base.reloadRequest = false;
    EXPECT_FALSE(StorePictureNotes(base, id, "Nice cat", "Nice cat"));
    EXPECT_FALSE(base.reloadRequest);
    EXPECT_EQ(StoredNotes(), "Nice cat");
}

TEST_F(PictureNotesStore, KeepsWhatChangedMeanwhileAndSkipsMissingPictures) {
    // The row is set to checked before the notes are stored, and storing them keeps that state; an
    // id with no row returns false.
    PictureRecord row = base.rows.FindById(id).value();
    row.state = kPictureChecked;
    ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
    EXPECT_TRUE(StorePictureNotes(base, id, "Nice cat", "Tabby"));
    EXPECT_EQ(base.rows.FindById(id)->state, kPictureChecked);
    EXPECT_FALSE(StorePictureNotes(base, id + 1, "", "Tabby"));

    // Once the row is marked deleted, storing returns false and the row, still listed by AllRows,
    // keeps its earlier notes.
    row = base.rows.FindById(id).value();
    row.state = kPictureDeleted;
    ASSERT_EQ(base.UpdatePicture(row, nullptr), 1);
    EXPECT_FALSE(StorePictureNotes(base, id, "Tabby", "Gone"));  // FindById does not find it
    EXPECT_EQ(GetText(base.rows.AllRows().at(0).notes), "Tabby");
}

}  // namespace
}  // namespace snap
