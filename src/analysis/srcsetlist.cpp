/*
 * Splits a srcset-style list into candidates of an address and descriptors, then picks the
 * addresses to keep. ParseSrcset walks the value with one position that it shares with
 * ReadDescriptors. ParseSrcset reads each address itself, and ReadDescriptors cuts the rest of
 * that candidate into tokens, which ReadDescriptor turns into a width or a density. The views
 * LargestSrcsetUrls returns point into the caller's value, not into its temporary candidate list.
 */
#include "analysis/srcsetlist.h"

#include <charconv>

namespace snap {
namespace {

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads one descriptor ("480w", "1.5x"; others are ignored) into candidate.
void ReadDescriptor(std::string_view token, SrcsetCandidate& candidate) {
    // A token needs a number and a one-character unit; the empty tokens left by runs of spaces
    // stop here.
    if (token.size() < 2) return;
    const char unit = token.back();
    double number = 0;
    const char* first = token.data();
    const char* last = token.data() + token.size() - 1;
    const auto [end, error] = std::from_chars(first, last, number);
    // The number must fill the token up to the unit and be positive, and the negated test also
    // turns away NaN: "1.5x" gives density 1.5, while "x", "1.5px" and "0w" leave the candidate as
    // it was.
    if (error != std::errc() || end != last || !(number > 0)) return;
    if (unit == 'w' || unit == 'W') candidate.width = number;
    if (unit == 'x' || unit == 'X') candidate.density = number;
}

// The descriptors from pos up to the next comma outside parentheses; pos moves past it.
void ReadDescriptors(std::string_view value, size_t& pos, SrcsetCandidate& candidate) {
    int depth = 0;
    size_t tokenStart = pos;
    // At the end of the value the loop acts as if it met a comma, so the last token is still read.
    for (;; ++pos) {
        const bool atEnd = pos >= value.size();
        const char c = atEnd ? ',' : value[pos];
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        // Inside parentheses neither a space nor a comma ends a token, so "(a 2x, b)" stays one
        // ignored token; when a '(' is never closed, nothing from it to the end is read.
        const bool ends = depth == 0 && (c == ',' || IsHtmlSpace(c));
        if (ends) {
            ReadDescriptor(value.substr(tokenStart, pos - tokenStart), candidate);
            tokenStart = pos + 1;
        }
        if (atEnd) return;
        if (depth == 0 && c == ',') {
            ++pos;
            return;
        }
    }
}

}  // namespace

std::vector<SrcsetCandidate> ParseSrcset(std::string_view value) {
    std::vector<SrcsetCandidate> candidates;
    size_t pos = 0;
    while (pos < value.size()) {
        while (pos < value.size() && (IsHtmlSpace(value[pos]) || value[pos] == ',')) ++pos;
        if (pos >= value.size()) break;
        const size_t urlStart = pos;
        while (pos < value.size() && !IsHtmlSpace(value[pos])) ++pos;
        SrcsetCandidate candidate;
        candidate.url = value.substr(urlStart, pos - urlStart);
        // In "a.jpg, b.jpg" the address ran to the space and took the comma, which alone ends this
        // candidate, so no descriptors are read; an inner comma, as in "a,b.jpg 2x", stays part of
        // the address.
        if (candidate.url.back() == ',') {
            while (!candidate.url.empty() && candidate.url.back() == ',')
                candidate.url.remove_suffix(1);
        } else {
            ReadDescriptors(value, pos, candidate);
        }
        if (candidate.url.empty()) continue;
        candidates.push_back(candidate);
        // Past this many candidates the rest of the value is not read.
        if (candidates.size() == kMaxSrcsetCandidates) break;
    }
    return candidates;
}

std::vector<std::string_view> LargestSrcsetUrls(std::string_view value) {
    const std::vector<SrcsetCandidate> candidates = ParseSrcset(value);
    const SrcsetCandidate* byWidth = nullptr;
    const SrcsetCandidate* byDensity = nullptr;
    bool described = false;
    for (const SrcsetCandidate& candidate : candidates) {
        described = described || candidate.width > 0 || candidate.density > 0;
        // A width wins whenever any candidate has one; a tie keeps the first.
        if (candidate.width > 0 && (!byWidth || candidate.width > byWidth->width))
            byWidth = &candidate;
        // Only candidates without a width compete on density, an undescribed one counting as 1x:
        // for "a.jpg, b.jpg 2x", a sets 1, then b's 2 replaces it.
        if (candidate.width > 0) continue;
        const double density = candidate.density > 0 ? candidate.density : 1;
        const double best = byDensity ? (byDensity->density > 0 ? byDensity->density : 1) : 0;
        if (density > best) byDensity = &candidate;
    }
    std::vector<std::string_view> urls;
    // With no descriptor anywhere, all addresses are returned in their order.
    if (!described) {
        for (const SrcsetCandidate& candidate : candidates) urls.push_back(candidate.url);
    } else if (byWidth || byDensity) {
        urls.push_back((byWidth ? byWidth : byDensity)->url);
    }
    return urls;
}

}  // namespace snap
