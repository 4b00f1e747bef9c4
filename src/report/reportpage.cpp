/*
 * Builds the project's HTML report page and writes it into the project folder. WriteReportPage
 * reads the error log and summarizes the project, then passes both to BuildReportPage and writes
 * the result over any earlier file. The page is the fixed texts below, appended in order, with the
 * log rows embedded as a script array and the project name, task count and creation time filled
 * in. HtmlText and ScriptString pass raw bytes through DisplayText and then escape every code
 * point outside printable ASCII, so both produce ASCII text.
 */
#include "report/reportpage.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <span>

#include "common/displaytext.h"
#include "common/fileio.h"
#include "net/siteaccount.h"

namespace snap {
// The fixed texts of the report page, in the order they are written. The page is a
// single-byte text; these pieces are ASCII.
namespace {

constexpr const char* kPageStart = "<HTML>\r\n<HEAD><TITLE>Snapgarner Report</TITLE>\r\n";
constexpr const char* kStyle =
    "<STYLE TYPE=\"text/css\"> \n<!-- \n\t.heading{ font-family:Arial; font-size:16pt; "
    "font-weight:bold; }\n\tTD.clsSummary { vertical-align:top; background-color:#FFFFFF; "
    "padding:1px; font-size:8pt; font-family:Arial; }\n\tTH { text-align:left; "
    "vertical-align:center; background-color:#ccffff; padding:2px; font-size:8pt; "
    "font-family:Arial; cursor:hand; BORDER-BOTTOM: #264E75 solid 1px; BORDER-LEFT: #71C2FF solid "
    "1px; BORDER-RIGHT: #264E75 solid 1px; BORDER-TOP: #71C2FF solid 1px; COLOR: #ff; "
    "TEXT-DECORATION: none; }\n\tTD { vertical-align:top; background-color:#EEE; padding:4px; "
    "font-size:8pt; font-family:Arial; }\n\tBODY { font-size:8pt; font-family:Arial; "
    "}\n\tA.title:link { COLOR: #000000; TEXT-DECORATION: none }\n\tA.title:visited { COLOR: "
    "#000000; TEXT-DECORATION: none }\n\tA.title:active { COLOR: #000000; TEXT-DECORATION: none "
    "}\n\tA.title:hover { BACKGROUND: #3366cc; COLOR: white; }\n--> \n</STYLE>";
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kSortScript =
    "<script language=\"Javascript\" id=code>\n function doSort(col) {\n  if (taskitems.SortColumn "
    "== col){\n    taskitems.SortAscending = (! taskitems.SortAscending);\n  }\n  else{\n    "
    "taskitems.SortAscending = true;\n    taskitems.SortColumn = col;\n  }\n  taskitems.Reset();\n "
    "}\n</script>\n\n<script FOR=taskitems EVENT=ondatasetchanged>\n  nItems = "
    "taskitems.recordset.recordCount;\n  document.body.all('numofitems').innerText = "
    "taskitems.recordset.recordCount;\n</script>";
constexpr const char* kHeadEnd = "\r\n</HEAD>\r\n";
constexpr const char* kBodyStart = "<BODY TOPMARGIN=10 BGCOLOR=\"#ffffff\" VLINK=\"#808080\">\r\n";
constexpr const char* kHeadingStart = "<table>\r\n<tr>\r\n<td><div class=heading>Project Report:";
constexpr const char* kHeadingEnd = "</div>\r\n";
constexpr const char* kSummaryStart = "<table cellspacing=\"1\" cellpadding=\"0\">\r\n";
// These formats are filled with snprintf into a 128-byte buffer; a longer result would be cut.
constexpr const char* kTasksRow = "<tr><td>Tasks: </td><td>%d</td></tr>\r\n";
constexpr const char* kCreateRow = "<tr><td>Create: </td><td>%s</td></tr>\r\n";
constexpr const char* kSummaryEnd = "</table>\r\n</td>\r\n</tr>\r\n</table>\r\n";
constexpr const char* kPagingBar =
    "<hr noshade color=#3366cc><br>\n&nbsp;\n<button id=cmdprevouspage "
    "onclick=\"tbltaskitems.firstPage()\" title=\"First Page\" type=button>|&lt;</button>\n<button "
    "id=cmdprevouspage onclick=\"tbltaskitems.previousPage()\" title=\"Previous Page\" "
    "type=button>&lt;</button>\n<button id=cmdnextpage onclick=\"tbltaskitems.nextPage()\" "
    "title=\"Next Page\" type=button>&gt;</button>\n<button id=cmdnextpage "
    "onclick=\"tbltaskitems.lastPage()\" title=\"Last Page\" type=button>&gt;|</button>\n";
constexpr const char* kDataSourceStart =
    "<OBJECT id=taskitems classid=clsid:333C7BC4-460F-11D0-BC04-0080C7055A83>\n\t<PARAM "
    "NAME=\"DataURL\" VALUE=\"Project.log\">\n\t<PARAM NAME=\"UseHeader\" VALUE=\"True\">\n";
constexpr const char* kDataSourceEnd =
    "<PARAM NAME=\"TextQualifier\" VALUE=\"&quot;\">\n\t</OBJECT>\n\n<script "
    "language=\"javascript\">\n  sShow = '';\n  taskitems.object.filter = sShow;\n  "
    "taskitems.reset();\n</script>";
constexpr const char* kErrorTable =
    "<TABLE width=\"533\" datapagesize=\"25\" id=tbltaskitems datasrc=\"#taskitems\">\n  <THEAD>\n "
    "   <TR> \n      <TH width=\"104\" height=\"22\" valign=\"top\" "
    "onclick=\"doSort('URL')\"><SPAN class=\"up\">URL</SPAN></TH>\n      <TH width=\"25\" "
    "valign=\"top\" onclick=\"doSort('Type')\">Type</TH>\n      <TH width=\"86\" vAlign=\"top\" "
    "onclick=\"doSort('Time')\">Time</TH>\n      <TH width=\"100\" valign=\"top\" "
    "onclick=\"doSort('Error')\">Error</TH>\n      <TH width=\"33\" valign=\"top\" "
    "onclick=\"doSort('Level')\">Level</TH>\n      <TH width=\"125\" valign=\"top\" "
    "onclick=\"doSort('Referrer')\" align=left>Referrer</TH>\n    </TR>\n  </THEAD>\n  <TBODY>\n   "
    " <TR> \n\t<TD><a datafld=\"URL\" target=\"_blank\"><DIV "
    "datafld=\"URL\"></a></DIV></TD>\n\t<TD nowrap><DIV datafld=\"Type\"></DIV></TD>\n      <TD "
    "nowrap><DIV datafld=\"Time\"></DIV></TD>\n      <TD><DIV datafld=\"Error\" "
    "bgcolor=\"336699\"></DIV></TD>\n      <TD><DIV datafld=\"Level\"></DIV></TD>\n      <TD><a "
    "datafld=\"Referrer\" target=\"_blank\"><DIV datafld=\"Referrer\"></a></DIV></TD>\n    </TR>\n "
    " </TBODY>\n</TABLE>";
constexpr const char* kBodyEnd = "</BODY>\r\n";
constexpr const char* kPageEnd = "</HTML>\r\n";

}  // namespace

namespace {

// The code points of valid UTF-8 text (DisplayText's output), one at a time.
template <typename Visit>
void ForEachCodePoint(const std::string& utf8, Visit visit) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, otherwise four.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For example, "é" is C3 A9, and (0x03<<6)|0x29 gives 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // The inner loop stops at the end of the text, so a cut-short sequence yields a partial
        // code point, after which i passes the size and the outer loop ends.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        visit(code);
        i += length;
    }
}

void AppendUnicodeEscape(std::string& out, uint32_t unit) {
    char text[16];
    // Prints four uppercase hex digits of the low 16 bits only, so a code point above 0xFFFF must
    // be split into two units before it gets here.
    std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(unit & 0xFFFF));
    out += text;
}

std::string PageTime(int32_t created) {
    // The value is read as seconds since the epoch; if local conversion fails, the text stays
    // empty.
    const std::time_t when = created;
    std::tm local{};
    char text[32] = "";
    if (::localtime_r(&when, &local)) {
        // The time fields are separated by dashes, not colons.
        std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    }
    return text;
}

// The log rows as a script array of six-string arrays, one row a line.
std::string RowsData(const std::vector<ErrorLogRow>& rows) {
    std::string data = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const ErrorLogRow& r = rows[i];
        // Every row but the first starts with a comma, and each row sits on its own line. Two rows
        // give "[\n[...],\n[...]]", and no rows give "[]".
        data += i == 0 ? "\n[" : ",\n[";
        // A log written by an older build may hold an account in its addresses.
        const std::string url = WithoutAccount(r.url);
        const std::string referrer = WithoutAccount(r.referrer);
        // The columns go in the order URL, Type, Time, Error, Level, Referrer, the table's data
        // fields. Comparing addresses puts a comma before every value but the first.
        for (const std::string* value : {&url, &r.type, &r.time, &r.error, &r.level, &referrer}) {
            if (value != &url) data += ',';
            data += ScriptString(*value);
        }
        data += ']';
    }
    data += "]";
    return data;
}

}  // namespace

std::string HtmlText(std::string_view bytes) {
    std::string out;
    // Each code point is written either as itself or as an entity.
    ForEachCodePoint(DisplayText(bytes), [&out](uint32_t code) {
        switch (code) {
            case '&':
                out += "&amp;";
                return;
            case '<':
                out += "&lt;";
                return;
            case '>':
                out += "&gt;";
                return;
            case '"':
                out += "&quot;";
                return;
            case '\'':
                // Both kinds of quote are escaped, so the output can sit inside an attribute value
                // quoted either way.
                out += "&#39;";
                return;
            default:
                break;
        }
        if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else {
            // Any code point outside printable ASCII becomes a decimal reference: "é" (0xE9)
            // becomes "&#233;", and a tab becomes "&#9;".
            out += "&#" + std::to_string(code) + ";";
        }
    });
    return out;
}

std::string ScriptString(std::string_view bytes) {
    std::string out = "\"";
    ForEachCodePoint(DisplayText(bytes), [&out](uint32_t code) {
        // Besides quotes and backslash, "<", ">" and "&" are escaped too, so the string never
        // contains "</script>" or any markup character.
        const bool plain = code >= 0x20 && code < 0x7F && code != '<' && code != '>' &&
                           code != '&' && code != '\'' && code != '"' && code != '\\';
        if (plain) {
            out += static_cast<char>(code);
        } else if (code < 0x10000) {
            AppendUnicodeEscape(out, code);
        } else {  // a surrogate pair
            code -= 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (code >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (code & 0x3FF));
        }
    });
    return out + "\"";
}

std::string BuildReportPage(const ProjectSummary& summary, const std::vector<ErrorLogRow>& rows) {
    std::string page;
    page += kPageStart;
    page += kStyle;
    page += kLineEnd;
    page += kSortScript;
    // The rows and the script that shows them, before anything of the page uses them.
    page += "\r\n<script type=\"text/javascript\">\nvar snapLogRows = ";
    page += RowsData(rows);
    page += ";\n";
    page += ErrorTableScript();
    page += "</script>";
    page += kHeadEnd;
    page += kBodyStart;
    page += kHeadingStart;
    // Only the name needs escaping: PageTime's output is digits, dashes and a space, and the task
    // count is a number.
    page += HtmlText(summary.name);
    page += kHeadingEnd;
    page += kSummaryStart;
    char line[128];
    // taskCount is cast to int to match %d.
    std::snprintf(line, sizeof line, kTasksRow, static_cast<int>(summary.taskCount));
    page += line;
    std::snprintf(line, sizeof line, kCreateRow, PageTime(summary.created).c_str());
    page += line;
    page += kSummaryEnd;
    page += kPagingBar;
    // Nine non-breaking spaces, a plain space and 24 more come before the error count. The
    // numofitems span is filled in by the ondatasetchanged script in kSortScript.
    for (int i = 0; i < 9; ++i) page += "&nbsp;";
    page += ' ';
    for (int i = 0; i < 24; ++i) page += "&nbsp;";
    page += "\nTotal number of errors: <span id=numofitems></span>";
    page += kLineEnd;
    page += kDataSourceStart;
    // Eight spaces of indentation sit between the data source's opening and closing parameters.
    page += "        ";
    page += kDataSourceEnd;
    page += kLineEnd;
    page += kErrorTable;
    page += kLineEnd;
    page += kBodyEnd;
    page += kPageEnd;
    return page;
}

std::optional<std::string> WriteReportPage(const CProjectFile& project) {
    const std::string folder = project.folder();
    // A project without a folder gets no report, and nothing is written.
    if (folder.empty()) return std::nullopt;
    // The log is read up to kMaxErrorLogBytes. When no rows come back, the page is still built,
    // with an empty table.
    const auto rows = ReadErrorLog(folder + CErrorLog::kFileName, kMaxErrorLogBytes);
    const std::string page =
        BuildReportPage(SummarizeProject(project), rows ? *rows : std::vector<ErrorLogRow>{});
    const std::string path = folder + kReportFileName;
    const auto* bytes = reinterpret_cast<const uint8_t*>(page.data());
    // The written path is returned only when the write succeeds.
    if (!WriteFileReplacing(path, std::span(bytes, page.size()))) return std::nullopt;
    return path;
}

}  // namespace snap
