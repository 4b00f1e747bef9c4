/*
 * Decides by case-insensitive text tests whether an address is one the crawl fetches and whether
 * its name is a picture's. Extensions are classified by CImageInfo.
 */
#include "analysis/picturename.h"

#include "picture/imageinfo.h"

namespace snap {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        // Only text is lowered, so prefix must already be lower case.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != prefix[i]) return false;
    }
    return true;
}

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() && StartsWithNoCase(text, lower);
}

}  // namespace

bool HasForeignScheme(std::string_view text) {
    // A scheme is letters, digits, '+', '-' and '.' up to a ':'.
    size_t colon = 0;
    while (colon < text.size() && IsSchemeChar(text[colon])) ++colon;
    // There is no scheme without at least one scheme character directly followed by ':'. So
    // "a.jpg" and "//x/a.jpg" give false, while "C:" gives true.
    if (colon == 0 || colon == text.size() || text[colon] != ':') return false;
    const std::string_view scheme = text.substr(0, colon);
    return !EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https") &&
           !EqualsNoCase(scheme, "ftp");
}

bool HasPictureExtension(std::string_view address) {
    CImageInfo info;
    // Any type other than Page counts, picture or video.
    return info.ClassifyName(address) != ImageType::Page;
}

bool IsWebAddress(std::string_view address) {
    // Requires "://", so "http:a.jpg" is not a web address.
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") ||
           StartsWithNoCase(address, "ftp://");
}

}  // namespace snap
