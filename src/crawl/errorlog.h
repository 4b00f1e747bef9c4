#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "records/linkitem.h"

namespace snap {

// "Project.log": the links a crawl finally failed to fetch, as comma-separated rows under the
// header "URL,Type,Time,Error,Level,Referrer". Every row starts with CR LF, so the file never
// ends with a line break; every field is quoted, and a quotation mark inside a value is
// doubled so that any CSV reader (and the report page) reads the value back whole.
// Thread-safe: every worker logs, logLock keeps rows whole.
class CErrorLog {
public:
    CErrorLog() = default;
    CErrorLog(const CErrorLog&) = delete;
    CErrorLog& operator=(const CErrorLog&) = delete;
    ~CErrorLog() { CloseLog(); }

    // The log's name in the project folder.
    static constexpr const char* kFileName = "Project.log";

    // Creates the file afresh with its header. 1, or 0 when it cannot be created.
    [[nodiscard]] int OpenLog(const std::string& path);
    // Writes one row for a failed link; 1 when a row was written, 0 for the redirects 301 to
    // 303 (never logged) or when no log is open.
    int LogError(const LinkItem& link, int outcomeCode);
    void CloseLog();

    std::mutex logLock;

private:
    FILE* logFile_ = nullptr;
};

}  // namespace snap
