#include "cli/statusblock.h"

namespace snap::cli {
namespace {

constexpr char kClearLine[] = "\x1b[2K";
constexpr char kClearBelow[] = "\x1b[J";

std::string CursorUp(size_t lines) {
    return "\r\x1b[" + std::to_string(lines) + "A";
}

}  // namespace

std::string CStatusBlock::Draw(const std::vector<std::string>& above,
                               const std::vector<std::string>& rows) {
    std::string out;
    if (shown_ > 0) out += CursorUp(shown_);
    // A line above longer than the terminal is wide wraps onto the next line, which only a
    // clear of everything below empties first.
    if (!above.empty()) out += kClearBelow;
    for (const std::string& line : above) out.append(kClearLine).append(line).append("\n");
    for (const std::string& row : rows) out.append(kClearLine).append(row).append("\n");
    if (above.size() + rows.size() < shown_) out += kClearBelow;
    shown_ = rows.size();
    return out;
}

std::string CStatusBlock::Erase() {
    if (shown_ == 0) return {};
    std::string out = CursorUp(shown_) + kClearBelow;
    shown_ = 0;
    return out;
}

}  // namespace snap::cli
