/*
 * Rewrites collected script text one statement at a time. SplitStatement cuts the text into
 * statements, and RewriteScript drops each statement that holds any kDropped word anywhere,
 * ignoring case. For the rest it asks FindCallArgument for a navigation target, keyword by keyword
 * in kNavigations order. A statement with a target becomes a document.writeln of an anchor whose
 * href is that expression; any other statement is copied with CR LF after it. SplitStatement and
 * FindCallArgument both edit the text they scan, so the output holds the edited statements.
 */
#include "analysis/scriptrewriter.h"

#include "common/asciitext.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace snap {
namespace {

constexpr size_t kMaxScript = 262143;

// Matched as plain substrings of the lowered statement: a variable named "prompted" or a call
// "alertbox()" drops the whole statement too.
constexpr std::array<std::string_view, 20> kDropped = {
    "alert",          "confirm",      "prompt", "msgbox",     "inputbox",  "filesystemobject",
    ".reload",        ".refresh",     ".print", ".setactive", ".move",     ".resize",
    ".blur",          "createobject", ".focus", "external.",  ".behavior", "sethomepage",
    ".captureevents", "close(",
};

// Tried in this order, and the first keyword that yields a nonempty argument wins.
constexpr std::array<std::string_view, 7> kNavigations = {
    "open", "href", "location", "navigate2", "navigate", "showmodaldialog", "showmodelessdialog",
};

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The position of the parenthesis closing the one at open, or npos.
size_t MatchingParenthesis(const std::string& text, size_t open, size_t end) {
    // Quotes are not tracked: every '(' and ')' from open up to end counts toward the depth.
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string::npos;
}

// The end of the line at i, its line break (CR, LF or CR LF) included.
size_t LineEnd(const std::string& text, size_t i) {
    while (i < text.size() && !IsLineBreak(text[i])) ++i;
    // A CR LF pair counts as one break; a lone CR or a lone LF also ends the line.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    return i;
}

}  // namespace

std::string SplitStatement(std::string& text, size_t& pos) {
    const size_t end = text.size();
    // Leading blanks and line breaks are skipped. When they run to the end, the loop below does
    // not run and the result is empty.
    while (pos < end &&
           (text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == ' '))
        ++pos;
    const size_t start = pos;
    size_t i = pos;
    // Ends the statement before `last`, moving on to `next`.
    const auto statement = [&](size_t last, size_t next) {
        pos = next;
        return text.substr(start, last - start);
    };
    const auto unfinished = [&] {
        pos = end;
        return std::string();
    };
    while (i < end) {
        const char c = text[i];
        const char next = i + 1 < end ? text[i + 1] : '\0';
        // A line break ends the statement and stays out of it. A ';', ':', '{' or '}' ends it and
        // stays in it, so "a=1;b=2" yields "a=1;" and then "b=2".
        if (IsLineBreak(c)) return statement(i, i + 1);
        if (c == ';' || c == ':' || c == '{' || c == '}') return statement(i + 1, i + 1);
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            // Scans to the closing quote on the same line. A backslash escapes only a double
            // quote; inside single quotes it escapes nothing. A line break met first ends the
            // statement, with the break included.
            while (j < end && !IsLineBreak(text[j]) &&
                   !(text[j] == c && (c == '\'' || text[j - 1] != '\\')))
                ++j;
            if (j >= end) return unfinished();
            if (IsLineBreak(text[j])) return statement(j + 1, j + 1);
            i = j + 1;
        } else if (c == '(') {
            const size_t close = MatchingParenthesis(text, i, end);
            if (close == std::string::npos) return unfinished();
            // The line breaks between the parentheses become spaces in text itself, so a call
            // spread over several lines stays one statement, and the joined form is what gets
            // emitted.
            std::replace_if(text.begin() + static_cast<long>(i),
                            text.begin() + static_cast<long>(close), IsLineBreak, ' ');
            i = close + 1;
        } else if (c == '/' && next == '/') {
            // The comment and the line breaks after it stay in the statement, which goes on into
            // the next line. A comment that runs to the end of the text makes the rest unfinished.
            i += 2;
            while (i < end && !IsLineBreak(text[i])) ++i;
            while (i < end && IsLineBreak(text[i])) ++i;
            if (i >= end) return unfinished();
        } else if (c == '/' && next == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string::npos) return unfinished();
            i = close + 2;
        } else if (c == '<' && next == '!') {
            // "<!" ends the statement at the end of its line, with the line break included.
            const size_t last = LineEnd(text, i);
            return statement(last, last);
        } else if (c == '?') {
            // Jumps to the next ':' so that a conditional expression's colon does not end the
            // statement; with no ':' after it, the rest of the text is unfinished.
            const size_t colon = text.find(':', i + 1);
            if (colon == std::string::npos) return unfinished();
            i = colon + 1;
        } else if (c == '_' && (next == '\t' || next == '\n' || next == '\r' || next == ' ')) {
            // Any '_' followed by a blank or a break becomes a space, and so do the blanks and
            // breaks after it: "a _\r\nb" stays one statement, "a" followed by four spaces and
            // "b".
            text[i++] = ' ';
            while (i < end && (text[i] == '\t' || text[i] == ' ' || IsLineBreak(text[i]))) {
                if (IsLineBreak(text[i])) text[i] = ' ';
                ++i;
            }
        } else {
            ++i;
        }
    }
    return statement(end, end);
}

std::string FindCallArgument(std::string& statement, std::string_view keyword) {
    std::string copy = statement;
    while (!copy.empty() && std::isspace(static_cast<unsigned char>(copy.back()))) copy.pop_back();
    copy = AsciiLower(copy);
    const size_t length = copy.size();

    size_t match = copy.find(keyword);
    // A match counts when a blank, '=', '.' or '(' comes before it and a blank, '(' or '=' comes
    // after it: "window.open(u)" matches, "reopen(u)" does not. A match at position 0 is taken
    // without these checks, and a match that ends the text gives empty at once.
    while (match != std::string::npos && match != 0) {
        const size_t after = match + keyword.size();
        if (after >= length) return {};
        const char before = copy[match - 1];
        const char following = copy[after];
        const bool startsWord =
            before == ' ' || before == '\t' || before == '=' || before == '.' || before == '(';
        const bool endsWord =
            following == ' ' || following == '\t' || following == '(' || following == '=';
        if (startsWord && endsWord) break;
        match = copy.find(keyword, match + 1);
    }
    if (match == std::string::npos || match + keyword.size() >= length) return {};
    const auto before = std::string_view(copy).substr(0, match);
    if (std::count(before.begin(), before.end(), '"') % 2 ||
        std::count(before.begin(), before.end(), '\'') % 2) {
        return {};  // the keyword is inside a string
    }

    size_t i = match + keyword.size();
    while (i < length && copy[i] == ' ') ++i;
    bool bracketed = false;
    // A '(' or '=' after the keyword makes the argument bracketed. For "location.href = u;" with
    // keyword "href", the argument starts after '=' and ends at ';', which gives " u".
    if (i < length && (copy[i] == '(' || copy[i] == '=')) {
        bracketed = true;
        ++i;
    }
    const size_t start = i;
    const auto argument = [&](size_t end) {
        return end > start ? statement.substr(start, end - start) : std::string();
    };
    while (i < length) {
        const char c = copy[i];
        if (c == ',') return argument(i);
        if (!bracketed && (IsLineBreak(c) || c == ';')) return argument(i);
        // In a bracketed argument a line break cuts the argument back to the last ')' before the
        // break; with no such ')' after start, the result is empty.
        if (bracketed && IsLineBreak(c)) {
            const size_t back = i > start ? copy.rfind(')', i - 1) : std::string::npos;
            return back == std::string::npos || back < start ? std::string() : argument(back);
        }
        if (bracketed && (c == ';' || c == ')')) return argument(i);
        // A nested call is skipped as a whole, so commas and ')' inside it do not end the
        // argument.
        if (c == '(') {
            const size_t close = MatchingParenthesis(copy, i, length);
            if (close == std::string::npos) return {};
            i = close + 1;
        } else if (c == '"') {
            const size_t close = copy.find('"', i + 1);
            if (close == std::string::npos || close >= length) return {};
            statement[i] = copy[i] = '\'';
            statement[close] = copy[close] = '\'';
            i = close + 1;
        } else if (c == '\'') {
            const size_t close = copy.find('\'', i + 1);
            if (close == std::string::npos || close >= length) return {};
            i = close + 1;
        } else {
            ++i;
        }
    }
    // Running off the end without a terminator gives empty, so "location.href=u" with no ';' after
    // it yields no target.
    return {};
}

std::string RewriteScript(std::string_view script) {
    // Text past kMaxScript bytes is cut off before splitting, perhaps in the middle of a
    // statement.
    std::string text(script.substr(0, kMaxScript));
    std::string result;
    size_t pos = 0;
    while (pos < text.size()) {
        // For unfinished text SplitStatement returns empty and moves pos to the end; that empty
        // statement is still emitted as a bare CR LF.
        std::string statement = SplitStatement(text, pos);
        const std::string lowered = AsciiLower(statement);
        if (std::any_of(kDropped.begin(), kDropped.end(), [&](std::string_view word) {
                return lowered.find(word) != std::string::npos;
            })) {
            continue;
        }
        std::string target;
        for (const std::string_view keyword : kNavigations) {
            target = FindCallArgument(statement, keyword);
            if (!target.empty()) break;
        }
        if (target.empty()) {
            result += statement + "\r\n";
        } else {
            // The target is joined to the markup as an expression, so "window.open('a.htm')"
            // writes <a href=a.htm></a> when it runs.
            result += "document.writeln(\"<a href=\"+" + target + "+\"></a>\")\r\n";
        }
    }
    return result;
}

}  // namespace snap
