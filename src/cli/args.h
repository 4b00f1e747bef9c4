#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace snap::cli {

// A wrong command line: the tool prints the message and the usage and exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command that could not be carried out: the tool prints the message and exits with 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The words after the verb. Commands take their options first ("--name VALUE" or
// "--name=VALUE", and flags), then the positional words; any option left over is an error.
class CArgs {
public:
    explicit CArgs(std::vector<std::string> words) : words_(std::move(words)) {}

    // The first word, when it is not an option (a verb's sub-verb).
    [[nodiscard]] std::string Shift(const std::string& what);
    [[nodiscard]] std::optional<std::string> Option(const std::string& name);
    [[nodiscard]] bool Flag(const std::string& name);
    // An option's value as a whole number within [min, max].
    [[nodiscard]] std::optional<long long> Number(const std::string& name, long long min,
                                                  long long max);
    // The remaining words, which must number between min and max.
    std::vector<std::string> Positionals(size_t min, size_t max);

private:
    std::vector<std::string> words_;
};

// Parses a whole decimal number within [min, max]; what names it is used in the message.
[[nodiscard]] long long ParseNumber(const std::string& text, long long min, long long max,
                                    const std::string& what);

}  // namespace snap::cli
