/*
 * Builds the report's project summary by counting task records and live picture rows, and formats
 * the creation time and total size for display.
 */
#include "report/projectsummary.h"

#include <cstdio>

#include "common/fixedtext.h"
#include "common/timetext.h"

namespace snap {

ProjectSummary SummarizeProject(const CProjectFile& project) {
    ProjectSummary summary;
    for (const TaskRecord& task : project.records()) {
        // Records with id 0 never add to taskCount; only the first such record with a non-empty
        // name sets the caption.
        if (task.id == 0) {
            if (summary.name.empty()) summary.name = std::string(GetText(task.name));
        } else {
            ++summary.taskCount;
        }
    }
    summary.created = project.created;
    (void)project.pictures.VisitRows([&summary](const PictureRecord& row) {
        // Deleted rows count toward neither the number nor the bytes.
        if (row.state == kPictureDeleted) return;
        ++summary.pictureCount;
        summary.totalBytes += static_cast<double>(row.size);
    });
    return summary;
}

std::string SummaryCreatedText(int32_t created) {
    if (created <= 0) return {};
    return LocalTimeText(created);
}

std::string SummarySizeText(double totalBytes) {
    char text[64];
    // Divides by 1048576 (2^20): 3145728 bytes show as "3.00 MB".
    std::snprintf(text, sizeof text, "%.2lf MB", totalBytes / 1048576.0);
    return text;
}

}  // namespace snap
