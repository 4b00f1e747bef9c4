#include "report/projectsummary.h"

#include <cstdio>
#include <ctime>

#include "common/fixedtext.h"

namespace snap {

ProjectSummary SummarizeProject(const CProjectFile& project) {
    ProjectSummary summary;
    for (const TaskRecord& task : project.records()) {
        if (task.id == 0) {
            if (summary.name.empty()) summary.name = std::string(GetText(task.name));
        } else {
            ++summary.taskCount;
        }
    }
    summary.created = project.created;
    for (const PictureRecord& row : project.pictures.rows.AllRows()) {
        if (row.state == kPictureDeleted) continue;
        ++summary.pictureCount;
        summary.totalBytes += static_cast<double>(row.size);
    }
    return summary;
}

std::string SummaryCreatedText(int32_t created) {
    if (created <= 0) return {};
    const std::time_t when = created;
    std::tm local{};
    char text[32] = "";
    if (::localtime_r(&when, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string SummarySizeText(double totalBytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf MB", totalBytes / 1048576.0);
    return text;
}

}  // namespace snap
