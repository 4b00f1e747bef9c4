// The search verb: the pictures of a project that match the given criteria, in the order of
// the result set (the database's order).

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/picturevalue.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "store/picturesearch.h"

namespace snap::cli {
namespace {

// A date given as YYYY-MM-DD, as the time of its midnight (local standard time).
std::optional<int32_t> Midnight(const std::string& text) {
    // The size and dash checks refuse short or loose forms that sscanf alone would take, such as a
    // one-digit month. A trailing %c would make a fourth field if anything followed the day, so
    // only a result of exactly 3 counts.
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' &&
        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) == 3) {
        return LocalMidnight(year, month, day);
    }
    return std::nullopt;
}

// An empty string accepts the text; any other string is the error shown. It runs the same Midnight
// parse, so every date that passes here also gets a value in MidnightOf.
CLI::Validator Date() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return Midnight(text) ? std::string() : "'" + text + "' is not a date as YYYY-MM-DD";
        },
        "YYYY-MM-DD", "DATE");
}

// Each optional stays empty when its option is not given, and an empty one adds no criterion to
// the search.
struct SearchOptions {
    std::string path;
    std::optional<std::string> password;
    std::optional<std::string> url;
    std::optional<std::string> notes;
    std::optional<int32_t> profileId;
    std::optional<std::string> createdAfter;
    std::optional<std::string> createdBefore;
    std::optional<std::string> downloadedAfter;
    std::optional<std::string> downloadedBefore;
    bool onlyChecked = false;
    bool json = false;
};

// An absent date option means no limit on that side.
std::optional<int32_t> MidnightOf(const std::optional<std::string>& date) {
    return date ? Midnight(*date) : std::nullopt;
}

// Builds the criteria, refuses a search with none, resolves the profile, then runs the search over
// the project's pictures. It prints counts from the progress object and the rows left in
// searchResults.
int RunSearch(const SearchOptions& options) {
    SearchCriteria criteria;
    // The criteria form takes at most 256 characters a text.
    criteria.urlText = options.url.value_or("").substr(0, kSearchTextChars);
    // value_or("") turns an absent text into an empty one, which substr keeps empty; a longer text
    // is cut silently.
    criteria.notesText = options.notes.value_or("").substr(0, kSearchTextChars);
    criteria.createdAfter = MidnightOf(options.createdAfter);
    criteria.createdBefore = MidnightOf(options.createdBefore);
    criteria.downloadedAfter = MidnightOf(options.downloadedAfter);
    criteria.downloadedBefore = MidnightOf(options.downloadedBefore);
    criteria.onlyChecked = options.onlyChecked;
    criteria.profileId = options.profileId;
    // Whether --profile was given is passed on its own, so --profile alone counts as a criterion
    // even if that profile is later not found. This check runs before profiles or the project are
    // loaded.
    if (!SearchOptionsGiven(criteria, options.profileId.has_value())) {
        throw Failure(kNoSearchOptionsText);
    }

    // A profile that is no longer in the list drops the profile criterion.
    CProfileList profiles;
    // Profiles are loaded before the project is opened. An id that FindProfile does not find
    // leaves profile null, the search runs without it, and profileApplied reports false.
    LoadProfiles(profiles);
    const ProfileRecord* profile =
        options.profileId ? profiles.FindProfile(*options.profileId) : nullptr;

    CProjectFile project;
    OpenProject(project, options.path, options.password);
    CRowProgress progress;
    // Run's result is dropped; the rows are read afterwards from project.pictures.searchResults,
    // which this code expects Run to have filled.
    const CPictureSearch search(criteria, profile);
    (void)search.Run(project.pictures, progress);  // nothing cancels it here

    Value::Array list;
    for (const PictureRecord& row : project.pictures.searchResults.AllRows()) {
        list.push_back(PictureRowValue(row));
    }
    Value result;
    // Both counts come from the progress object Run updated. For example, 500 rows checked with 12
    // accepted prints total 500 and matches 12.
    result.Add("total", static_cast<int64_t>(progress.total()));
    result.Add("matches", static_cast<int64_t>(progress.accepted()));
    result.Add("profileApplied", profile != nullptr);
    result.Add("pictures", std::move(list));
    Print(result, options.json);
    return 0;
}

}  // namespace

// Registers the search verb. Its options object is shared with the run lambda, so the values the
// parser stores are the ones RunSearch reads.
void AddSearchVerb(CLI::App& tool, VerbRun& chosen) {
    auto options = std::make_shared<SearchOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "search",
                             "Lists the pictures of a project that match the criteria, in the "
                             "database's order",
                             [options] { return RunSearch(*options); });
    AddRequiredWord(*verb, "FILE.SGP", options->path, "the project file");
    AddText(*verb, "--url", options->url, "TERMS", "the picture's address holds one of TERMS");
    AddText(*verb, "--notes", options->notes, "TERMS", "the picture's notes hold one of TERMS");
    // Accepts 0 up to INT32_MAX here, while task options take any int32 as a profile id.
    AddNumber(*verb, "--profile", options->profileId, 0, INT32_MAX,
              "the picture passes this profile");
    // Pairs each date option with a pointer to its SearchOptions member, so one loop can register
    // all four against the shared options object.
    const struct {
        const char* option;
        std::optional<std::string> SearchOptions::*date;
        const char* help;
    } kDates[] = {
        {"--created-after", &SearchOptions::createdAfter, "created after DATE"},
        {"--created-before", &SearchOptions::createdBefore, "created before DATE"},
        {"--downloaded-after", &SearchOptions::downloadedAfter, "downloaded after DATE"},
        {"--downloaded-before", &SearchOptions::downloadedBefore, "downloaded before DATE"},
    };
    // The Date() check runs at parse time, so a badly formed date is a usage error before
    // RunSearch starts.
    for (const auto& date : kDates) {
        verb->add_option(date.option, (*options).*date.date, date.help)
            ->check(Date())
            ->option_text("DATE");
    }
    verb->add_flag("--only-checked", options->onlyChecked, "only checked pictures");
    AddPasswordOption(*verb, options->password);
    AddJsonFlag(*verb, options->json);
    verb->footer(
        "TERMS: words separated by \";\", any one of which must occur (any case). DATE: "
        "YYYY-MM-DD, its local midnight; the limits are exclusive.");
}

}  // namespace snap::cli
