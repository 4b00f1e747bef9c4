#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snap {

// The line of the download monitor that shows what one worker's transfer is doing: a text
// and a percentage. Called on the worker's thread, also from inside libcurl callbacks, so an
// implementation stores the values (or posts them) and returns at once; it never waits for the
// user-interface thread.
class ProgressRow {
public:
    virtual ~ProgressRow() = default;
    // position is the percentage to show, or nothing to keep the one shown.
    virtual void ShowProgress(std::string_view text, std::optional<int> position) = 0;
};

// The kinds of progress report a transfer makes.
enum ProgressKind : int {
    kProgressConnect = 1,
    kProgressStartDownload = 5,
    kProgressResumeDownload = 6,
    kProgressDownloading = 7,
    kProgressWaiting = 8,
    kProgressAnalyseUrl = 9,
};

// The text of a report of the given kind about url ("Connect to http://...").
[[nodiscard]] std::string ProgressText(int kind, std::string_view url);

}  // namespace snap
