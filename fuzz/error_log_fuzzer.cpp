// The error log as the report reads it, and the report page built from its rows: the page must
// stay pure ASCII and hold no "<" inside the rows' data, whatever the log holds.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "crawl/errorlogrows.h"
#include "report/reportpage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto rows = snap::ParseErrorLog(std::span(reinterpret_cast<const char*>(data), size));
    snap::ProjectSummary summary;
    summary.name = std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    const std::string page = snap::BuildReportPage(summary, rows);
    for (const unsigned char c : page) {
        if (c >= 0x80) std::abort();
    }
    for (const snap::ErrorLogRow& row : rows) {
        for (const std::string* value : {&row.url, &row.referrer, &row.error}) {
            if (snap::ScriptString(*value).find_first_of("<>&") != std::string::npos) std::abort();
        }
    }
    return 0;
}
