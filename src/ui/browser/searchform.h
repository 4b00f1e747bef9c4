#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/records.h"
#include "records/uisettings.h"
#include "store/picturesearch.h"

namespace snap {

// The rules of the search criteria form that need no window: which profiles it offers, how its
// controls start from the "SEARCH" keys, when OK is refused, and the criteria and keys that OK
// takes from the controls.

// A profile offered in the form's list: its name and id (the entry's item data).
struct SearchProfileChoice {
    std::string name;
    int32_t id = 0;
};

// What the form's controls hold. A date is set only while its box is checked.
struct SearchFormValues {
    std::string url;    // UTF-8
    std::string notes;  // UTF-8
    // The selected entry of the profile list, -1 when none is selected (an empty list), and
    // that entry's profile id.
    int profileIndex = -1;
    std::optional<int32_t> profileId;
    std::optional<std::chrono::year_month_day> createdAfter;
    std::optional<std::chrono::year_month_day> createdBefore;
    std::optional<std::chrono::year_month_day> downloadedAfter;
    std::optional<std::chrono::year_month_day> downloadedBefore;
    bool onlyChecked = false;
};

// Every profile of the list from the second on (the root profile is not offered), in order.
[[nodiscard]] std::vector<SearchProfileChoice> SearchProfileChoices(
    const std::vector<ProfileRecord>& profiles);

// The entry the stored "PROFILE" index selects among count entries: the index itself when it
// names one, else -1 (no selection).
[[nodiscard]] int SearchProfileIndex(int32_t storedIndex, size_t count);

// The day a stored limit names (its local date), or nothing for a limit of 0 or less: the box
// then starts unchecked.
[[nodiscard]] std::optional<std::chrono::year_month_day> SearchLimitDate(int32_t limit);

// The limit written for a date box: midnight at the start of the chosen day (local standard
// time), 0 when the box is not checked or the day has no such time.
[[nodiscard]] int32_t SearchLimitOfDate(const std::optional<std::chrono::year_month_day>& date);

// The form's controls as the search takes them. A limit whose day has no 32-bit time is
// dropped.
[[nodiscard]] SearchCriteria SearchCriteriaOfForm(const SearchFormValues& values);

// Whether OK may close the form: some text, a checked date box, only-checked, or a profile
// entry other than the first. The first entry alone is no criterion (though it still applies
// beside another one); no selection at all, as in an empty list, counts as one.
[[nodiscard]] bool SearchFormGivesCriterion(const SearchFormValues& values);

// The "SEARCH" keys OK writes: the texts, the selected index (-1 when none), the four limits
// and only-checked as 1 or 0.
[[nodiscard]] SearchFormSettings SearchSettingsOfForm(const SearchFormValues& values);

}  // namespace snap
