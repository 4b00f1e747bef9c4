#pragma once

#include <cstdint>
#include <string>

#include "store/projectfile.h"

namespace snap {

// The summary the report shows of an open project.
struct ProjectSummary {
    std::string name;          // the root task's name: the project's caption
    int32_t created = 0;       // the project's creation time
    int32_t taskCount = 0;     // tasks, the root record not counted
    int64_t pictureCount = 0;  // pictures not deleted
    double totalBytes = 0;     // their sizes, summed in floating point
};

// Counts the project's tasks and its non-deleted pictures and their sizes.
[[nodiscard]] ProjectSummary SummarizeProject(const CProjectFile& project);

// The creation time as the report form shows it, "%Y-%m-%d %H:%M" in local time; empty when
// the time is 0 or negative.
[[nodiscard]] std::string SummaryCreatedText(int32_t created);
// The total size in megabytes, "%.2lf MB".
[[nodiscard]] std::string SummarySizeText(double totalBytes);

}  // namespace snap
