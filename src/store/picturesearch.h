#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/rowprogress.h"
#include "records/records.h"
#include "store/picturebase.h"

namespace snap {

// What a search looks for. Every criterion given must hold for a row to match.
struct SearchCriteria {
    std::string urlText;    // ";"-separated terms the referrer address must contain one of
    std::string notesText;  // the same for the notes
    std::optional<int32_t> profileId;
    // Time limits (seconds since the epoch), each exclusive; see LocalMidnight.
    std::optional<int32_t> createdAfter;
    std::optional<int32_t> createdBefore;
    std::optional<int32_t> downloadedAfter;
    std::optional<int32_t> downloadedBefore;
    bool onlyChecked = false;
};

// Longest URL and notes texts the criteria form takes.
inline constexpr size_t kSearchTextChars = 256;
// Terms kept from one text; the rest are ignored.
inline constexpr size_t kMaxSearchTerms = 128;

// "Please input some search options.": shown when no criterion is given.
inline constexpr const char* kNoSearchOptionsText = "Please input some search options.";

// True when at least one criterion is given. profileChosen says whether the profile choice
// counts (the criteria form does not count its first entry).
[[nodiscard]] bool SearchOptionsGiven(const SearchCriteria& criteria, bool profileChosen);

// The terms of a URL or notes text: the text lowered and split at every ";". Every piece
// before a ";" is a term, empty ones included; the piece after the last ";" only when it is
// not empty. Nothing is trimmed; at most kMaxSearchTerms terms.
[[nodiscard]] std::vector<std::string> SearchTerms(std::string_view text);

// Midnight at the start of the day, as local standard time (no daylight-saving shift).
// Nothing when the date is not a real day or the time does not fit 32 bits.
[[nodiscard]] std::optional<int32_t> LocalMidnight(int year, int month, int day);

// The profile test of the search, judged on a row's stored values (type code, sizes, frames).
[[nodiscard]] bool RowPassesProfile(const PictureRecord& row, const ProfileRecord& profile);

// The criteria ready to decide rows: term lists built once, the profile looked up once.
class CPictureSearch {
public:
    // profile: the profile with criteria.profileId, or null when there is none (the profile
    // criterion is then dropped). The profile is copied.
    CPictureSearch(const SearchCriteria& criteria, const ProfileRecord* profile);

    // Deleted rows never match; otherwise every given criterion must hold.
    [[nodiscard]] bool Matches(const PictureRecord& row) const;

    // Walks every row of the database in its current order and fills its result set with
    // copies of the matches, in that order. Returns true when done, false when cancelled: the
    // result set is then empty.
    //
    // Threads: the caller's. The rows lock is held for a block of rows at a time and never
    // while the progress hooks run, so the database stays usable from other threads.
    bool Run(CPictureBase& base, CRowProgress& progress) const;

private:
    [[nodiscard]] bool Decide(const PictureRecord& row, std::string& scratch) const;

    SearchCriteria criteria_;
    std::vector<std::string> urlTerms_;
    std::vector<std::string> notesTerms_;
    std::optional<ProfileRecord> profile_;
};

}  // namespace snap
