#include "store/picturesearch.h"

#include <ctime>
#include <limits>

#include "common/fixedtext.h"

namespace snap {
namespace {

// Rows decided under one hold of the rows lock.
constexpr size_t kSearchBlockRows = 4096;

// Lowers text into scratch (A to Z only, as every address comparison of the program).
std::string_view LowerInto(std::string_view text, std::string& scratch) {
    scratch.assign(text);
    for (char& c : scratch) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scratch;
}

// An empty text passes; otherwise the field must be non-empty and hold one term.
bool FieldMatches(std::string_view text, std::string_view field,
                  const std::vector<std::string>& terms, std::string& scratch) {
    if (text.empty()) return true;
    if (field.empty()) return false;
    const std::string_view lowered = LowerInto(field, scratch);
    for (const std::string& term : terms) {
        if (lowered.find(term) != std::string_view::npos) return true;
    }
    return false;
}

// value < min, or max set and value > max; unsigned 32-bit as the stored values are.
bool OutOfRange(uint32_t value, uint32_t min, uint32_t max) {
    return value < min || (max != 0 && value > max);
}

uint32_t Unsigned(int32_t value) {
    return static_cast<uint32_t>(value);
}

}  // namespace

bool SearchOptionsGiven(const SearchCriteria& criteria, bool profileChosen) {
    return !criteria.urlText.empty() || !criteria.notesText.empty() || criteria.createdAfter ||
           criteria.createdBefore || criteria.downloadedAfter || criteria.downloadedBefore ||
           criteria.onlyChecked || profileChosen;
}

std::vector<std::string> SearchTerms(std::string_view text) {
    std::string scratch;
    const std::string_view lowered = LowerInto(text, scratch);
    std::vector<std::string> terms;
    size_t start = 0;
    while (terms.size() < kMaxSearchTerms) {
        const size_t end = lowered.find(';', start);
        if (end == std::string_view::npos) {
            if (start < lowered.size()) terms.emplace_back(lowered.substr(start));
            break;
        }
        terms.emplace_back(lowered.substr(start, end - start));
        start = end + 1;
    }
    return terms;
}

std::optional<int32_t> LocalMidnight(int year, int month, int day) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    // Taken as standard time whatever the season: in summer the instant is 01:00 on the
    // clock, and mktime hands back that instant (and the daylight-saving clock in `when`).
    when.tm_isdst = 0;
    const std::tm asked = when;
    const std::time_t seconds = std::mktime(&when);
    // mktime moves a day that does not exist (31 April) to another one: refuse it.
    if (when.tm_year != asked.tm_year || when.tm_mon != asked.tm_mon ||
        when.tm_mday != asked.tm_mday || seconds < std::numeric_limits<int32_t>::min() ||
        seconds > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(seconds);
}

bool RowPassesProfile(const PictureRecord& row, const ProfileRecord& profile) {
    if (row.type < 1 || row.type > 12) return true;  // no kind: nothing to judge
    if (OutOfRange(Unsigned(row.width), Unsigned(profile.minWidth), Unsigned(profile.maxWidth)) ||
        OutOfRange(Unsigned(row.height), Unsigned(profile.minHeight),
                   Unsigned(profile.maxHeight)) ||
        OutOfRange(row.colorDepth, profile.minColorDepth, profile.maxColorDepth)) {
        return false;
    }
    const uint32_t size = Unsigned(row.size);
    if (size != 0 && OutOfRange(size, profile.minFileSize, profile.maxFileSize)) return false;
    const uint32_t dpi = Unsigned(row.dpi);
    if (dpi != 0 && OutOfRange(dpi, Unsigned(profile.minDpi), Unsigned(profile.maxDpi))) {
        return false;
    }
    switch (row.type) {
        case 1:
            return profile.getAsf != 0;
        case 2:
            return profile.getAvi != 0;
        case 3:
            return profile.getBmp != 0;
        case 4:
            return profile.getGif != 0 && (!profile.animatedGifOnly || row.frames > 1);
        case 5:
        case 11:  // WebP and AVIF are admitted with JPEG, as the crawl admits them
        case 12:
            return profile.getJpg != 0;
        case 6:
            return false;  // MOV is never wanted
        case 7:
            return profile.getMpg != 0;
        case 8:
            return profile.getPcx != 0;
        case 9:
            return profile.getPng != 0;
        default:
            return profile.getRm != 0;  // 10
    }
}

CPictureSearch::CPictureSearch(const SearchCriteria& criteria, const ProfileRecord* profile)
    : criteria_(criteria),
      urlTerms_(SearchTerms(criteria.urlText)),
      notesTerms_(SearchTerms(criteria.notesText)) {
    if (profile) profile_ = *profile;
}

bool CPictureSearch::Matches(const PictureRecord& row) const {
    std::string scratch;
    return Decide(row, scratch);
}

bool CPictureSearch::Decide(const PictureRecord& row, std::string& scratch) const {
    if (row.state == kPictureDeleted) return false;
    if (criteria_.onlyChecked && row.state != kPictureChecked) return false;
    if (!FieldMatches(criteria_.urlText, row.url, urlTerms_, scratch)) return false;
    if (!FieldMatches(criteria_.notesText, GetText(row.notes), notesTerms_, scratch)) return false;
    if (criteria_.createdAfter && !(row.created > *criteria_.createdAfter)) return false;
    if (criteria_.createdBefore && !(row.created < *criteria_.createdBefore)) return false;
    if (criteria_.downloadedAfter && !(row.downloaded > *criteria_.downloadedAfter)) return false;
    if (criteria_.downloadedBefore && !(row.downloaded < *criteria_.downloadedBefore)) return false;
    return !profile_ || RowPassesProfile(row, *profile_);
}

bool CPictureSearch::Run(CPictureBase& base, CRowProgress& progress) const {
    base.searchResults.Clear();
    progress.SetTotal(static_cast<int64_t>(base.rows.size()));
    std::vector<PictureRecord> found;
    std::vector<uint8_t> decisions;
    std::string scratch;
    // Rows are decided a block at a time under the rows lock, without copying the ones that
    // do not match; the progress hooks run outside the lock, once per row.
    for (size_t start = 0;; start += kSearchBlockRows) {
        decisions.clear();
        const size_t visited =
            base.rows.VisitRows(start, start + kSearchBlockRows, [&](const PictureRecord& row) {
                const bool match = Decide(row, scratch);
                decisions.push_back(match ? 1 : 0);
                if (match) found.push_back(row);
            });
        if (visited == 0) break;
        for (const uint8_t match : decisions) {
            progress.Poll();
            if (progress.cancelled()) return false;
            progress.Step(match != 0);
        }
    }
    base.searchResults.Assign(std::move(found));
    return true;
}

}  // namespace snap
