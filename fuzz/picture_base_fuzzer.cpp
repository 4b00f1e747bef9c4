// Feeds arbitrary bytes to the picture database reader, as a memory image and through a real
// file opened the way a project opens it, then pages and sorts the rows it read.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "common/fixedtext.h"
#include "store/picturebase.h"

namespace {

// tmpfs when there is one: the reader flushes what it rewrites, which is slow on a disk.
const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = std::filesystem::exists("/dev/shm") ? "/dev/shm/picturefuzz.XXXXXX"
                                                                  : "/tmp/picturefuzz.XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return folder;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void ExerciseList(snap::CPictureList& list, int key, bool ascending) {
    const std::vector<snap::PictureRecord> rows = list.AllRows();
    const int32_t task = rows.empty() ? 0 : rows[rows.size() / 2].taskId;
    const int32_t id = rows.empty() ? 1 : rows.back().pictureId;
    const int32_t total = list.CountForTask(task);
    Check(list.Sort(ascending, key) == total);
    Check(list.FetchPage(task, 3, 2) <= 3);
    for (const snap::PictureRecord& row : list.page()) Check(task == 0 || row.taskId == task);
    const int32_t page = list.PageOfPicture(task, 3, id);
    Check(page == -1 || page >= 1);
    (void)list.LastRowOfPage(task, 3, 1);
    (void)list.FindById(id);
    Check(list.CountForTask(0) >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    int32_t count = 0;
    if (snap::ReadPictureBaseHeader(bytes, count) == 0) {
        std::vector<snap::PictureRecord> rows;
        snap::AppendPictureRows(bytes.subspan(19), 19, rows);
        Check(rows.size() == (size - 19) / 436);
        for (const snap::PictureRecord& row : rows) {
            // A row written back and read again is the same row.
            const snap::PictureRecord again =
                snap::RowFromFileRecord(snap::FileRecordFromRow(row), row.filePos);
            Check(std::strcmp(again.notes, row.notes) == 0 &&
                  std::strcmp(again.fileName, row.fileName) == 0 &&
                  std::strcmp(again.savedName, row.savedName) == 0 && again.url == row.url &&
                  std::memcmp(again.nameKey, row.nameKey, 20) == 0);
        }
        snap::CPictureList list;
        list.Assign(std::move(rows));
        const int key = size > 7 ? 1 + data[size - 1] % 11 : 1;
        ExerciseList(list, key, size % 2 == 0);
    }

    const std::string path = Folder() + "/SnapInfo.dat";
    std::filesystem::remove(Folder() + "/Thumbnail.dat");
    if (!snap::WriteFileReplacing(path, bytes)) return 0;
    snap::CPictureBase base;
    if (base.Open(path)) {
        Check(base.rowsLoaded == static_cast<int32_t>(base.rows.size()));
        for (const snap::PictureRecord& row : base.rows.AllRows()) {
            Check(!row.nameKey[0] || base.HoldsPictureNamed(std::string_view(row.nameKey, 19)));
            (void)base.LoadThumbnail(row);
        }
    }
    return 0;
}
