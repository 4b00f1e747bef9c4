/*
 * Writes the crawl's failure log as comma-separated text. OpenLog creates the file afresh and
 * writes the header, LogError appends one quoted row per failed link, and CloseLog closes the
 * file. All three take logLock, so rows written by several workers never interleave, and rows are
 * written only while a file is open.
 */
#include "crawl/errorlog.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "common/fileio.h"
#include "common/timetext.h"
#include "crawl/extensionclass.h"
#include "net/outcometext.h"
#include "net/siteaccount.h"

namespace snap {
namespace {

// Written without a line break: each row brings its own leading CR LF.
constexpr char kHeader[] = "URL,Type,Time,Error,Level,Referrer";

// A value between quotation marks, its own quotation marks doubled.
void AppendQuoted(std::string& row, std::string_view value) {
    row += '"';
    for (const char c : value) {
        // Doubling keeps the value whole: a"b is written as "a""b".
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

std::string TypeOf(std::string_view url) {
    std::string extension = AddressExtension(url);
    // Drops the dot and upper-cases the rest, so ".jpg" gives JPG; an address without extension
    // gives an empty type.
    if (!extension.empty()) extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

}  // namespace

int CErrorLog::OpenLog(const std::string& path) {
    std::lock_guard lock(logLock);
    if (logFile_) std::fclose(logFile_);
    // Made afresh: a link planted under the log's name is replaced, never written through.
    logFile_ = CreateFreshStream(path, 0644);
    if (!logFile_) return 0;
    std::fputs(kHeader, logFile_);
    std::fflush(logFile_);
    return 1;
}

int CErrorLog::LogError(const LinkItem& link, int outcomeCode) {
    // Redirects are dropped before taking the lock.
    if (outcomeCode >= 301 && outcomeCode <= 303) return 0;
    std::lock_guard lock(logLock);
    if (!logFile_) return 0;
    std::string row = "\r\n";
    // The address is logged without its account.
    AppendQuoted(row, WithoutAccount(link.url));
    row += ',';
    AppendQuoted(row, TypeOf(link.url));
    row += ',';
    AppendQuoted(row, LocalTimeText(std::time(nullptr)));
    row += ',';
    AppendQuoted(row, OutcomeText(outcomeCode));
    row += ',';
    AppendQuoted(row, std::to_string(link.level));
    row += ',';
    AppendQuoted(row, WithoutAccount(link.referrer));
    // A failing write is not reported: the row is simply missing.
    std::fwrite(row.data(), 1, row.size(), logFile_);
    std::fflush(logFile_);
    return 1;
}

void CErrorLog::CloseLog() {
    std::lock_guard lock(logLock);
    if (logFile_) std::fclose(logFile_);
    logFile_ = nullptr;
}

}  // namespace snap
