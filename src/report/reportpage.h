#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crawl/errorlog.h"
#include "crawl/errorlogrows.h"
#include "report/projectsummary.h"
#include "store/projectfile.h"

namespace snap {

inline constexpr const char* kReportFileName = "Report.htm";
// "Can't create report.htm": the page could not be written.
inline constexpr const char* kReportFailureText = "Can't create report.htm";
// Largest error log read into the page.
inline constexpr size_t kMaxErrorLogBytes = size_t{64} << 20;

// The report page "Report.htm": the project's summary and its crawl error log as a table of
// 25 rows a page, sorted by a click on a column heading (a second click reverses the order).
// The page keeps the fixed texts of earlier versions; since today's browsers have no tabular
// data control to read "Project.log" for it, the log rows travel inside the page as data, and
// a small script of the page fills, pages and sorts the table and shows the number of errors.
//
// Everything taken from the project or the log is text to the page: the project's name is
// escaped for HTML, the log's values are string data for the script, which puts them into the
// table as text and makes links only of http and https addresses. The page is pure ASCII;
// other characters are written as references and escapes.
[[nodiscard]] std::string BuildReportPage(const ProjectSummary& summary,
                                          const std::vector<ErrorLogRow>& rows);

// Writes "Report.htm" into the project folder with the rows of its "Project.log" (none when the
// log is missing or unreadable) and returns the page's path; nothing when the project has no
// folder or the page cannot be written.
[[nodiscard]] std::optional<std::string> WriteReportPage(const CProjectFile& project);

// The text as HTML character data: &, <, >, " and ' as references, and every character
// beyond ASCII (the bytes read as UTF-8, else Latin-1) as a numeric reference.
[[nodiscard]] std::string HtmlText(std::string_view bytes);
// The text as a quoted script string whose characters are all printable ASCII and none of
// < > & ' " \ (escaped as \uXXXX), so it cannot end the script element it stands in.
[[nodiscard]] std::string ScriptString(std::string_view bytes);

// The script of the page that pages and sorts the error table (defined in reportscript.cpp).
[[nodiscard]] const char* ErrorTableScript();

}  // namespace snap
