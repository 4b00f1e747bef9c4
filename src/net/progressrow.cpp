/*
 * Builds the status-line text for a progress kind by putting the URL after its label. The waiting
 * kind ignores the URL, and any kind not handled falls back to the general-process text.
 */
#include "net/progressrow.h"

namespace snap {

std::string ProgressText(int kind, std::string_view url) {
    const std::string u(url);
    switch (kind) {
        case kProgressConnect:
            return "Connect to " + u;
        case kProgressStartDownload:
            return "Start download <" + u + ">";
        case kProgressResumeDownload:
            return "Resume download <" + u + ">";
        case kProgressDownloading:
            return "Downloading <" + u + ">";
        case kProgressWaiting:
            return "Waiting...";
        case kProgressAnalyseUrl:
            return "Analyst URL: " + u;
        default:
            return "Genaral process";
    }
}

}  // namespace snap
