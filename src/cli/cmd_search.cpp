// The search verb: the pictures of a project that match the given criteria, in the order of
// the result set (the database's order).

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/picturevalue.h"
#include "cli/projectaccess.h"
#include "store/picturesearch.h"

namespace snap::cli {
namespace {

// A date given as YYYY-MM-DD, as the time of its midnight (local standard time).
std::optional<int32_t> DateOption(CArgs& args, const std::string& name) {
    const auto text = args.Option(name);
    if (!text) return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    std::optional<int32_t> midnight;
    if (text->size() == 10 && (*text)[4] == '-' && (*text)[7] == '-' &&
        std::sscanf(text->c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) == 3) {
        midnight = LocalMidnight(year, month, day);
    }
    if (!midnight) throw UsageError(name + " takes a date as YYYY-MM-DD, not " + *text);
    return midnight;
}

}  // namespace

int RunSearch(CArgs& args) {
    const auto password = args.Option("--password");
    SearchCriteria criteria;
    // The criteria form takes at most 256 characters a text.
    criteria.urlText = args.Option("--url").value_or("").substr(0, kSearchTextChars);
    criteria.notesText = args.Option("--notes").value_or("").substr(0, kSearchTextChars);
    const auto profileId = args.Number("--profile", 0, 0x7fffffff);
    criteria.createdAfter = DateOption(args, "--created-after");
    criteria.createdBefore = DateOption(args, "--created-before");
    criteria.downloadedAfter = DateOption(args, "--downloaded-after");
    criteria.downloadedBefore = DateOption(args, "--downloaded-before");
    criteria.onlyChecked = args.Flag("--only-checked");
    const bool json = args.Flag("--json");
    const auto words = args.Positionals(1, 1);
    if (profileId) criteria.profileId = static_cast<int32_t>(*profileId);
    if (!SearchOptionsGiven(criteria, profileId.has_value())) throw Failure(kNoSearchOptionsText);

    // A profile that is no longer in the list drops the profile criterion.
    CProfileList profiles;
    LoadProfiles(profiles);
    const ProfileRecord* profile = profileId ? profiles.FindProfile(*criteria.profileId) : nullptr;

    CProjectFile project;
    OpenProject(project, words[0], password);
    CRowProgress progress;
    const CPictureSearch search(criteria, profile);
    (void)search.Run(project.pictures, progress);  // nothing cancels it here

    Value::Array list;
    for (const PictureRecord& row : project.pictures.searchResults.AllRows()) {
        list.push_back(PictureRowValue(row));
    }
    Value result;
    result.Add("total", static_cast<int64_t>(progress.total()));
    result.Add("matches", static_cast<int64_t>(progress.accepted()));
    result.Add("profileApplied", profile != nullptr);
    result.Add("pictures", std::move(list));
    Print(result, json);
    return 0;
}

}  // namespace snap::cli
