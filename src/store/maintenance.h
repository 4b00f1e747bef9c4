#pragma once

#include <cstdint>
#include <string>

#include "common/rowprogress.h"
#include "store/picturebase.h"

namespace snap {

// The three commands that rewrite the picture and thumbnail databases of a project:
// each writes "SnapInfo.tmp" and "Thumbnail.tmp" beside the databases, one row at a time in
// the order of `rows`, and only when both are complete and on disk renames them over
// "SnapInfo.dat" and "Thumbnail.dat". A cancelled or failed run removes the temporary files
// and leaves the databases as they were; the database stays open and usable.
//
// After a run that returns kMaintenanceDone the database is closed (its rows emptied): the
// caller reopens the project so that every row and view reads the new files. The same holds
// for the rare failure after one file was already replaced (`reopen` says so).
//
// Threads: runs on the caller's thread; progress hooks are called there. The database's own
// locks are taken as its operations need them; no crawl may run meanwhile.
enum MaintenanceCode : int {
    kMaintenanceFailed = 0,
    kMaintenanceDone = 1,
    kMaintenanceCancelled = 2,
};

enum class MaintenanceKind {
    kRebuildThumbnails,
    kOptimizeThumbnails,
    kOptimizeProjectData,
};

struct MaintenanceResult {
    int code = kMaintenanceFailed;
    // Thumbnails rebuilt, thumbnails saved, or records saved (by kind).
    int64_t count = 0;
    // The database was closed because its files were replaced: reopen the project.
    bool reopen = false;
};

// Temporary and backup files of the runs, in the folder of "SnapInfo.dat".
inline constexpr const char* kPictureTempName = "SnapInfo.tmp";
inline constexpr const char* kThumbnailTempName = "Thumbnail.tmp";
inline constexpr const char* kPictureBackupName = "SnapInfo.bak";

// Makes every thumbnail anew from the picture files, fitted in boxWidth x boxHeight (the
// views' tile less 10 pixels each way). Deleted rows keep their records, without thumbnail.
[[nodiscard]] MaintenanceResult RebuildThumbnails(CPictureBase& base, CRowProgress& progress,
                                                  int boxWidth, int boxHeight);
// Copies only the thumbnails that non-deleted rows still use into a fresh thumbnail file.
[[nodiscard]] MaintenanceResult OptimizeThumbnails(CPictureBase& base, CRowProgress& progress);
// Also drops the deleted rows and deletes their picture files; the old picture database is
// kept as "SnapInfo.bak".
[[nodiscard]] MaintenanceResult OptimizeProjectData(CPictureBase& base, CRowProgress& progress);

// Runs the command of the kind (the box is used by kRebuildThumbnails only).
[[nodiscard]] MaintenanceResult RunMaintenance(MaintenanceKind kind, CPictureBase& base,
                                               CRowProgress& progress, int boxWidth, int boxHeight);

// "%ld Thumbnails rebuilded!", "%ld Thumbnails saved." or "%ld pictures and thumbnails saved."
[[nodiscard]] std::string MaintenanceSummary(MaintenanceKind kind, int64_t count);
// The message shown when a run fails.
[[nodiscard]] const char* MaintenanceFailureText(MaintenanceKind kind);

}  // namespace snap
