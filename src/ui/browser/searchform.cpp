/*
 * Converts between the search form's control values, the stored "SEARCH" keys and the criteria the
 * search takes. Dates are held as local-midnight 32-bit limits, with 0 or less meaning "not
 * given". SearchLimitDate turns a stored limit into a day, and LimitOf and SearchLimitOfDate turn
 * a day back into a limit. One SearchFormValues feeds both SearchCriteriaOfForm and
 * SearchSettingsOfForm, so the search and the saved keys come from the same controls.
 */
#include "ui/browser/searchform.h"

#include <ctime>

#include "common/displaytext.h"
#include "common/fixedtext.h"

namespace snap {
namespace {

// An unset box or an invalid day gives no limit. Otherwise LocalMidnight decides, and it can also
// give none.
std::optional<int32_t> LimitOf(const std::optional<std::chrono::year_month_day>& date) {
    if (!date || !date->ok()) return std::nullopt;
    return LocalMidnight(static_cast<int>(date->year()), static_cast<int>(unsigned(date->month())),
                         static_cast<int>(unsigned(date->day())));
}

}  // namespace

std::vector<SearchProfileChoice> SearchProfileChoices(const std::vector<ProfileRecord>& profiles) {
    std::vector<SearchProfileChoice> choices;
    // Starts at 1, so the first record is never offered. An empty or single-entry list gives no
    // choices.
    for (size_t i = 1; i < profiles.size(); ++i) {
        choices.push_back({DisplayText(GetText(profiles[i].name)), profiles[i].id});
    }
    return choices;
}

int SearchProfileIndex(int32_t storedIndex, size_t count) {
    // Example: a stored 2 among 3 entries gives 2, while a stored 3 or -5 gives -1.
    return storedIndex >= 0 && static_cast<size_t>(storedIndex) < count ? storedIndex : -1;
}

std::optional<std::chrono::year_month_day> SearchLimitDate(int32_t limit) {
    // A limit of 0 or less is the "not given" value, so it never turns into a day.
    if (limit <= 0) return std::nullopt;
    const std::time_t when = limit;
    std::tm local{};
    // A time that localtime_r cannot convert also leaves the box unchecked.
    if (!::localtime_r(&when, &local)) return std::nullopt;
    return std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday)));
}

int32_t SearchLimitOfDate(const std::optional<std::chrono::year_month_day>& date) {
    // An unchecked box and a day without a usable midnight both write 0.
    return LimitOf(date).value_or(0);
}

SearchCriteria SearchCriteriaOfForm(const SearchFormValues& values) {
    SearchCriteria criteria;
    criteria.urlText = values.url;
    criteria.notesText = values.notes;
    criteria.profileId = values.profileId;
    criteria.createdAfter = LimitOf(values.createdAfter);
    criteria.createdBefore = LimitOf(values.createdBefore);
    criteria.downloadedAfter = LimitOf(values.downloadedAfter);
    criteria.downloadedBefore = LimitOf(values.downloadedBefore);
    criteria.onlyChecked = values.onlyChecked;
    return criteria;
}

// The dates are tested on the form values, not on the criteria, because LimitOf can drop a checked
// day. The profile flag passed on is profileIndex != 0, so -1 passes as given and entry 0 does
// not.
bool SearchFormGivesCriterion(const SearchFormValues& values) {
    // A checked date box counts even when its day has no time the search can use.
    return values.createdAfter || values.createdBefore || values.downloadedAfter ||
           values.downloadedBefore ||
           SearchOptionsGiven(SearchCriteriaOfForm(values), values.profileIndex != 0);
}

SearchFormSettings SearchSettingsOfForm(const SearchFormValues& values) {
    SearchFormSettings settings;
    settings.url = values.url;
    settings.notes = values.notes;
    settings.profile = values.profileIndex;
    settings.createdAfter = SearchLimitOfDate(values.createdAfter);
    settings.createdBefore = SearchLimitOfDate(values.createdBefore);
    settings.downloadedAfter = SearchLimitOfDate(values.downloadedAfter);
    settings.downloadedBefore = SearchLimitOfDate(values.downloadedBefore);
    // The key stores the flag as an integer.
    settings.onlyChecked = values.onlyChecked ? 1 : 0;
    return settings;
}

}  // namespace snap
