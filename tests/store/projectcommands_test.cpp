// The project commands driven through a scripted dialog: every question the commands ask is
// answered from a script, and everything they ask or show is logged in order.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/fixedtext.h"
#include "common/md5.h"
#include "records/newrecords.h"
#include "store/projectcommands.h"
#include "store/projectopen.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

// Each Ask call pops the next scripted answer from its queue. An empty queue cancels a file or
// password dialog and answers "no" to a question. Every call is logged in order with a prefix
// ("open ", "save ", "password", "message ", "question ") so tests can compare the log as a whole.
class CScriptedDialogs : public ProjectDialogs {
public:
    std::deque<std::optional<std::string>> fileNames;
    std::deque<std::optional<std::string>> passwords;
    std::deque<bool> answers;
    std::vector<std::string> log;

    std::optional<std::string> AskFileName(FileDialogKind kind,
                                           const std::string& initialName) override {
        // The initial name logged here is what the commands suggest, so tests can check the
        // suggestion itself.
        log.push_back((kind == FileDialogKind::Open ? "open " : "save ") + initialName);
        return Next(fileNames);
    }
    std::optional<std::string> AskPassword() override {
        log.emplace_back("password");
        return Next(passwords);
    }
    void ShowMessage(std::string_view text) override {
        log.push_back("message " + std::string(text));
    }
    bool AskQuestion(std::string_view text) override {
        log.push_back("question " + std::string(text));
        // An unexpected question is declined instead of failing the test.
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Everything asked and shown since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

private:
    // An unscripted question is cancelled.
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& script) {
        if (script.empty()) return std::nullopt;
        // The front is copied before it is popped; a scripted nullopt cancels just as an empty
        // queue does.
        std::optional<std::string> next = script.front();
        script.pop_front();
        return next;
    }
};

class ProjectCommandsTest : public ::testing::Test {
protected:
    // The home folder starts empty, so the list holds only the root profile.
    ProjectCommandsTest() { profiles.LoadProfiles(ProfilePath()); }

    std::string ProfilePath() const { return home.File("Snapgarner.prf"); }

    // The commands as the program makes them at start, reading the store as it is now.
    CProjectCommands& Commands() {
        // The commands are built on first use, so a test can fill the store first. Commands built
        // later read the store's values as they are at that moment; the work folder serves as the
        // default folder.
        if (!commands_) {
            commands_.emplace(project, profiles, ProfilePath(), store, dialogs,
                              work.path().string());
        }
        return *commands_;
    }

    // Restarts the program: a new project object and new commands over the same store.
    void Restart() {
        // The commands are dropped first so the next Commands() call builds fresh ones from the
        // store. Closing the project releases its file, and Reset returns the object to an
        // untitled state.
        commands_.reset();
        project.Close();
        project.Reset();
    }

    // Writes a project file with one task named after the file, outside the commands.
    std::string MakeProject(const std::string& name, const std::string& password = "") {
        const std::string path = work.File(name);
        CProjectFile file;
        // Create returns 1 on success. The task is made from the root with the file's idCounter,
        // and the password is set only after Save has written the file.
        EXPECT_EQ(file.Create(path), 1);
        file.AddTask(NewRootRecord());
        TaskRecord task = NewTaskRecord(*file.FindTask(0), file.idCounter);
        SetText(task.name, name);
        file.AddTask(task);
        EXPECT_EQ(file.Save(), 1);
        if (!password.empty()) {
            EXPECT_EQ(file.SetPassword(password), 1);
        }
        return path;
    }

    // Adds a task to the open project, as the New Task command does.
    void AddTask(const std::string& name) {
        TaskRecord task = NewTaskRecord(*project.FindTask(0), project.idCounter);
        SetText(task.name, name);
        // A positive return from AddTask means the task was added.
        ASSERT_GT(project.AddTask(task), 0);
    }

    [[nodiscard]] std::vector<std::string> TaskNames() const {
        std::vector<std::string> names;
        for (const TaskRecord& task : project.records()) names.emplace_back(GetText(task.name));
        return names;
    }

    void ExpectUntitled() {
        EXPECT_EQ(project.path(), "");
        EXPECT_FALSE(project.isOpen());
        EXPECT_EQ(TaskNames(), std::vector<std::string>{"New Project"});
        EXPECT_FALSE(project.modified);
        // An untitled window title ends in a bare hyphen.
        EXPECT_EQ(Commands().WindowTitle(), "Snapgarner 1.1-");
    }

    test::TempDir home;
    test::TempDir work;
    CMemorySettingsStore store;
    CScriptedDialogs dialogs;
    CProjectFile project;
    CProfileList profiles;

private:
    std::optional<CProjectCommands> commands_;
};

TEST_F(ProjectCommandsTest, NewProjectIsUntitledWithOneRootRecord) {
    Commands().NewProject();
    ExpectUntitled();
    EXPECT_TRUE(dialogs.Take().empty());  // nothing to save, nothing asked
}

TEST_F(ProjectCommandsTest, FirstSaveSuggestsANumberedNameThatGrowsOnlyWhenTaken) {
    const std::string folder = work.path().string();
    const std::string other = work.File("Mine.SGP");
    const struct {
        const char* name;
        bool takeSuggestion;
        const char* suggested;
        // lastNum is expected to advance only when the suggested name is the one saved. Trace:
        // from 0, the suggestion 0000 is taken, giving 1. Then 0001 is suggested and another name
        // chosen, so lastNum stays 1. Then 0001 is suggested again and taken, giving 2.
        int lastNumAfter;
    } steps[] = {
        {"suggestion taken", true, "/Project0000.SGP", 1},
        {"another name chosen", false, "/Project0001.SGP", 1},
        {"suggestion taken again", true, "/Project0001.SGP", 2},
    };
    Commands().NewProject();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        AddTask("Cats");
        const std::string suggestion = folder + step.suggested;
        // One file name is scripted per save, so any second dialog would be cancelled.
        dialogs.fileNames = {step.takeSuggestion ? suggestion : other};
        EXPECT_EQ(Commands().SaveProject(), CProjectCommands::SaveOutcome::Saved);
        EXPECT_EQ(dialogs.Take(), std::vector<std::string>{"save " + suggestion});
        const std::string saved = step.takeSuggestion ? suggestion : other;
        EXPECT_EQ(project.path(), saved);
        EXPECT_EQ(Commands().WindowTitle(), "Snapgarner 1.1-" + saved);
        EXPECT_EQ(Commands().settings().lastNum, step.lastNumAfter);
        EXPECT_EQ(Commands().settings().lastPath, folder);
        EXPECT_EQ(Commands().recentFiles().files.front(), saved);

        // The file size is a 2254-byte header plus 3500 bytes for each of the two records. Only
        // one task is present because every step ends with NewProject.
        EXPECT_EQ(fs::file_size(saved), 2254u + 2 * 3500);  // the root and the task
        // The project was just saved and is unmodified, so this asks nothing; the next step's log
        // confirms it.
        Commands().NewProject();
    }
}

TEST_F(ProjectCommandsTest, TheSuggestionLiesInTheLastFolderUsed) {
    const std::string elsewhere = (work.path() / "elsewhere").string();
    fs::create_directories(elsewhere);
    store.Set("PROJECT", "LASTPATH", elsewhere);
    store.SetInt("PROJECT", "LASTNUM", 41);
    // LASTPATH and LASTNUM are read from the store when the commands are built, so 41 becomes
    // Project0041.SGP in that folder.
    EXPECT_EQ(Commands().SuggestedFileName(), elsewhere + "/Project0041.SGP");
}

TEST_F(ProjectCommandsTest, SavingAnUntitledProjectWithoutChangesAsksNothing) {
    Commands().NewProject();
    // An unmodified untitled project counts as saved without any dialog and stays untitled.
    EXPECT_EQ(Commands().SaveProject(), CProjectCommands::SaveOutcome::Saved);
    EXPECT_TRUE(dialogs.Take().empty());
    EXPECT_EQ(project.path(), "");
}

TEST_F(ProjectCommandsTest, ACancelledSaveDialogSavesNothingAndNewDiscardsTheProject) {
    Commands().NewProject();
    AddTask("Cats");
    dialogs.fileNames = {std::nullopt};
    EXPECT_EQ(Commands().SaveProject(), CProjectCommands::SaveOutcome::Cancelled);
    // A cancelled save does not advance lastNum and writes no file.
    EXPECT_EQ(Commands().settings().lastNum, 0);
    EXPECT_TRUE(fs::is_empty(work.path()));

    Commands().NewProject();  // asks again; cancelled, the tasks are gone
    // The two entries are the first save dialog and the one NewProject raises because the project
    // is still modified. That second dialog is cancelled too, so the tasks are dropped.
    EXPECT_EQ(dialogs.Take().size(), 2u);
    ExpectUntitled();
}

TEST_F(ProjectCommandsTest, ATitledProjectIsSavedInPlaceWithTheFormsStoredFirst) {
    const std::string path = MakeProject("Cats.SGP");
    ASSERT_TRUE(Commands().OpenPath(path));
    // The hook changes the task before the save writes the file, so the edit must appear in the
    // reread file.
    Commands().storeForms = [this] {
        TaskRecord task = *project.FindTask(1);
        SetText(task.name, "Edited in the form");
        project.UpdateTask(1, task);
    };
    EXPECT_EQ(Commands().SaveProject(), CProjectCommands::SaveOutcome::Saved);
    EXPECT_TRUE(dialogs.Take().empty());
    CProjectFile reread;
    // The commands' project is closed first so the reread can open the same file.
    project.Close();
    ASSERT_EQ(reread.Open(path, {}), 1);
    EXPECT_EQ(GetText(reread.FindTask(1)->name), "Edited in the form");
}

TEST_F(ProjectCommandsTest, SavingAlsoWritesTheChangedProfileList) {
    ProfileRecord added = NewProfileRecord(profiles.records().front(), profiles.count);
    ASSERT_GT(profiles.AddProfile(added), 0);
    Commands().NewProject();
    // NewProject writes the modified profile list, so the file exists afterward.
    ASSERT_TRUE(fs::exists(ProfilePath()));
    CProfileList reread;
    EXPECT_TRUE(reread.LoadProfiles(ProfilePath()));
    EXPECT_EQ(reread.records().size(), 2u);
}

TEST_F(ProjectCommandsTest, OpenStartsInTheLastFolderAndSavesTheCurrentProjectFirst) {
    const std::string cats = MakeProject("Cats.SGP");
    const std::string dogs = MakeProject("Dogs.SGP");
    dialogs.fileNames = {cats};
    ASSERT_TRUE(Commands().OpenProject());
    // No folder used yet: the dialog starts in the default folder.
    EXPECT_EQ(dialogs.Take(), std::vector<std::string>{"open " + work.path().string() + "/*.SGP"});
    EXPECT_EQ(TaskNames(), (std::vector<std::string>{"New Project", "Cats.SGP"}));
    AddTask("Added before switching");

    dialogs.fileNames = {dogs};
    ASSERT_TRUE(Commands().OpenProject());
    // The current project is titled, so switching saves it in place without a save dialog.
    EXPECT_EQ(dialogs.Take(), std::vector<std::string>{"open " + work.path().string() + "/*.SGP"});
    EXPECT_EQ(project.path(), dogs);
    EXPECT_EQ(Commands().settings().lastPath, work.path().string());
    CProjectFile first;
    ASSERT_EQ(first.Open(cats, {}), 1);
    // Three records: the root, the task named Cats.SGP, and the task added before switching.
    EXPECT_EQ(first.records().size(), 3u);

    // Cancelling the dialog leaves the open project as it is.
    dialogs.fileNames = {std::nullopt};
    EXPECT_FALSE(Commands().OpenProject());
    EXPECT_EQ(project.path(), dogs);
}

TEST_F(ProjectCommandsTest, RecentListKeepsTheSixLastProjectsMostRecentFirst) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 7; ++i) paths.push_back(MakeProject("P" + std::to_string(i) + ".SGP"));
    for (const std::string& path : paths) ASSERT_TRUE(Commands().OpenPath(path));
    // Seven projects opened, six kept, newest first; P1 has dropped off.
    EXPECT_EQ(
        Commands().recentFiles().files,
        (std::vector<std::string>{paths[6], paths[5], paths[4], paths[3], paths[2], paths[1]}));

    ASSERT_TRUE(Commands().OpenPath(paths[3]));  // from the list: moves to the top
    // Reopening an entry moves it to the top instead of adding a duplicate.
    EXPECT_EQ(
        Commands().recentFiles().files,
        (std::vector<std::string>{paths[3], paths[6], paths[5], paths[4], paths[2], paths[1]}));
    // The list is in the store at once and read back at the next start.
    Restart();
    EXPECT_EQ(Commands().recentFiles().files.front(), paths[3]);
    // The store keeps the list under "Recent File List" as File1 through File6.
    EXPECT_EQ(store.Get("Recent File List", "File6"), paths[1]);

    // A project that cannot be opened does not enter the list.
    test::WriteBytes(work.File("Broken.SGP"), {'n', 'o'});
    // A two-byte file fails to open and leaves the list unchanged.
    EXPECT_FALSE(Commands().OpenPath(work.File("Broken.SGP")));
    EXPECT_EQ(Commands().recentFiles().files.front(), paths[3]);
}

TEST_F(ProjectCommandsTest, ReopeningAtStartPrefersTheCommandLineAndFallsBackToUntitled) {
    const std::string recent = MakeProject("Recent.SGP");
    const std::string given = MakeProject("Given.SGP");
    test::WriteBytes(work.File("NotAProject.SGP"), std::vector<uint8_t>(3000, 'x'));
    const struct {
        const char* name;
        std::string recentSetting;
        std::string commandLine;
        std::string opened;  // empty: untitled
    } cases[] = {
        {"the project of the last exit", recent, "", recent},
        {"the command line before it", recent, given, given},
        {"a relative command-line path made full", recent, "Given.SGP", given},
        {"nothing to reopen", "", "", ""},
        {"the last project is gone", work.File("Gone.SGP"), "", ""},
        {"the command line names no project", recent, work.File("NotAProject.SGP"), ""},
    };
    // The working folder is changed so that the relative path "Given.SGP" resolves into the work
    // folder, then it is restored after the cases.
    const fs::path startFolder = fs::current_path();
    fs::current_path(work.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Each case sets RECENT before the commands are rebuilt, so the new value is the one read.
        store.Set("PROJECT", "RECENT", c.recentSetting);
        // Returns true only when a project was opened.
        EXPECT_EQ(Commands().ReopenAtStart(c.commandLine), !c.opened.empty());
        EXPECT_TRUE(dialogs.Take().empty());  // none of these is worth a message
        if (c.opened.empty()) {
            ExpectUntitled();
        } else {
            EXPECT_EQ(project.path(), c.opened);
            EXPECT_EQ(Commands().WindowTitle(), "Snapgarner 1.1-" + c.opened);
        }
    }
    fs::current_path(startFolder);
}

TEST_F(ProjectCommandsTest, ClosingRemembersATitledProjectOnly) {
    const std::string path = MakeProject("Cats.SGP");
    ASSERT_TRUE(Commands().OpenPath(path));
    Commands().CloseProject();
    EXPECT_FALSE(project.isOpen());
    // Closing a titled project stores its path, its folder and the current lastNum. The lastNum is
    // 0 here because no suggested name was ever saved.
    EXPECT_EQ(store.Get("PROJECT", "RECENT"), path);
    EXPECT_EQ(store.Get("PROJECT", "LASTPATH"), work.path().string());
    EXPECT_EQ(store.Get("PROJECT", "LASTNUM"), "0");

    Restart();
    Commands().NewProject();
    store.Set("PROJECT", "RECENT", "unchanged");
    // Closing an untitled project leaves RECENT as it was.
    Commands().CloseProject();
    EXPECT_EQ(store.Get("PROJECT", "RECENT"), "unchanged");
}

TEST_F(ProjectCommandsTest, PasswordPromptAcceptsTheRightPasswordAfterWrongOnes) {
    const std::string path = MakeProject("Secret.SGP", "s3cret");
    const struct {
        const char* name;
        std::deque<std::optional<std::string>> typed;
        bool opened;
        std::vector<std::string> shown;
    } cases[] = {
        {"right at once", {"s3cret"}, true, {"password"}},
        {"wrong, then right",
         {"nope", "s3cret"},
         true,
         {"password", "message Invalidate Password", "password"}},
        {"wrong, then cancelled",
         {"nope", std::nullopt},
         false,
         {"password", "message Invalidate Password", "password"}},
        {"cancelled", {std::nullopt}, false, {"password"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts so the project is closed and the password is asked again.
        Restart();
        dialogs.passwords = c.typed;
        EXPECT_EQ(Commands().OpenPath(path), c.opened);
        EXPECT_EQ(dialogs.Take(), c.shown);
        if (c.opened) {
            // A wrong password shows "Invalidate Password" and then asks again. A cancel at any
            // point leaves the project untitled.
            EXPECT_EQ(project.path(), path);
        } else {
            ExpectUntitled();
        }
    }
}

TEST(PasswordPrompt, ComparesTheDigestOfAtMostThirtyTwoCharacters) {
    const std::string password(32, 'p');
    const struct {
        const char* name;
        std::string typed;
        bool accepted;
    } cases[] = {
        {"the password", password, true},
        {"longer than the box: cut to it", password + "extra", true},
        {"one character short", password.substr(1), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        int asked = 0;
        int wrong = 0;
        const PasswordPrompt prompt = MakePasswordPrompt(
            [&]() -> std::optional<std::string> {
                // The second request cancels, so a rejected password gives exactly one message and
                // then false.
                if (asked++ > 0) return std::nullopt;
                return c.typed;
            },
            [&](std::string_view text) {
                EXPECT_EQ(text, "Invalidate Password");
                ++wrong;
            });
        // The typed text is cut to 32 characters before its digest is compared. A 37-character
        // entry therefore matches, while 31 characters or an empty entry do not.
        EXPECT_EQ(prompt(Md5(password)), c.accepted) << c.name;
        EXPECT_EQ(wrong, c.accepted ? 0 : 1) << c.name;
    }
}

TEST_F(ProjectCommandsTest, AProjectOpenInAnotherProgramSaysSo) {
    const std::string path = MakeProject("Busy.SGP");
    // While this object has the file open, the commands cannot open it.
    CProjectFile other;  // holds the project's lock
    ASSERT_EQ(other.Open(path, {}), 1);
    // A locked project is the one failure here that shows a message, and it names the path.
    EXPECT_FALSE(Commands().OpenPath(path));
    EXPECT_EQ(dialogs.Take(), std::vector<std::string>{
                                  "message " + path + ": The project is open in another program."});
    ExpectUntitled();

    Restart();
    store.Set("PROJECT", "RECENT", path);
    EXPECT_FALSE(Commands().ReopenAtStart(""));
    // Reopening at start also reports the lock, unlike its silent fallbacks.
    EXPECT_EQ(dialogs.Take().size(), 1u);

    other.Close();
    // Once the other holder closes, the same path opens.
    EXPECT_TRUE(Commands().OpenPath(path));
}

TEST_F(ProjectCommandsTest, AFileThatIsNoProjectFallsBackWithoutAMessage) {
    // A failure earlier in the run must not be taken for the reason of this one.
    const std::string busy = MakeProject("Busy.SGP");
    CProjectFile other;
    ASSERT_EQ(other.Open(busy, {}), 1);
    EXPECT_FALSE(Commands().OpenPath(busy));
    dialogs.Take();

    const std::string empty = work.File("Empty.SGP");
    CProjectFile headerOnly;  // a project file without records
    // Creating and then closing leaves a file with a header but no records.
    ASSERT_EQ(headerOnly.Create(empty), 1);
    headerOnly.Close();
    EXPECT_FALSE(Commands().OpenPath(empty));
    EXPECT_TRUE(dialogs.Take().empty());
    ExpectUntitled();
}

TEST_F(ProjectCommandsTest, SetPasswordWritesTheFileOrSaysWhyNot) {
    Commands().NewProject();
    // An untitled project has no file, so SetPassword fails and explains why in a message.
    EXPECT_FALSE(Commands().SetPassword("new"));  // untitled: no file to write
    EXPECT_EQ(dialogs.Take(),
              std::vector<std::string>{"message Write project file failed.Can't save password"});

    const std::string path = MakeProject("Cats.SGP");
    ASSERT_TRUE(Commands().OpenPath(path));
    const std::string longPassword(40, 'x');
    EXPECT_TRUE(Commands().SetPassword(longPassword));
    Commands().CloseProject();
    // Only the first 32 of the 40 characters are needed to open the file.
    dialogs.passwords = {longPassword.substr(0, 32)};  // the box keeps 32 characters
    EXPECT_TRUE(Commands().OpenPath(path));
}

TEST_F(ProjectCommandsTest, RemoveTaskAsksThenDeletesThePicturesAndTheRecord) {
    const std::string path = MakeProject("Cats.SGP");
    ASSERT_TRUE(Commands().OpenPath(path));
    PictureFileRecord picture = EmptyPictureFileRecord();
    picture.taskId = 1;
    SetText(picture.savedName, "pic.jpg");
    ASSERT_TRUE(project.pictures.AddPicture(picture, nullptr));
    // Picture files lie in the project folder under their saved names.
    const std::string file = project.folder() + "pic.jpg";
    test::WriteBytes(file, {1});
    const std::string question = "question Are you sure to remove this task and it's pictures?";

    CRowProgress progress;
    // The root and an unknown id are refused before any question is asked.
    EXPECT_FALSE(Commands().RemoveTask(0, progress));  // the root: not even asked
    EXPECT_FALSE(Commands().RemoveTask(9, progress));  // no such task
    EXPECT_TRUE(dialogs.Take().empty());

    dialogs.answers = {false};
    EXPECT_FALSE(Commands().RemoveTask(1, progress));
    EXPECT_TRUE(fs::exists(file));

    CRowProgress cancelled;
    // The question is asked and answered yes, but a cancelled progress leaves both the file and
    // the record in place.
    cancelled.Cancel();
    dialogs.answers = {true};
    EXPECT_FALSE(Commands().RemoveTask(1, cancelled));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_NE(project.FindTask(1), nullptr);

    dialogs.answers = {true};
    // With a live progress, the file, the task record and the task's picture rows are all removed.
    EXPECT_TRUE(Commands().RemoveTask(1, progress));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(project.FindTask(1), nullptr);
    EXPECT_EQ(project.pictures.rows.CountForTask(1), 0);
    EXPECT_EQ(dialogs.Take(), (std::vector<std::string>{question, question, question}));
}

TEST_F(ProjectCommandsTest, RemoveTaskTellsHowManyPicturesStayed) {
    const std::string path = MakeProject("Cats.SGP");
    ASSERT_TRUE(Commands().OpenPath(path));
    PictureFileRecord picture = EmptyPictureFileRecord();
    picture.taskId = 1;
    SetText(picture.savedName, "stuck.jpg");
    ASSERT_TRUE(project.pictures.AddPicture(picture, nullptr));
    // A folder with something inside, under the picture's name, cannot be deleted as a file. It is
    // counted as one picture that stayed, and the task is still removed.
    fs::create_directories(project.folder() + "stuck.jpg/inside");  // cannot be removed
    dialogs.answers = {true};
    CRowProgress progress;
    EXPECT_TRUE(Commands().RemoveTask(1, progress));
    EXPECT_EQ(dialogs.Take().back(), "message 1 pictures of this task could not be deleted.");
    EXPECT_EQ(project.FindTask(1), nullptr);
}

}  // namespace
}  // namespace snap
