// Verbs on the pictures of a project: pictures, picture, check, uncheck, delete, notes and
// thumbnail-of. They work on the project's picture database the way the picture views do.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/checkedpictures.h"
#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/picturevalue.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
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

// Upper bound both for --per-page and for the pictures-per-page value read from the settings.
constexpr long long kMaxPerPage = 500;

// The key numbered k has its name at index k - 1, so the order of these names must follow the key
// numbers.
const char* const kSortNames[] = {"name",     "size",  "type",   "created", "downloaded", "notes",
                                  "referrer", "width", "height", "area",    "definition"};

// A sort key by its name, or by its number 1-11; the parser turns --sort into the number.
CLI::Validator SortKey() {
    // The validator works as a CLI11 transform: it rewrites the text in place and returns an empty
    // string on success, or the error message otherwise.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Both the name and the decimal number of a key are accepted, and both are stored as
            // the number, so the option always ends up holding a number.
            for (int key = kSortByName; key <= kSortByDefinition; ++key) {
                if (text == kSortNames[key - 1] || text == std::to_string(key)) {
                    text = std::to_string(key);
                    return {};
                }
            }
            // dpi is a second name for the definition key.
            if (text == "dpi") {
                text = std::to_string(kSortByDefinition);
                return {};
            }
            return "'" + text +
                   "' is no sort key: name, size, type, created, downloaded, notes, "
                   "referrer, width, height, area, definition, or 1-11";
        },
        "KEY", "SORT KEY");
}

// The non-deleted row with the id; throws Failure when there is none.
PictureRecord FindPicture(CProjectFile& project, int32_t id) {
    // FindById gives an empty result when no row matches, and that becomes a Failure naming the
    // id.
    const auto row = project.pictures.rows.FindById(id);
    if (!row) throw Failure("There is no picture with id " + std::to_string(id) + ".");
    return *row;
}

// What the verbs on single pictures work on: the project and the picture's id, or the
// pictures' ids.
struct PicturesTarget {
    std::string path;
    std::optional<std::string> password;
    // Filled only by the verbs that work on one picture.
    int32_t id = 0;
    // Filled only by the verbs that take several pictures: check, uncheck and delete.
    std::vector<int32_t> ids;
    bool json = false;
};

// Applies change to every listed picture; change writes the row back and returns what went
// wrong, or nothing. Pictures that cannot be changed are reported at the end; the others are
// changed all the same.
template <typename Change>
int ChangeEach(const PicturesTarget& target, Change change) {
    // One project is opened for the whole list. Each id is then looked up and changed in turn.
    CProjectFile project;
    OpenProject(project, target.path, target.password);
    std::string failures;
    for (const int32_t id : target.ids) {
        auto row = project.pictures.rows.FindById(id);
        std::string problem;
        if (!row) {
            problem = "there is no picture with this id";
        } else {
            problem = change(project, *row);
        }
        // Each failure adds one line, such as "picture 7: there is no picture with this id".
        if (!problem.empty()) failures += "picture " + std::to_string(id) + ": " + problem + "\n";
    }
    if (!failures.empty()) {
        // Drops the trailing newline so the message ends on the last failure. Rows changed before
        // the throw stay changed.
        failures.pop_back();
        throw Failure(failures);
    }
    return 0;
}

// Writes a changed row back; what went wrong, or nothing.
std::string SaveRow(CProjectFile& project, PictureRecord& row) {
    // UpdatePicture must report exactly one row written; any other result counts as a failure.
    if (project.pictures.UpdatePicture(row, nullptr) == 1) return {};
    return "the picture database cannot be written";
}

// The view's sort when none is given: the one the picture view keeps in the settings.
std::pair<int, bool> StoredSort() {
    CIniSettingsStore store(SettingsFilePath());
    const PictureViewSettings view = LoadPictureViewSettings(PictureViewKind::Pictures, store);
    // A stored sort column that is not a picture sort key falls back to the downloaded key.
    const int key = IsPictureSortKey(view.sortColumn) ? view.sortColumn : kSortByDownloaded;
    // A nonzero stored sort type means ascending.
    return {key, view.sortType != 0};
}

int32_t StoredPerPage() {
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    (void)LoadSettings(settings, store);
    // The stored value is clamped into 1 to kMaxPerPage, so 0 gives 1 and 1000 gives 500.
    return std::clamp<int32_t>(settings.picturesPerPage, 1, kMaxPerPage);
}

struct ListOptions {
    std::string path;
    std::optional<std::string> password;
    std::optional<int32_t> task;
    // Holds the key number that SortKey produced, not the name that was typed.
    std::optional<int> sort;
    bool descending = false;
    std::optional<int32_t> page;
    std::optional<int32_t> perPage;
    bool json = false;
};

int RunPictures(const ListOptions& options) {
    // Precedence: --sort replaces the stored key and resets the order to ascending. --desc then
    // makes it descending, whether the key came from --sort or from the settings.
    auto [key, ascending] = StoredSort();
    if (options.sort) {
        key = *options.sort;
        ascending = true;
    }
    if (options.descending) ascending = false;
    // --per-page wins over the settings; the settings file is read for this only when the option
    // is absent.
    const int32_t perPage = options.perPage ? *options.perPage : StoredPerPage();
    const int32_t filter = options.task.value_or(0);

    CProjectFile project;
    OpenProject(project, options.path, options.password);
    CPictureList& rows = project.pictures.rows;
    // Sorting comes before counting and fetching, so the page is cut from the sorted rows.
    rows.Sort(ascending, key);
    const int32_t total = rows.CountForTask(filter);
    // This rounds up. For example, 45 rows at 20 a page give 44 / 20 + 1 = 3 pages. With no rows,
    // (0 - 1) / 20 truncates to 0, so there is still one page.
    const int32_t pageCount = (total - 1) / perPage + 1;
    // Like the page number box: a page beyond the last shows the last.
    const int32_t current = std::min(options.page.value_or(1), pageCount);
    // Loads only the rows of the current page for the filter; rows.page() then yields them.
    rows.FetchPage(filter, perPage, current);

    Value::Array list;
    for (const PictureRecord& row : rows.page()) list.push_back(PictureRowValue(row));
    Value result;
    result.Add("task", filter);
    // The key is reported as its number together with its name, looked up at index key - 1.
    result.Add("sort", CodeValue(key, kSortNames[key - 1]));
    result.Add("ascending", ascending);
    result.Add("page", current);
    result.Add("pageCount", pageCount);
    result.Add("perPage", perPage);
    result.Add("total", total);
    result.Add("pictures", std::move(list));
    // Print gets the whole object in both modes; the json flag only picks the output form.
    Print(result, options.json);
    return 0;
}

int RunPicture(const PicturesTarget& target) {
    CProjectFile project;
    OpenProject(project, target.path, target.password);
    Print(PictureRowValue(FindPicture(project, target.id)), target.json);
    return 0;
}

int SetState(const PicturesTarget& target, uint8_t state) {
    // Sets the state on each listed row and writes that row back. A failed write is reported
    // against its picture.
    return ChangeEach(target, [state](CProjectFile& project, PictureRecord& row) {
        row.state = state;
        return SaveRow(project, row);
    });
}

struct DeleteOptions {
    PicturesTarget pictures;
    bool checked = false;
    std::optional<int32_t> task;
};

// --checked and explicit ids exclude each other. With --checked, the bulk delete runs on the
// task's checked pictures; without it, at least one id is needed.
int RunDelete(const DeleteOptions& options) {
    if (options.checked) {
        if (!options.pictures.ids.empty()) throw UsageError("--checked takes no picture ids");
        // Copies the shared fields into the options the bulk runner takes. The folder stays empty,
        // because delete uses none.
        CheckedPicturesOptions checked;
        checked.path = options.pictures.path;
        checked.password = options.pictures.password;
        checked.task = options.task;
        checked.json = options.pictures.json;
        return RunCheckedPictures(checked, BulkCommand::DeleteChecked);
    }
    if (options.pictures.ids.empty()) throw UsageError("give the pictures' ids, or --checked");
    return ChangeEach(options.pictures, [](CProjectFile& project, PictureRecord& row) {
        // The row is marked deleted only once its file is gone.
        const FileOpResult deleted = DeletePicture(project.pictures, project.folder(), row);
        // The file error is made printable before it joins the failure report.
        return deleted.ok ? std::string() : WithVisibleControls(DisplayText(deleted.error));
    });
}

struct NotesOptions {
    PicturesTarget picture;
    std::string text;
};

int RunNotes(const NotesOptions& options) {
    CProjectFile project;
    OpenProject(project, options.picture.path, options.picture.password);
    PictureRecord row = FindPicture(project, options.picture.id);
    // SetText limits the notes to kNotesChars.
    SetText(row.notes, options.text, kNotesChars);
    // A zero result from the store ends the verb at once with a Failure.
    if (!project.pictures.UpdatePicture(row, nullptr)) {
        throw Failure("The picture database cannot be written.");
    }
    return 0;
}

struct ThumbnailOfOptions {
    PicturesTarget picture;
    std::string out;
};

int RunThumbnailOf(const ThumbnailOfOptions& options) {
    const int32_t id = options.picture.id;
    CProjectFile project;
    OpenProject(project, options.picture.path, options.picture.password);
    const PictureRecord row = FindPicture(project, id);
    // Only a thumbnail that reads back as a picture is handed out.
    const auto bytes = project.pictures.LoadThumbnailBytes(row);
    if (!bytes || !project.pictures.LoadThumbnail(row)) {
        throw Failure("Picture " + std::to_string(id) + " has no stored thumbnail.");
    }
    // The bytes go to the --out path, replacing any file already there.
    if (!WriteFileReplacing(options.out, *bytes)) {
        throw Failure("The file " + options.out + " cannot be written.");
    }
    return 0;
}

// The project file, the picture's id, or the pictures' ids when many, and the password.
void AddPictures(CLI::App& verb, PicturesTarget& target, bool many) {
    AddRequiredWord(verb, "FILE.SGP", target.path, "the project file");
    // With many, ID takes one or more ids into ids; otherwise it takes one id into id. In both
    // cases ids start at 1.
    if (many) {
        AddNumber(verb, "ID", target.ids, 1, INT32_MAX, "the pictures' ids")->required();
    } else {
        AddNumber(verb, "ID", target.id, 1, INT32_MAX, "the picture's id")->required();
    }
    AddPasswordOption(verb, target.password);
}

void AddListVerbs(CLI::App& tool, VerbRun& chosen) {
    // Each verb's options live in a shared object held by its run lambda, so the fields bound to
    // the parser outlive this function.
    auto list = std::make_shared<ListOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "pictures",
                             "Shows one page of the harvest in the picture view's order",
                             [list] { return RunPictures(*list); });
    AddRequiredWord(*verb, "FILE.SGP", list->path, "the project file");
    AddNumber(*verb, "--task", list->task, 0, INT32_MAX, "the task's pictures (0 every task)");
    // The transform turns a name into its number before the value reaches list->sort.
    verb->add_option("--sort", list->sort, "the sort key (default: the picture view's last sort)")
        ->transform(SortKey())
        ->option_text("KEY");
    verb->add_flag("--desc", list->descending, "sorts in descending order");
    // --page is not checked against the page count here; RunPictures lowers it to the last page.
    AddNumber(*verb, "--page", list->page, 1, INT32_MAX, "the page to show (default 1)");
    AddNumber(*verb, "--per-page", list->perPage, 1, kMaxPerPage,
              "pictures a page (default: the settings' pictures per page)");
    AddPasswordOption(*verb, list->password);
    AddJsonFlag(*verb, list->json);
    verb->footer(
        "KEY: name size type created downloaded notes referrer width height area definition, "
        "or 1-11. A page beyond the last shows the last.");

    // The picture verb prints every field of the single row that FindPicture returns.
    auto one = std::make_shared<PicturesTarget>();
    verb = AddVerb(tool, chosen, "picture", "Shows every field of one picture",
                   [one] { return RunPicture(*one); });
    AddPictures(*verb, *one, false);
    AddJsonFlag(*verb, one->json);
}

}  // namespace

void AddPictureVerbs(CLI::App& tool, VerbRun& chosen) {
    AddListVerbs(tool, chosen);

    // check and uncheck differ only in the state they write: kPictureChecked or kPictureNormal.
    auto check = std::make_shared<PicturesTarget>();
    CLI::App* verb = AddVerb(tool, chosen, "check", "Sets the check mark of pictures",
                             [check] { return SetState(*check, kPictureChecked); });
    AddPictures(*verb, *check, true);
    auto uncheck = std::make_shared<PicturesTarget>();
    verb = AddVerb(tool, chosen, "uncheck", "Clears the check mark of pictures",
                   [uncheck] { return SetState(*uncheck, kPictureNormal); });
    AddPictures(*verb, *uncheck, true);

    auto remove = std::make_shared<DeleteOptions>();
    verb = AddVerb(tool, chosen, "delete",
                   "Removes the files of pictures and marks their rows deleted",
                   [remove] { return RunDelete(*remove); });
    AddRequiredWord(*verb, "FILE.SGP", remove->pictures.path, "the project file");
    // ID is not required here, since --checked runs without ids; RunDelete checks the combination.
    AddNumber(*verb, "ID", remove->pictures.ids, 1, INT32_MAX, "the pictures' ids");
    CLI::Option* checked =
        verb->add_flag("--checked", remove->checked, "deletes the checked pictures instead");
    // needs(checked) makes --task an error unless --checked is given too.
    AddNumber(*verb, "--task", remove->task, 0, INT32_MAX,
              "with --checked: the task whose pictures (0 every task)")
        ->needs(checked);
    AddPasswordOption(*verb, remove->pictures.password);
    AddJsonFlag(*verb, remove->pictures.json);
    verb->footer(
        "A file that cannot be removed keeps its row and is reported (exit 1). --checked works "
        "as the picture views' bulk command and prints its report; Ctrl-C cancels between "
        "pictures (exit 3).");

    auto notes = std::make_shared<NotesOptions>();
    verb =
        AddVerb(tool, chosen, "notes", "Sets the notes of a picture (the first 63 bytes are kept)",
                [notes] { return RunNotes(*notes); });
    // notes takes a single picture id, followed by the TEXT word.
    AddPictures(*verb, notes->picture, false);
    AddRequiredWord(*verb, "TEXT", notes->text, "the notes");

    auto thumbnail = std::make_shared<ThumbnailOfOptions>();
    verb = AddVerb(tool, chosen, "thumbnail-of", "Writes the stored JPEG thumbnail of a picture",
                   [thumbnail] { return RunThumbnailOf(*thumbnail); });
    AddPictures(*verb, thumbnail->picture, false);
    // --out is required; the thumbnail is written nowhere else.
    AddText(*verb, "--out", thumbnail->out, "PATH", "the file to write")->required();
}

}  // namespace snap::cli
