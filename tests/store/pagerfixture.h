#pragma once

// A picture database in a temporary project folder, a pager over it and an observer that
// records what the pager tells the view, for the page model's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "records/appsettings.h"
#include "records/picturetext.h"
#include "store/picturebase.h"
#include "store/picturepager.h"
#include "support/tempdir.h"

namespace snap::test {

// Every notice of the pager as a short line: "changing", "reset", "inserted 3", "removed 2",
// "changed 1", "moved 0", "reported 17" (picture id) or "reported none", "bar".
class CRecordingObserver : public PagerObserver {
public:
    void PageChanging() override { events.push_back("changing"); }
    void PageReset() override { events.push_back("reset"); }
    void ItemInserted(int index) override { events.push_back("inserted " + std::to_string(index)); }
    void ItemRemoved(int index) override { events.push_back("removed " + std::to_string(index)); }
    void ItemChanged(int index) override { events.push_back("changed " + std::to_string(index)); }
    void SelectionMoved(int index) override { events.push_back("moved " + std::to_string(index)); }
    void SelectionReported(const PageItem* item) override {
        events.push_back(item ? "reported " + std::to_string(item->row.pictureId)
                              : std::string("reported none"));
    }
    void PageBarChanged() override { events.push_back("bar"); }

    // The reports among the events, in order.
    [[nodiscard]] std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const std::string& e : events) {
            if (e.rfind("reported", 0) == 0) reports.push_back(e);
        }
        return reports;
    }

    std::vector<std::string> events;
};

// A small 24-bit BMP of the given size, so that thumbnails can be built from picture files.
inline std::vector<uint8_t> SmallBmp(int width, int height) {
    const int stride = (width * 3 + 3) / 4 * 4;
    const int pixels = stride * height;
    std::vector<uint8_t> bytes;
    const auto le = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
    };
    bytes.push_back('B');
    bytes.push_back('M');
    le(uint32_t(54 + pixels), 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(uint32_t(width), 4);
    le(uint32_t(height), 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(uint32_t(pixels), 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    for (int i = 0; i < pixels; ++i) bytes.push_back(uint8_t(i * 7));
    return bytes;
}

class PagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work.path().string() + "/";
        ASSERT_EQ(base.Create(folder + CPictureBase::kFileName), 1);
        std::filesystem::create_directories(folder + "P");
        settings.picturesPerPage = 10;
    }

    // Starts again with an empty database.
    void Restart() { ASSERT_EQ(base.Create(folder + CPictureBase::kFileName), 1); }

    // A picture of the task; the saved name is "P\<id>.bmp" and, with a file, a small picture
    // is written there. Returns the picture id.
    int32_t Add(int32_t taskId = 1, int32_t width = 0, const std::string& name = "",
                const std::string& notes = "", bool withFile = false) {
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = taskId;
        record.width = width;
        const std::string saved = "P\\" + std::to_string(base.pictureCount + 1) + ".bmp";
        SetText(record.savedName, saved);
        SetText(record.fileName, name.empty() ? saved.substr(2) : name);
        SetText(record.notes, notes);
        const auto row = base.AddPicture(record, nullptr);
        EXPECT_TRUE(row);
        if (withFile) WriteBytes(FileOf(saved), SmallBmp(40, 30));
        return row ? row->pictureId : 0;
    }
    void AddMany(int count, int32_t taskId = 1, bool withFiles = false) {
        for (int i = 0; i < count; ++i) Add(taskId, 0, "", "", withFiles);
    }

    [[nodiscard]] std::string FileOf(const std::string& savedName) const {
        return (std::filesystem::path(folder) / RecordPathToFs(savedName)).string();
    }
    [[nodiscard]] std::string FileOfId(int32_t id) const {
        return FileOf("P\\" + std::to_string(id) + ".bmp");
    }

    CPicturePager& Open(PagerKind kind = PagerKind::Pictures) {
        pager = std::make_unique<CPicturePager>(base, kind, settings, seen);
        pager->Reset(folder);
        seen.events.clear();
        return *pager;
    }

    // The search view over every picture of the database (as a search for everything finds).
    CPicturePager& OpenSearch() {
        base.searchResults.Assign(base.rows.AllRows());
        return Open(PagerKind::Search);
    }

    [[nodiscard]] std::vector<int32_t> PageIds() const {
        std::vector<int32_t> ids;
        for (const PageItem& item : pager->items()) ids.push_back(item.row.pictureId);
        return ids;
    }
    [[nodiscard]] int32_t SelectedId() const {
        const int index = pager->selectedIndex();
        return index < 0 ? -1 : pager->items()[index].row.pictureId;
    }
    [[nodiscard]] static std::vector<int32_t> Range(int32_t first, int32_t last) {
        std::vector<int32_t> ids;
        for (int32_t id = first; id <= last; ++id) ids.push_back(id);
        return ids;
    }

    TempDir work;
    std::string folder;
    CPictureBase base;
    AppSettings settings;
    CRecordingObserver seen;
    std::unique_ptr<CPicturePager> pager;
};

}  // namespace snap::test
