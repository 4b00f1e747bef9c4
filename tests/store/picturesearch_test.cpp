/*
 * Tests the picture search. SearchTerms splits criteria text into lowered terms,
 * CPictureSearch::Matches judges one row against text, date, state and profile criteria, and
 * LocalMidnight turns a date into a local standard-time midnight. RowPassesProfile applies a
 * profile's limits, and Run fills the base's searchResults list. Single-row tests build records
 * with Row and call Matches directly; the run test creates a picture base in a temporary directory
 * and reads back the results and the CRowProgress counters. The time tests pin the zone with
 * CTimeZone so that midnight values are fixed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "store/picturesearch.h"
#include "support/tempdir.h"
#include "support/timezone.h"

namespace snap {
namespace {

// Builds a record from an address, notes and state; every other field keeps its default.
PictureRecord Row(std::string url, std::string notes = "", uint8_t state = kPictureNormal) {
    PictureRecord row;
    row.url = std::move(url);
    SetText(row.notes, notes);
    row.state = state;
    return row;
}

// Terms are split at each semicolon and lowered but not trimmed; a single trailing semicolon ends
// the list without adding an empty term, so cat; gives one term and a lone semicolon gives one
// empty term.
TEST(SearchTermsTest, SplitsAtEverySemicolonKeepingInnerEmptyTerms) {
    using Terms = std::vector<std::string>;
    const struct {
        const char* text;
        Terms terms;
    } cases[] = {
        {"", {}},          {"cat;dog", {"cat", "dog"}},
        {"cat;", {"cat"}}, {"cat;;dog", {"cat", "", "dog"}},
        {";", {""}},       {"CaT ; Dog", {"cat ", " dog"}},  // lowered, not trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(SearchTerms(c.text), c.terms) << c.text;
    // 300 semicolons give exactly kMaxSearchTerms empty terms, because the list is capped.
    EXPECT_EQ(SearchTerms(std::string(300, ';')), Terms(kMaxSearchTerms, ""));
    std::string many;
    for (int i = 0; i < 130; ++i) many += "t" + std::to_string(i) + ";";
    const Terms kept = SearchTerms(many);
    ASSERT_EQ(kept.size(), kMaxSearchTerms);
    // With 130 terms the leading ones are kept, and t127 being last means terms t0 to t127 survive
    // the cap.
    EXPECT_EQ(kept.back(), "t127");
}

// Within one field a row matches when any term is a substring of it in any case; an empty term
// matches any non-empty text but never an empty one; url and notes criteria must both hold, and a
// deleted row never matches.
TEST(PictureSearchTest, TextTermsMatchAnyTermAsASubstringInAnyCase) {
    const struct {
        const char* urlText;
        const char* notesText;
        PictureRecord row;
        bool match;
    } cases[] = {
        {"cat;dog", "", Row("http://x.test/CAT/1.html"), true},
        {"cat;dog", "", Row("http://x.test/Dog"), true},
        {"cat;dog", "", Row("http://x.test/bird"), false},
        {"cat;", "", Row("http://x.test/cat"), true},
        {"cat;", "", Row("http://x.test/dog"), false},
        {"cat;;dog", "", Row("http://x.test/bird"), true},  // the empty term
        {"cat;;dog", "", Row(""), false},                   // never an empty address
        {";", "", Row(""), false},
        {"", "nice;", Row("", "Very NICE"), true},
        {"", "nice;", Row("http://x.test/nice", ""), false},
        {"x.test", "nice", Row("http://x.test/", "nice"), true},
        {"x.test", "nice", Row("http://x.test/", "plain"), false},
        {"cat", "", Row("http://x.test/cat", "", kPictureDeleted), false},
    };
    for (const auto& c : cases) {
        SearchCriteria criteria;
        criteria.urlText = c.urlText;
        criteria.notesText = c.notesText;
        // No profile is passed, so only the text and the state decide.
        EXPECT_EQ(CPictureSearch(criteria, nullptr).Matches(c.row), c.match)
            << c.urlText << " | " << c.notesText << " on " << c.row.url;
    }
}

// After and before limits are exclusive, so a time equal to the limit fails both; created and
// downloaded are each checked against their own limit.
TEST(PictureSearchTest, DateLimitsAreExclusiveAndOnlyCheckedWantsState1) {
    const test::CTimeZone zone("UTC");
    const int32_t day = *LocalMidnight(2002, 10, 1);
    // Under UTC this midnight is 1033430400; the cases below are offsets from it, so day - 60 is
    // one minute before.
    EXPECT_EQ(day, 1033430400);
    const int32_t hour = 3600;
    enum Limit { kCreatedAfter, kCreatedBefore, kDownloadedAfter, kDownloadedBefore };
    const struct {
        Limit limit;
        int32_t time;
        bool match;
    } cases[] = {
        {kCreatedAfter, day + 8 * hour, true},
        {kCreatedAfter, day - 60, false},  // 2002-09-30 23:59
        {kCreatedAfter, day, false},
        {kCreatedBefore, day + hour / 2, false},
        {kCreatedBefore, day - 60, true},
        {kDownloadedAfter, day + 1, true},
        {kDownloadedAfter, day, false},
        {kDownloadedBefore, day - 1, true},
        {kDownloadedBefore, day, false},
    };
    for (const auto& c : cases) {
        SearchCriteria criteria;
        PictureRecord row = Row("http://x.test/");
        // Both fields get the same time, so only the chosen limit decides.
        row.created = row.downloaded = c.time;
        if (c.limit == kCreatedAfter) criteria.createdAfter = day;
        if (c.limit == kCreatedBefore) criteria.createdBefore = day;
        if (c.limit == kDownloadedAfter) criteria.downloadedAfter = day;
        if (c.limit == kDownloadedBefore) criteria.downloadedBefore = day;
        EXPECT_EQ(CPictureSearch(criteria, nullptr).Matches(row), c.match)
            << "limit " << c.limit << " time " << c.time - day;
    }

    SearchCriteria checked;
    // onlyChecked admits only kPictureChecked rows and turns away normal and deleted ones.
    checked.onlyChecked = true;
    const CPictureSearch search(checked, nullptr);
    EXPECT_TRUE(search.Matches(Row("", "", kPictureChecked)));
    EXPECT_FALSE(search.Matches(Row("", "", kPictureNormal)));
    EXPECT_FALSE(search.Matches(Row("", "", kPictureDeleted)));
}

TEST(PictureSearchTest, LocalMidnightIsStandardTimeAndRefusesMissingDays) {
    {
        // Central Europe keeps summer time on 1 October: standard midnight is 01:00 on the
        // clock, 23:00 UTC of the day before.
        const test::CTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
        // Both months give the standard-time value, one hour before UTC midnight, whether or not
        // summer time applies on that day.
        EXPECT_EQ(LocalMidnight(2002, 10, 1), 1033430400 - 3600);
        EXPECT_EQ(LocalMidnight(2002, 12, 1), 1038700800 - 3600);
    }
    // Days that do not exist give an empty result rather than a rolled-over date.
    EXPECT_FALSE(LocalMidnight(2002, 2, 30));
    EXPECT_FALSE(LocalMidnight(2002, 13, 1));
    EXPECT_FALSE(LocalMidnight(2100, 1, 1));  // beyond 32-bit times
}

TEST(PictureSearchTest, ProfileIsJudgedOnTheStoredValues) {
    // A profile with every limit 0 and every type wanted; each case changes one field, and 0 means
    // no limit, since width 100000 passes with maxWidth 0.
    ProfileRecord all = DefaultProfile();
    all.minFileSize = 0;
    all.maxFileSize = 0;
    all.minColorDepth = 0;
    all.maxColorDepth = 0;
    all.minWidth = all.maxWidth = all.minHeight = all.maxHeight = 0;
    all.minDpi = all.maxDpi = 0;
    all.getJpg = all.getGif = all.getBmp = all.getPcx = all.getPng = 1;
    all.getAvi = all.getMpg = all.getAsf = all.getRm = 1;
    all.animatedGifOnly = 0;

    struct Case {
        const char* what;
        void (*profile)(ProfileRecord&);
        void (*row)(PictureRecord&);
        bool passes;
    };
    // Limits are inclusive (width 100 passes minWidth 100); width -1 compared unsigned exceeds
    // maxWidth 1000; size 0 and dpi 0 pass their minimums; a one-frame GIF fails animatedGifOnly
    // while a two-frame one passes; codes 11 and 12 follow getJpg and are held to the limits;
    // codes 0 and 13 pass before any limit is checked; code 6 never passes.
    const Case cases[] = {
        {"no limits", [](ProfileRecord&) {}, [](PictureRecord& r) { r.width = 100000; }, true},
        {"below minWidth", [](ProfileRecord& p) { p.minWidth = 100; },
         [](PictureRecord& r) { r.width = 99; }, false},
        {"at minWidth", [](ProfileRecord& p) { p.minWidth = 100; },
         [](PictureRecord& r) { r.width = 100; }, true},
        {"above maxHeight", [](ProfileRecord& p) { p.maxHeight = 50; },
         [](PictureRecord& r) { r.height = 51; }, false},
        {"negative width is huge unsigned", [](ProfileRecord& p) { p.maxWidth = 1000; },
         [](PictureRecord& r) { r.width = -1; }, false},
        {"size 0 passes minFileSize", [](ProfileRecord& p) { p.minFileSize = 5000; },
         [](PictureRecord& r) { r.size = 0; }, true},
        {"below minFileSize", [](ProfileRecord& p) { p.minFileSize = 5000; },
         [](PictureRecord& r) { r.size = 4999; }, false},
        {"above maxFileSize", [](ProfileRecord& p) { p.maxFileSize = 10000; },
         [](PictureRecord& r) { r.size = 10001; }, false},
        {"too few colour bits", [](ProfileRecord& p) { p.minColorDepth = 24; },
         [](PictureRecord& r) { r.colorDepth = 8; }, false},
        {"dpi 0 passes minDpi", [](ProfileRecord& p) { p.minDpi = 72; },
         [](PictureRecord& r) { r.dpi = 0; }, true},
        {"below minDpi", [](ProfileRecord& p) { p.minDpi = 72; },
         [](PictureRecord& r) { r.dpi = 50; }, false},
        {"GIF of one frame, animated only", [](ProfileRecord& p) { p.animatedGifOnly = 1; },
         [](PictureRecord& r) {
             r.type = 4;
             r.frames = 1;
         },
         false},
        {"GIF of two frames, animated only", [](ProfileRecord& p) { p.animatedGifOnly = 1; },
         [](PictureRecord& r) {
             r.type = 4;
             r.frames = 2;
         },
         true},
        {"GIF not wanted", [](ProfileRecord& p) { p.getGif = 0; },
         [](PictureRecord& r) { r.type = 4; }, false},
        {"JPG not wanted", [](ProfileRecord& p) { p.getJpg = 0; },
         [](PictureRecord& r) { r.type = 5; }, false},
        {"RM wanted", [](ProfileRecord&) {}, [](PictureRecord& r) { r.type = 10; }, true},
        {"WEBP wanted with JPG", [](ProfileRecord&) {}, [](PictureRecord& r) { r.type = 11; },
         true},
        {"WEBP not wanted without JPG", [](ProfileRecord& p) { p.getJpg = 0; },
         [](PictureRecord& r) { r.type = 11; }, false},
        {"AVIF not wanted without JPG", [](ProfileRecord& p) { p.getJpg = 0; },
         [](PictureRecord& r) { r.type = 12; }, false},
        {"WEBP held to the limits", [](ProfileRecord& p) { p.minWidth = 100; },
         [](PictureRecord& r) {
             r.type = 11;
             r.width = 1;
         },
         false},
        {"MOV never", [](ProfileRecord&) {}, [](PictureRecord& r) { r.type = 6; }, false},
        {"no type code passes at once", [](ProfileRecord& p) { p.minWidth = 100; },
         [](PictureRecord& r) {
             r.type = 0;
             r.width = 1;
         },
         true},
        {"unknown type code passes at once", [](ProfileRecord& p) { p.minWidth = 100; },
         [](PictureRecord& r) {
             r.type = 13;
             r.width = 1;
         },
         true},
    };
    for (const Case& c : cases) {
        ProfileRecord profile = all;
        c.profile(profile);
        PictureRecord row = Row("http://x.test/");
        // The base row is type 5, so cases that set no type are judged as the JPG type.
        row.type = 5;
        c.row(row);
        EXPECT_EQ(RowPassesProfile(row, profile), c.passes) << c.what;
        SearchCriteria criteria;
        criteria.onlyChecked = false;
        criteria.profileId = 7;
        // With onlyChecked off and a profile id set, Matches must agree with RowPassesProfile on
        // the same profile.
        EXPECT_EQ(CPictureSearch(criteria, &profile).Matches(row), c.passes) << c.what;
    }
}

TEST(PictureSearchTest, OptionsGivenCountsTheProfileOnlyWhenChosen) {
    SearchCriteria none;
    // Criteria with nothing set count as given only when a profile is chosen; a date limit or
    // onlyChecked counts on its own.
    EXPECT_FALSE(SearchOptionsGiven(none, false));
    EXPECT_TRUE(SearchOptionsGiven(none, true));
    SearchCriteria date;
    date.downloadedBefore = 1;
    EXPECT_TRUE(SearchOptionsGiven(date, false));
    SearchCriteria checked;
    checked.onlyChecked = true;
    EXPECT_TRUE(SearchOptionsGiven(checked, false));
}

class PictureSearchRunTest : public ::testing::Test {
protected:
    // Creates a fresh base in the temporary directory, adds five task 1 pictures that get ids 1 to
    // 5 in order, and then deletes picture 5 through UpdatePicture.
    void SetUp() override {
        ASSERT_EQ(base.Create(dir.File(CPictureBase::kFileName)), 1);
        const char* urls[] = {"http://a.test/cats", "http://b.test/dogs", "http://c.test/cats",
                              "http://d.test/birds", "http://e.test/cats"};
        for (const char* url : urls) {
            // Starts from a blank file record and sets only the task and the address.
            PictureFileRecord record = EmptyPictureFileRecord();
            record.taskId = 1;
            SetText(record.url, url);
            ASSERT_TRUE(base.AddPicture(record, nullptr));
        }
        PictureRecord deleted = *base.rows.FindById(5);
        deleted.state = kPictureDeleted;
        ASSERT_EQ(base.UpdatePicture(deleted, nullptr), 1);
    }

    std::vector<int32_t> ResultIds() {
        std::vector<int32_t> ids;
        // Reads the result set that the last Run left in the base.
        for (const PictureRecord& row : base.searchResults.AllRows()) ids.push_back(row.pictureId);
        return ids;
    }

    // dir is constructed before base and destroyed after it.
    test::TempDir dir;
    CPictureBase base;
};

TEST_F(PictureSearchRunTest, FillsTheResultSetInRowOrderAndEmptiesItOnCancel) {
    SearchCriteria criteria;
    criteria.urlText = "CATS";
    base.rows.Sort(false, kSortByReferrer);  // the run follows the rows' current order
    CRowProgress progress;
    EXPECT_TRUE(CPictureSearch(criteria, nullptr).Run(base, progress));
    // CATS matches ids 1, 3 and 5 in any case; 5 is deleted, and the descending referrer order
    // puts c.test (3) before a.test (1).
    EXPECT_EQ(ResultIds(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(progress.total(), 5);
    EXPECT_EQ(progress.accepted(), 2);
    // The deleted row counts among the rejected ones, so accepted plus rejected equals all five
    // rows.
    EXPECT_EQ(progress.rejected(), 3);

    // Changes to a picture reach its copy in the result set.
    PictureRecord checked = *base.rows.FindById(3);
    checked.state = kPictureChecked;
    ASSERT_EQ(base.UpdatePicture(checked, nullptr), 1);
    EXPECT_EQ(base.searchResults.FindById(3)->state, kPictureChecked);

    class CCancelHalfWay : public CRowProgress {
    public:
        void Poll() override {
            // Cancels once the progress count reaches two rows, so the run stops part way.
            if (items() == 2) Cancel();
        }
    } cancel;
    // A cancelled run returns false and leaves the result set empty, not holding the rows it had
    // found so far.
    EXPECT_FALSE(CPictureSearch(criteria, nullptr).Run(base, cancel));
    EXPECT_EQ(cancel.items(), 2);
    EXPECT_TRUE(ResultIds().empty());
}

}  // namespace
}  // namespace snap
