#include "net/picturefile.h"

#include <algorithm>

namespace snap {
namespace {

constexpr size_t kMaxPrefix = 12;

}  // namespace

std::string_view LinkFileName(std::string_view object) {
    if (const size_t slash = object.find_last_of("/\\"); slash != std::string_view::npos) {
        object.remove_prefix(slash + 1);
    }
    return object.substr(0, object.find('?'));
}

std::string StoredPictureName(std::string_view storageName, std::string_view linkFileName) {
    if (storageName.size() < 3 || storageName[1] != '\\') return {};
    const std::string_view folder = storageName.substr(0, 1);
    const std::string_view tail = storageName.substr(2);

    std::string prefix;
    const size_t dot = linkFileName.find('.');
    if (dot != std::string_view::npos && dot > 0) {
        prefix.assign(linkFileName.substr(0, std::min(dot, kMaxPrefix)));
        for (char& c : prefix) {
            if (c == ':' || c == '*') c = '_';
        }
    }
    std::string stored(folder);
    stored += '\\';
    if (prefix.empty()) {
        stored += tail;
        return stored;
    }
    if (tail.size() <= prefix.size() + 1) return {};
    stored += prefix;
    stored += '_';
    stored += tail.substr(prefix.size() + 1);
    return stored;
}

}  // namespace snap
