/*
 * CArgs takes words out of its list as a command asks for them. Option and Flag each remove every
 * match that comes before a "--", and Number builds on Option and ParseNumber. A command must
 * therefore ask for all its options and flags before Positionals. Positionals then rejects any
 * dash word still left and counts the rest.
 */
#include "cli/args.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace snap::cli {

std::string CArgs::Shift(const std::string& what) {
    // The rfind(…, 0) tests for a "--" prefix, so a following option, or "--" itself, counts as
    // missing. A single-dash word such as "-5" is accepted.
    if (words_.empty() || words_[0].rfind("--", 0) == 0) throw UsageError("missing " + what);
    std::string first = words_[0];
    words_.erase(words_.begin());
    return first;
}

std::optional<std::string> CArgs::Option(const std::string& name) {
    std::optional<std::string> value;
    // Every occurrence before "--" is removed, and a repeated option keeps the last value. For
    // example, "--n 1 --n 2" gives "2".
    for (size_t i = 0; i < words_.size();) {
        if (words_[i] == "--") break;
        if (words_[i] == name) {
            // A "--name" given as the last word has no value, so it throws rather than reading
            // past the end.
            if (i + 1 >= words_.size()) throw UsageError(name + " needs a value");
            value = words_[i + 1];
            words_.erase(words_.begin() + static_cast<long>(i),
                         words_.begin() + static_cast<long>(i) + 2);
        } else if (words_[i].rfind(name + "=", 0) == 0) {
            value = words_[i].substr(name.size() + 1);
            words_.erase(words_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return value;
}

bool CArgs::Flag(const std::string& name) {
    bool found = false;
    for (size_t i = 0; i < words_.size();) {
        if (words_[i] == "--") break;
        if (words_[i] == name) {
            found = true;
            words_.erase(words_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return found;
}

std::optional<long long> CArgs::Number(const std::string& name, long long min, long long max) {
    const auto text = Option(name);
    if (!text) return std::nullopt;
    return ParseNumber(*text, min, max, name);
}

std::vector<std::string> CArgs::Positionals(size_t min, size_t max) {
    std::vector<std::string> rest;
    bool literal = false;
    for (const std::string& word : words_) {
        if (!literal && word == "--") {
            literal = true;
        } else if (!literal && word.size() > 1 && word[0] == '-' &&
                   !std::isdigit(static_cast<unsigned char>(word[1]))) {
            throw UsageError("unknown option " + word);
        } else {
            rest.push_back(word);
        }
    }
    if (rest.size() < min) throw UsageError("missing arguments");
    if (rest.size() > max) throw UsageError("too many arguments");
    return rest;
}

long long ParseNumber(const std::string& text, long long min, long long max,
                      const std::string& what) {
    // strtoll sets errno only on error, so it is cleared first for the ERANGE test to mean this
    // call.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Trailing text ("12abc") leaves end short of the terminator. An overflow sets ERANGE. Both
    // are rejected along with values outside the range.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < min || value > max) {
        throw UsageError(what + " must be a number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    }
    return value;
}

}  // namespace snap::cli
