// Verbs on the pictures of a project: pictures, picture, check, uncheck, delete, notes and
// thumbnail-of. They work on the project's picture database the way the picture views do.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/picturevalue.h"
#include "cli/projectaccess.h"
#include "common/displaytext.h"
#include "common/fileio.h"
#include "common/fixedtext.h"
#include "records/appsettings.h"
#include "records/uisettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/picturefiles.h"

namespace snap::cli {
namespace {

constexpr long long kMaxPerPage = 500;

const char* const kSortNames[] = {"name",     "size",  "type",   "created", "downloaded", "notes",
                                  "referrer", "width", "height", "area",    "definition"};

int ParseSortKey(const std::string& text) {
    for (int key = kSortByName; key <= kSortByDefinition; ++key) {
        if (text == kSortNames[key - 1]) return key;
    }
    if (text == "dpi") return kSortByDefinition;
    return static_cast<int>(ParseNumber(text, kSortByName, kSortByDefinition, "--sort"));
}

int32_t ParseId(const std::string& text) {
    return static_cast<int32_t>(ParseNumber(text, 1, 0x7fffffff, "picture id"));
}

// The non-deleted row with the id; throws Failure when there is none.
PictureRecord FindPicture(CProjectFile& project, int32_t id) {
    const auto row = project.pictures.rows.FindById(id);
    if (!row) throw Failure("There is no picture with id " + std::to_string(id) + ".");
    return *row;
}

// Applies change to every listed picture; change writes the row back and returns what went
// wrong, or nothing. Pictures that cannot be changed are reported at the end; the others are
// changed all the same.
template <typename Change>
int ChangeEach(CArgs& args, Change change) {
    const auto password = args.Option("--password");
    std::vector<std::string> words = args.Positionals(2, 100000);
    std::vector<int32_t> ids;
    for (size_t i = 1; i < words.size(); ++i) ids.push_back(ParseId(words[i]));
    CProjectFile project;
    OpenProject(project, words[0], password);
    std::string failures;
    for (const int32_t id : ids) {
        auto row = project.pictures.rows.FindById(id);
        std::string problem;
        if (!row) {
            problem = "there is no picture with this id";
        } else {
            problem = change(project, *row);
        }
        if (!problem.empty()) failures += "picture " + std::to_string(id) + ": " + problem + "\n";
    }
    if (!failures.empty()) {
        failures.pop_back();
        throw Failure(failures);
    }
    return 0;
}

// Writes a changed row back; what went wrong, or nothing.
std::string SaveRow(CProjectFile& project, PictureRecord& row) {
    if (project.pictures.UpdatePicture(row, nullptr) == 1) return {};
    return "the picture database cannot be written";
}

// The view's sort when none is given: the one the picture view keeps in the settings.
std::pair<int, bool> StoredSort() {
    CIniSettingsStore store(SettingsFilePath());
    const PictureViewSettings view = LoadPictureViewSettings(PictureViewKind::Pictures, store);
    const int key = IsPictureSortKey(view.sortColumn) ? view.sortColumn : kSortByDownloaded;
    return {key, view.sortType != 0};
}

int32_t StoredPerPage() {
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    (void)LoadSettings(settings, store);
    return std::clamp<int32_t>(settings.picturesPerPage, 1, kMaxPerPage);
}

}  // namespace

int RunPictures(CArgs& args) {
    const auto password = args.Option("--password");
    const auto task = args.Number("--task", 0, 0x7fffffff);
    const auto sortText = args.Option("--sort");
    const bool descending = args.Flag("--desc");
    const auto page = args.Number("--page", 1, 0x7fffffff);
    const auto perPageOption = args.Number("--per-page", 1, kMaxPerPage);
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];

    auto [key, ascending] = StoredSort();
    if (sortText) {
        key = ParseSortKey(*sortText);
        ascending = true;
    }
    if (descending) ascending = false;
    const int32_t perPage = perPageOption ? static_cast<int32_t>(*perPageOption) : StoredPerPage();
    const auto filter = static_cast<int32_t>(task.value_or(0));

    CProjectFile project;
    OpenProject(project, path, password);
    CPictureList& rows = project.pictures.rows;
    rows.Sort(ascending, key);
    const int32_t total = rows.CountForTask(filter);
    const int32_t pageCount = (total - 1) / perPage + 1;
    // Like the page number box: a page beyond the last shows the last.
    const auto current = static_cast<int32_t>(std::min<long long>(page.value_or(1), pageCount));
    rows.FetchPage(filter, perPage, current);

    Value::Array list;
    for (const PictureRecord& row : rows.page()) list.push_back(PictureRowValue(row));
    Value result;
    result.Add("task", filter);
    result.Add("sort", CodeValue(key, kSortNames[key - 1]));
    result.Add("ascending", ascending);
    result.Add("page", current);
    result.Add("pageCount", pageCount);
    result.Add("perPage", perPage);
    result.Add("total", total);
    result.Add("pictures", std::move(list));
    Print(result, json);
    return 0;
}

int RunPicture(CArgs& args) {
    const auto password = args.Option("--password");
    const bool json = args.Flag("--json");
    const auto words = args.Positionals(2, 2);
    const int32_t id = ParseId(words[1]);
    CProjectFile project;
    OpenProject(project, words[0], password);
    Print(PictureRowValue(FindPicture(project, id)), json);
    return 0;
}

int RunCheck(CArgs& args) {
    return ChangeEach(args, [](CProjectFile& project, PictureRecord& row) {
        row.state = kPictureChecked;
        return SaveRow(project, row);
    });
}

int RunUncheck(CArgs& args) {
    return ChangeEach(args, [](CProjectFile& project, PictureRecord& row) {
        row.state = kPictureNormal;
        return SaveRow(project, row);
    });
}

int RunDelete(CArgs& args) {
    if (args.Flag("--checked")) return RunDeleteChecked(args);
    return ChangeEach(args, [](CProjectFile& project, PictureRecord& row) {
        // The row is marked deleted only once its file is gone.
        const FileOpResult deleted = DeletePicture(project.pictures, project.folder(), row);
        return deleted.ok ? std::string() : WithVisibleControls(DisplayText(deleted.error));
    });
}

int RunNotes(CArgs& args) {
    const auto password = args.Option("--password");
    const auto words = args.Positionals(3, 3);
    const int32_t id = ParseId(words[1]);
    CProjectFile project;
    OpenProject(project, words[0], password);
    PictureRecord row = FindPicture(project, id);
    SetText(row.notes, words[2], kNotesChars);
    if (!project.pictures.UpdatePicture(row, nullptr)) {
        throw Failure("The picture database cannot be written.");
    }
    return 0;
}

int RunThumbnailOf(CArgs& args) {
    const auto password = args.Option("--password");
    const auto out = args.Option("--out");
    const auto words = args.Positionals(2, 2);
    if (!out) throw UsageError("--out PATH is required");
    const int32_t id = ParseId(words[1]);
    CProjectFile project;
    OpenProject(project, words[0], password);
    const PictureRecord row = FindPicture(project, id);
    // Only a thumbnail that reads back as a picture is handed out.
    const auto bytes = project.pictures.LoadThumbnailBytes(row);
    if (!bytes || !project.pictures.LoadThumbnail(row)) {
        throw Failure("Picture " + std::to_string(id) + " has no stored thumbnail.");
    }
    if (!WriteFileReplacing(*out, *bytes))
        throw Failure("The file " + *out + " cannot be written.");
    return 0;
}

}  // namespace snap::cli
