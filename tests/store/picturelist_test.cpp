/*
 * Tests CPictureList, the in-memory list of picture records, which sorts by each key tested here,
 * groups rows by task and pages through the live rows. Each test loads rows with Assign and then
 * calls Sort, CountForTask, Append, FetchPage, PageOfPicture or Replace. It reads the outcome back
 * as picture ids through AllRows, page, TaskRows or FindById. The expectations depend on three
 * behaviours: a sort is stable against the list's current order, a task filter groups rows by task
 * id with the key order kept inside each group, and appended rows wait at the end until the next
 * count or sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "store/picturelist.h"

namespace snap {
namespace {

// Builds a row with the given picture and task id; filePos grows by 436 per id, so id 3 gives 19 +
// 436 * 2 = 891.
PictureRecord Row(int32_t id, int32_t task = 1) {
    PictureRecord row;
    row.pictureId = id;
    row.taskId = task;
    row.filePos = 19 + 436 * (id - 1);
    return row;
}

// Reduces rows to their picture ids in list order, the form in which every expectation below is
// written.
std::vector<int32_t> Ids(const std::vector<PictureRecord>& rows) {
    std::vector<int32_t> ids;
    for (const PictureRecord& r : rows) ids.push_back(r.pictureId);
    return ids;
}

using Ids_t = std::vector<int32_t>;

// Five rows per key, ids 1-5 in arrival order; two of them share a value so that stability
// shows, and the values are chosen so that the key's type (signed, unsigned bytes, 8-bit,
// 32-bit product) decides the order.
struct KeyCase {
    // One of the kSortBy constants; it is passed to Sort and expected back from lastKey.
    int key;
    const char* what;
    // Writes the key's field into the row for arrival index 0 to 4, and the test gives that row id
    // index + 1.
    void (*set)(PictureRecord&, int index);
    // Expected ids after an ascending sort from arrival order; ties keep arrival order.
    Ids_t ascending;
    Ids_t descending;
};

const KeyCase kKeyCases[] = {
    {kSortByName,
     "name: unsigned bytes, case-sensitive",
     [](PictureRecord& r, int i) {
         // Bytes compare unsigned and case matters: B.jpg (id 3) sorts before the long a name (5),
         // and the name starting with byte 0xE9 (id 2) sorts after every ASCII name; the two b.jpg
         // rows keep 1 before 4 in both directions.
         const char* names[] = {"b.jpg", "\xE9t\xE9.jpg", "B.jpg", "b.jpg",
                                "a-much-longer-name-1.jpg"};
         SetText(r.fileName, names[i]);
     },
     {3, 5, 1, 4, 2},
     {2, 1, 4, 5, 3}},
    {kSortBySize,
     "size: signed 32-bit",
     [](PictureRecord& r, int i) {
         // Compared as signed numbers: -1 (id 2) and 0 (id 5) come first and 2000000000 (id 4)
         // comes last.
         r.size = std::vector<int32_t>{10, -1, 10, 2000000000, 0}[i];
     },
     {2, 5, 1, 3, 4},
     {4, 1, 3, 5, 2}},
    {kSortByType,
     "type: signed 8-bit",
     [](PictureRecord& r, int i) {
         // The byte 200 reads as -56 in signed 8-bit, so id 2 comes ahead of the value 1 (id 3) in
         // ascending order.
         r.type = std::vector<uint8_t>{5, 200, 1, 5, 10}[i];
     },
     {2, 3, 1, 4, 5},
     {5, 1, 4, 3, 2}},
    {kSortByCreated,
     "created",
     [](PictureRecord& r, int i) {
         r.created = std::vector<int32_t>{300, -1, 100, 300, 200}[i];
     },
     {2, 3, 5, 1, 4},
     {1, 4, 5, 3, 2}},
    {kSortByDownloaded,
     "downloaded",
     [](PictureRecord& r, int i) {
         // The tie at 2 (ids 4 and 5) keeps 4 before 5 in both directions, so descending is plain
         // arrival order 1 to 5.
         r.downloaded = std::vector<int32_t>{5, 4, 3, 2, 2}[i];
     },
     {4, 5, 3, 2, 1},
     {1, 2, 3, 4, 5}},
    {kSortByNotes,
     "notes: empty first",
     [](PictureRecord& r, int i) {
         // Empty notes (ids 2 and 4) sort before any text, and apple (3) sorts before apple pie
         // (5) because a prefix is smaller.
         SetText(r.notes, std::vector<std::string>{"zebra", "", "apple", "", "apple pie"}[i]);
     },
     {2, 4, 3, 5, 1},
     {1, 5, 3, 2, 4}},
    {kSortByReferrer,
     "referrer",
     [](PictureRecord& r, int i) {
         // The empty address (id 4) comes first; the two long a.test paths differ only in their
         // last byte, 0 before 1, so id 3 precedes id 2.
         r.url = std::vector<std::string>{"http://b.test/", "http://a.test/x/y/z/very/long/path/1",
                                          "http://a.test/x/y/z/very/long/path/0", "",
                                          "http://b.test/"}[i];
     },
     {4, 3, 2, 1, 5},
     {1, 5, 2, 3, 4}},
    {kSortByWidth,
     "width",
     [](PictureRecord& r, int i) {
         r.width = std::vector<int32_t>{640, 320, 640, 1, 1024}[i];
     },
     {4, 2, 1, 3, 5},
     {5, 1, 3, 2, 4}},
    {kSortByHeight,
     "height",
     [](PictureRecord& r, int i) {
         r.height = std::vector<int32_t>{7, 7, 7, 6, 8}[i];
     },
     {4, 1, 2, 3, 5},
     {5, 1, 2, 3, 4}},
    {kSortByArea,
     "width*height: wrapping 32-bit product",
     [](PictureRecord& r, int i) {
         // Products are 10000 for ids 1, 3 and 4 and 1 for id 5; for id 2 the product 65536 *
         // 32768 = 2^31 wraps to -2147483648, so id 2 sorts first in ascending order.
         const int32_t w[] = {100, 65536, 10, 50, 1};
         const int32_t h[] = {100, 32768, 1000, 200, 1};  // 65536*32768 wraps to a negative
         r.width = w[i];
         r.height = h[i];
     },
     {2, 5, 1, 3, 4},
     {1, 3, 4, 5, 2}},
    {kSortByDefinition,
     "definition",
     [](PictureRecord& r, int i) {
         // A dpi of 0 (id 5) is ordered as the smallest value and is not skipped.
         r.dpi = std::vector<int32_t>{72, 300, 96, 72, 0}[i];
     },
     {5, 1, 4, 3, 2},
     {2, 3, 1, 4, 5}},
};

// For each key, Sort must count all five rows, give the expected order in both directions starting
// from the same arrival order, and record the key and direction of the last sort.
TEST(PictureListTest, EachKeySortsStablyInBothDirections) {
    for (const KeyCase& c : kKeyCases) {
        std::vector<PictureRecord> rows;
        for (int i = 0; i < 5; ++i) {
            rows.push_back(Row(i + 1));
            c.set(rows.back(), i);
        }
        CPictureList list;
        list.Assign(rows);
        EXPECT_EQ(list.Sort(true, c.key), 5) << c.what;
        EXPECT_EQ(Ids(list.AllRows()), c.ascending) << c.what;
        // Assigns again so the descending sort starts from arrival order and not from the
        // ascending result, which would change how ties fall.
        list.Assign(rows);
        EXPECT_EQ(list.Sort(false, c.key), 5) << c.what;
        EXPECT_EQ(Ids(list.AllRows()), c.descending) << c.what;
        EXPECT_EQ(list.lastKey(), c.key);
        EXPECT_FALSE(list.lastAscending());
    }
    CPictureList list;
    list.Assign({Row(2), Row(1)});
    // Keys 0, 12 and -1 are refused with -1, and the rows stay in their prior order 2, 1.
    for (int bad : {0, 12, -1}) {
        EXPECT_EQ(list.Sort(true, bad), -1) << bad;
        EXPECT_EQ(Ids(list.AllRows()), (Ids_t{2, 1})) << bad;
    }
}

// The width sort gives 2, 3, 4, 1; the name sort then keeps that order among the three tied same
// rows, so ties follow the previous sort and not arrival order.
TEST(PictureListTest, EqualKeysKeepTheOrderOfTheSortBefore) {
    std::vector<PictureRecord> rows;
    const char* names[] = {"same", "other", "same", "same"};
    const int32_t widths[] = {300, 5, 100, 200};
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Row(i + 1));
        SetText(rows.back().fileName, names[i]);
        rows.back().width = widths[i];
    }
    CPictureList list;
    list.Assign(rows);
    list.Sort(true, kSortByWidth);
    list.Sort(true, kSortByName);
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{2, 3, 4, 1}));  // the "same" rows in width order
    // Descending puts same before other, and the tied rows keep width order 3, 4, 1.
    list.Sort(false, kSortByName);
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{3, 4, 1, 2}));
}

// Tasks 1 and 2 interleaved; sizes make the key order differ from both arrival and task order.
std::vector<PictureRecord> TwoTasks() {
    std::vector<PictureRecord> rows;
    const int32_t tasks[] = {1, 2, 1, 2, 1, 2};
    const int32_t sizes[] = {60, 50, 40, 30, 20, 10};
    for (int i = 0; i < 6; ++i) {
        rows.push_back(Row(i + 1, tasks[i]));
        rows.back().size = sizes[i];
    }
    return rows;
}

// After the ascending size sort, choosing a task groups rows by task id with task 1's run first
// and size order inside each run; the count returned is the chosen task's rows.
TEST(PictureListTest, TaskFiltersGroupAndAllTasksRestoresTheKeyOrder) {
    CPictureList list;
    list.Assign(TwoTasks());
    EXPECT_EQ(list.Sort(true, kSortBySize), 6);
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{6, 5, 4, 3, 2, 1}));

    EXPECT_EQ(list.CountForTask(2), 3);
    EXPECT_EQ(list.filter(), 2);
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{5, 3, 1, 6, 4, 2}));  // grouped, key order inside
    EXPECT_EQ(list.CountForTask(1), 3);                         // task to task: no change
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{5, 3, 1, 6, 4, 2}));
    // A descending size sort under a filter: task 1 runs 1, 3, 5 (sizes 60, 40, 20) ahead of task
    // 2's 2, 4, 6, and Sort returns the filtered task's three rows.
    EXPECT_EQ(list.Sort(false, kSortBySize), 3);  // sorting under a filter groups
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{1, 3, 5, 2, 4, 6}));
    // FetchPage takes the task, the page size and the page number and returns how many rows landed
    // in page(): task 1 fits on one page of 10, and task 2 in pages of 2 leaves only id 6 for page
    // 2.
    EXPECT_EQ(list.FetchPage(1, 10, 1), 3);
    EXPECT_EQ(Ids(list.page()), (Ids_t{1, 3, 5}));
    EXPECT_EQ(list.FetchPage(2, 2, 2), 1);
    EXPECT_EQ(Ids(list.page()), (Ids_t{6}));

    EXPECT_EQ(list.CountForTask(0), 6);  // all tasks: the key order again, not grouped
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.CountForTask(7), 0);  // a task without rows
    EXPECT_EQ(list.FetchPage(7, 10, 1), 0);
    // PageOfPicture(task, page size, id) gives -1 because picture 1 is not in task 7.
    EXPECT_EQ(list.PageOfPicture(7, 10, 1), -1);

    // Without any key sort, all tasks is the arrival order.
    CPictureList fresh;
    fresh.Assign(TwoTasks());
    // Grouping the arrival order yields task 1's 1, 3, 5 and then task 2's 2, 4, 6.
    fresh.CountForTask(1);
    EXPECT_EQ(Ids(fresh.AllRows()), (Ids_t{1, 3, 5, 2, 4, 6}));
    fresh.CountForTask(0);
    EXPECT_EQ(Ids(fresh.AllRows()), (Ids_t{1, 2, 3, 4, 5, 6}));
}

// Rows appended after a count sit at the end of the list and mark it stale until CountForTask or
// Sort reorders them.
TEST(PictureListTest, AppendedRowsWaitAtTheEndUntilTheNextCount) {
    CPictureList list;
    list.Assign(TwoTasks());
    list.Sort(true, kSortBySize);
    list.CountForTask(1);
    EXPECT_FALSE(list.stale());
    PictureRecord late = Row(7, 1);
    late.size = 1;  // belongs first in the key order
    // The row lands after task 2's rows, outside task 1's grouped run.
    list.Append(late);
    EXPECT_TRUE(list.stale());
    // The run of task 1 ends before task 2's rows; the new row is not in it yet.
    EXPECT_EQ(list.FetchPage(1, 10, 1), 3);
    EXPECT_EQ(Ids(list.page()), (Ids_t{5, 3, 1}));
    // FindById still reaches the appended row, although paging does not.
    EXPECT_EQ(list.FindById(7)->pictureId, 7);

    EXPECT_EQ(list.CountForTask(1), 4);
    EXPECT_FALSE(list.stale());
    // The recount regroups and reapplies the size order, which puts size 1 (id 7) first in task 1.
    EXPECT_EQ(Ids(list.AllRows()), (Ids_t{7, 5, 3, 1, 6, 4, 2}));
    list.Append(Row(8, 2));
    // With the filter on task 1, the sort returns 4, the count of task 1's rows; row 8 of task 2
    // is not counted.
    EXPECT_EQ(list.Sort(true, kSortByDownloaded), 4);  // a sort clears the stale flag
    EXPECT_FALSE(list.stale());
}

TEST(PictureListTest, PagingSkipsDeletedRows) {
    // Ids 1..9 in one task, with 3 and 6 deleted: live order 1 2 4 5 7 8 9.
    std::vector<PictureRecord> rows;
    for (int i = 1; i <= 9; ++i) {
        rows.push_back(Row(i));
        if (i == 3 || i == 6) rows.back().state = kPictureDeleted;
    }
    // Row 10 in task 2 checks that task 1's pages and positions ignore other tasks.
    rows.push_back(Row(10, 2));
    CPictureList list;
    list.Assign(rows);
    EXPECT_EQ(list.CountForTask(1), 7);
    // total() gives the live rows of the counted task, not all ten stored rows.
    EXPECT_EQ(list.total(), 7);

    // Pages of three over the seven live rows: page 0 is read as page 1, page 4 is empty, and only
    // a full page reports a last row, so page 3, which holds just id 9, gives none.
    const struct {
        int32_t page;
        Ids_t ids;
        int32_t last;  // LastRowOfPage, 0 for none
    } pages[] = {
        {1, {1, 2, 4}, 4}, {2, {5, 7, 8}, 8}, {3, {9}, 0}, {4, {}, 0}, {0, {1, 2, 4}, 4},
    };
    for (const auto& p : pages) {
        EXPECT_EQ(list.FetchPage(1, 3, p.page), int32_t(p.ids.size())) << p.page;
        EXPECT_EQ(Ids(list.page()), p.ids) << p.page;
        const auto last = list.LastRowOfPage(1, 3, p.page);
        EXPECT_EQ(last ? last->pictureId : 0, p.last) << p.page;
    }
    const struct {
        int32_t id;
        int32_t page;
    } where[] = {{1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}, {3, -1}, {10, -1}, {42, -1}};
    // Deleted id 3, task 2's id 10 and unknown id 42 have no page under task 1; every other id
    // falls on its live position divided by 3 and rounded up, so id 8, the sixth live row, is on
    // page 2.
    for (const auto& w : where) EXPECT_EQ(list.PageOfPicture(1, 3, w.id), w.page) << w.id;
    EXPECT_EQ(list.PageOfPicture(0, 3, 10), 3);  // all tasks: 7 live rows of task 1 before it
    // A page size of 0 gives no page, and FetchPage returns no rows.
    EXPECT_EQ(list.PageOfPicture(1, 0, 1), -1);
    EXPECT_EQ(list.FetchPage(1, 0, 1), 0);

    // Deleted rows are not found by id, in the same way as unknown ids.
    EXPECT_FALSE(list.FindById(3).has_value());
    EXPECT_FALSE(list.FindById(42).has_value());
    EXPECT_EQ(list.FindById(10)->taskId, 2);
    EXPECT_EQ(Ids(list.TaskRows(1)), (Ids_t{1, 2, 4, 5, 7, 8, 9}));
    // TaskRows(0) lists the live rows of every task in list order.
    EXPECT_EQ(Ids(list.TaskRows(0)), (Ids_t{1, 2, 4, 5, 7, 8, 9, 10}));
}

// Replace finds the row by the pair of task id and picture id wherever sorting placed it, hands
// the old record back in previous, and returns false when the pair is absent.
TEST(PictureListTest, ReplaceFindsTheRowByTaskAndPictureId) {
    CPictureList list;
    list.Assign({Row(1, 1), Row(2, 1), Row(1, 2)});
    list.Sort(false, kSortByDownloaded);  // the position in the list does not matter
    PictureRecord changed = Row(1, 2);
    SetText(changed.notes, "new notes");
    PictureRecord previous;
    // Only the task 2 row with picture id 1 changes; task 1's picture 1 keeps empty notes.
    ASSERT_TRUE(list.Replace(changed, &previous));
    EXPECT_EQ(GetText(previous.notes), "");
    const auto rows = list.AllRows();
    for (const PictureRecord& r : rows) {
        EXPECT_EQ(GetText(r.notes), r.taskId == 2 ? "new notes" : "") << r.pictureId;
    }
    EXPECT_FALSE(list.Replace(Row(3, 1)));
    // Picture id 2 exists only in task 1, so the pair of task 2 and id 2 is not found.
    EXPECT_FALSE(list.Replace(Row(2, 2)));
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
    // After Clear the list is empty and no row can be replaced.
    EXPECT_FALSE(list.Replace(Row(1, 1)));
}

// Texts that share long prefixes, end at every length around the compared windows and repeat,
// against a plain stable sort by unsigned bytes; tasks interleaved for the grouping.
TEST(PictureListTest, TextSortsMatchAPlainStableSortOfTheBytes) {
    // A fixed seed makes the 3000 rows the same on every run.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // A linear congruential step; bits 16 to 30 of the state give a value from 0 to 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    std::vector<PictureRecord> rows;
    for (int i = 0; i < 3000; ++i) {
        // Task ids 1 to 4 are spread across the rows.
        PictureRecord row = Row(i + 1, int32_t(next() % 4) + 1);
        std::string text = next() % 3 == 0 ? "http://same.example.test/gallery/" : "";
        const size_t length = next() % 40;
        // Modulo 1 picks index 0 for the first 30 appended bytes, so texts are long runs of a and
        // differ only after them, where a, b or byte 0xE9 can appear.
        for (size_t k = 0; k < length; ++k) text += "ab\xE9"[next() % (k < 30 ? 1 : 3)];
        row.url = text;
        // The file name keeps at most 31 bytes of the text, so distinct texts can give equal names
        // and the name sort meets more ties.
        SetText(row.fileName, text.substr(0, 31));
        SetText(row.notes, text);
        rows.push_back(row);
    }
    for (const int key : {kSortByName, kSortByNotes, kSortByReferrer}) {
        for (const bool ascending : {true, false}) {
            // Task 3 stands for any nonzero filter; the expectation groups every task, not only
            // task 3.
            for (const int32_t task : {0, 3}) {
                SCOPED_TRACE(std::to_string(key) + (ascending ? " up, task " : " down, task ") +
                             std::to_string(task));
                const auto textOf = [key](const PictureRecord& r) {
                    const std::string_view text = key == kSortByName    ? GetText(r.fileName)
                                                  : key == kSortByNotes ? GetText(r.notes)
                                                                        : std::string_view(r.url);
                    return std::string(text);
                };
                std::vector<PictureRecord> expected = rows;
                std::stable_sort(expected.begin(), expected.end(),
                                 [&](const PictureRecord& a, const PictureRecord& b) {
                                     const std::string x = textOf(a);
                                     const std::string y = textOf(b);
                                     // string_view compare uses char_traits<char>, which orders
                                     // bytes as unsigned char, the byte order the list is expected
                                     // to use.
                                     const int c = std::string_view(x).compare(y);
                                     return ascending ? c < 0 : c > 0;
                                 });
                // A stable sort by task id on top of the text order models the grouping that a
                // filter applies.
                if (task != 0) {
                    std::stable_sort(expected.begin(), expected.end(),
                                     [](const PictureRecord& a, const PictureRecord& b) {
                                         return a.taskId < b.taskId;
                                     });
                }
                CPictureList list;
                list.Assign(rows);
                // The filter is set before sorting, so Sort itself must produce the grouping.
                list.CountForTask(task);
                list.Sort(ascending, key);
                EXPECT_EQ(Ids(list.AllRows()), Ids(expected));
            }
        }
    }
}

}  // namespace
}  // namespace snap
