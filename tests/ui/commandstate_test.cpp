// The main window's availability rules as a table: every command in every combination of the
// state that the rules read.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ui/commandstate.h"

namespace snap {
namespace {

using Tab = CommandState::ProjectTab;

// Checks CommandAvailable against a separate statement of its rules. kRules gives each command one
// Rule, Expected turns a Rule and a CommandState into the enabled flag that rule demands, and
// EveryState builds the 64 combinations of the six fields those rules read. The main test walks
// kAllCommands and stops at the first command with no rule. It then compares every state for that
// command and names the state through Describe when they differ. The other tests pin Start against
// Pause and Abort, check the marks from CommandChecked, and check the number SortKeyOf gives each
// sort command.
enum class Rule {
    Always,
    Never,
    NoCrawl,             // no crawl runs
    CrawlRuns,           // a crawl runs
    NoCrawlTasksTab,     // no crawl runs and the Tasks tab is shown
    TasksTab,            // the Tasks tab is shown
    RemovableTask,       // Tasks tab, a task other than the root selected, no crawl
    ProfilesTab,         // the Profiles tab is shown
    RemovableProfile,    // Profiles tab, a profile other than the root selected, no crawl
    PreviewPicture,      // the preview shows a picture
    PictureFileCommand,  // a picture, unless a crawl runs with "Auto select new picture" on
};

// Every command in kAllCommands needs an entry here, or the main test stops at that command. An
// entry for a command not listed in kAllCommands is never checked. The rules work only on the
// CommandState fields, so a new command with a new condition needs both a Rule value and a case in
// Expected.
const std::map<Command, Rule> kRules = {
    {Command::NewProject, Rule::NoCrawlTasksTab},
    {Command::OpenProject, Rule::NoCrawlTasksTab},
    {Command::SaveProject, Rule::Always},
    {Command::RebuildThumbnails, Rule::NoCrawl},
    {Command::OptimizeThumbnails, Rule::NoCrawl},
    {Command::OptimizeProjectData, Rule::NoCrawl},
    {Command::SetPassword, Rule::NoCrawl},
    {Command::RecentProjects, Rule::Always},
    {Command::Exit, Rule::Always},
    {Command::NewTask, Rule::TasksTab},
    {Command::RemoveTask, Rule::RemovableTask},
    {Command::RenameTask, Rule::TasksTab},
    {Command::EnableAllTasks, Rule::TasksTab},
    {Command::DisableAllTasks, Rule::TasksTab},
    {Command::Start, Rule::NoCrawl},
    {Command::Pause, Rule::CrawlRuns},
    {Command::Abort, Rule::CrawlRuns},
    {Command::NewProfile, Rule::ProfilesTab},
    {Command::RemoveProfile, Rule::RemovableProfile},
    {Command::RenameProfile, Rule::ProfilesTab},
    {Command::SearchPictures, Rule::NoCrawlTasksTab},
    {Command::SearchPicturesMenu, Rule::NoCrawlTasksTab},
    {Command::DeletePicture, Rule::PictureFileCommand},
    {Command::CopyPictureTo, Rule::PictureFileCommand},
    {Command::MovePictureTo, Rule::PictureFileCommand},
    {Command::CheckPicture, Rule::PreviewPicture},
    {Command::CheckNone, Rule::NoCrawl},
    {Command::CheckAll, Rule::NoCrawl},
    {Command::InvertChecked, Rule::NoCrawl},
    {Command::DeleteChecked, Rule::NoCrawl},
    {Command::CopyCheckedTo, Rule::NoCrawl},
    {Command::MoveCheckedTo, Rule::NoCrawl},
    {Command::WallpaperCentered, Rule::PreviewPicture},
    {Command::WallpaperTiled, Rule::PreviewPicture},
    {Command::WallpaperRestore, Rule::Always},
    {Command::PictureProperties, Rule::PreviewPicture},
    {Command::SlideShow, Rule::NoCrawl},
    {Command::ViewPicture, Rule::PreviewPicture},
    {Command::ClosePicture, Rule::Always},
    {Command::ShellOpen, Rule::PreviewPicture},
    {Command::ShellEdit, Rule::PreviewPicture},
    {Command::ShowInBrowser, Rule::Always},
    {Command::ToggleToolbar, Rule::Always},
    {Command::ToggleStatusBar, Rule::Always},
    {Command::ToggleProjectWindow, Rule::Always},
    {Command::TogglePreviewWindow, Rule::Always},
    {Command::ToggleDropBox, Rule::Always},
    {Command::ViewThumbnails, Rule::Always},
    {Command::ViewDetail, Rule::Always},
    {Command::SortByName, Rule::Always},
    {Command::SortByType, Rule::Always},
    {Command::SortBySize, Rule::Always},
    {Command::SortByCreateTime, Rule::Always},
    {Command::SortByDownloadTime, Rule::Always},
    {Command::SortByNotes, Rule::Always},
    {Command::SortByReferrer, Rule::Always},
    {Command::SortByWidth, Rule::Always},
    {Command::SortByHeight, Rule::Always},
    {Command::SortByArea, Rule::Always},
    {Command::SortByDefinition, Rule::Always},
    {Command::Options, Rule::NoCrawl},
    {Command::HelpContents, Rule::Always},
    {Command::HelpSearch, Rule::Always},
    {Command::HelpIndex, Rule::Always},
    {Command::WhatsThis, Rule::Always},
    {Command::ContextHelp, Rule::Always},
    {Command::TutorOnline, Rule::Always},
    {Command::HomePage, Rule::Always},
    {Command::About, Rule::Always},
    {Command::NextPane, Rule::Always},
    {Command::PreviousPane, Rule::Always},
};

// Works the expected flag out from the state alone, without calling CommandAvailable, so the two
// can disagree. tasks is true only for Tab::Tasks, and any other tab counts as the Profiles tab.
// Example for PictureFileCommand: picture=1, crawl=1, autosel=1 gives 1 && !(1 && 1), which is
// false; with autosel=0 it gives true.
bool Expected(Rule rule, const CommandState& s) {
    const bool tasks = s.projectTab == Tab::Tasks;
    switch (rule) {
        case Rule::Always:
            return true;
        case Rule::Never:
            return false;
        case Rule::NoCrawl:
            return !s.crawlRunning;
        case Rule::CrawlRuns:
            return s.crawlRunning;
        case Rule::NoCrawlTasksTab:
            return !s.crawlRunning && tasks;
        case Rule::TasksTab:
            return tasks;
        case Rule::RemovableTask:
            return tasks && s.taskSelected && !s.crawlRunning;
        case Rule::ProfilesTab:
            return !tasks;
        case Rule::RemovableProfile:
            return !tasks && s.profileSelected && !s.crawlRunning;
        case Rule::PreviewPicture:
            return s.previewHasPicture;
        case Rule::PictureFileCommand:
            return s.previewHasPicture && !(s.crawlRunning && s.autoSelect);
    }
    // Every case returns, so this line runs only for a Rule value outside the enumerators; it also
    // gives the function a return on every path.
    return false;
}

// Every combination of the values the availability rules read.
std::vector<CommandState> EveryState() {
    std::vector<CommandState> states;
    // Each of the six low bits drives one field, so 0 to 63 gives every combination exactly once.
    // Example: bits = 37 (32 + 4 + 1) gives a running crawl, the Tasks tab, a task selected, no
    // profile, no picture and autoSelect on.
    for (int bits = 0; bits < 64; ++bits) {
        // Fields that no rule reads keep the defaults CommandState gives them.
        CommandState s;
        s.crawlRunning = bits & 1;
        s.projectTab = (bits & 2) ? Tab::Profiles : Tab::Tasks;
        s.taskSelected = bits & 4;
        s.profileSelected = bits & 8;
        s.previewHasPicture = bits & 16;
        s.autoSelect = bits & 32;
        states.push_back(s);
    }
    return states;
}

// Builds a one-line summary for failure messages. For bits = 37 it reads "crawl=1 tab=tasks task=1
// profile=0 picture=0 autosel=1".
std::string Describe(const CommandState& s) {
    return std::string("crawl=") + (s.crawlRunning ? "1" : "0") +
           " tab=" + (s.projectTab == Tab::Tasks ? "tasks" : "profiles") +
           " task=" + (s.taskSelected ? "1" : "0") + " profile=" + (s.profileSelected ? "1" : "0") +
           " picture=" + (s.previewHasPicture ? "1" : "0") +
           " autosel=" + (s.autoSelect ? "1" : "0");
}

// Checks each command in all 64 states, so a rule that is wrong in a single combination still
// fails, and the message names that combination.
TEST(CommandAvailability, EveryCommandInEveryStateFollowsItsRule) {
    for (const Command command : kAllCommands) {
        const auto rule = kRules.find(command);
        // ASSERT_NE ends the whole test at the first command with no rule, so the commands after
        // it go unchecked until it gets one.
        ASSERT_NE(rule, kRules.end()) << "no rule for command " << static_cast<int>(command);
        for (const CommandState& state : EveryState()) {
            // The command is printed as its integer value, because no name table is at hand.
            EXPECT_EQ(CommandAvailable(command, state), Expected(rule->second, state))
                << "command " << static_cast<int>(command) << " in " << Describe(state);
        }
    }
}

// This test relies on a default CommandState meaning that no crawl runs; only crawlRunning differs
// between the two states.
TEST(CommandAvailability, ACrawlTogglesStartAgainstPauseAndAbort) {
    CommandState idle;
    CommandState running;
    running.crawlRunning = true;
    EXPECT_TRUE(CommandAvailable(Command::Start, idle));
    EXPECT_FALSE(CommandAvailable(Command::Pause, idle));
    EXPECT_FALSE(CommandAvailable(Command::Abort, idle));
    EXPECT_FALSE(CommandAvailable(Command::Start, running));
    EXPECT_TRUE(CommandAvailable(Command::Pause, running));
    EXPECT_TRUE(CommandAvailable(Command::Abort, running));
}

// sortKey 8 is the key that the SortKeys test maps to SortByWidth, so only that sort command may
// be marked.
TEST(CommandChecks, MarksFollowWhatIsShownAndTheViewsModeAndSort) {
    CommandState s;
    s.toolbarShown = false;
    s.statusBarShown = true;
    s.projectWindowShown = false;
    s.previewWindowShown = true;
    s.dropBoxShown = true;
    s.detailMode = true;
    s.sortKey = 8;
    EXPECT_FALSE(CommandChecked(Command::ToggleToolbar, s));
    EXPECT_TRUE(CommandChecked(Command::ToggleStatusBar, s));
    EXPECT_FALSE(CommandChecked(Command::ToggleProjectWindow, s));
    EXPECT_TRUE(CommandChecked(Command::TogglePreviewWindow, s));
    EXPECT_TRUE(CommandChecked(Command::ToggleDropBox, s));
    EXPECT_TRUE(CommandChecked(Command::ViewDetail, s));
    EXPECT_FALSE(CommandChecked(Command::ViewThumbnails, s));
    // SortKeyOf gives 0 for a command that does not sort, so the loop visits only the eleven sort
    // commands.
    for (const Command command : kAllCommands) {
        if (SortKeyOf(command) == 0) continue;
        EXPECT_EQ(CommandChecked(command, s), command == Command::SortByWidth)
            << static_cast<int>(command);
    }
}

// The three steps show that the mark needs both flags: checked without a picture is unmarked, both
// flags together are marked, and a picture that is not checked is unmarked.
TEST(CommandChecks, CheckMarkNeedsACheckedPreviewPicture) {
    CommandState s;
    s.previewPictureChecked = true;
    EXPECT_FALSE(CommandChecked(Command::CheckPicture, s));
    s.previewHasPicture = true;
    EXPECT_TRUE(CommandChecked(Command::CheckPicture, s));
    s.previewPictureChecked = false;
    EXPECT_FALSE(CommandChecked(Command::CheckPicture, s));
}

// Any command missing from this map must give 0. That covers every command that does not sort, and
// it also catches a sort command given a key by mistake.
TEST(SortKeys, EachSortCommandChoosesItsKey) {
    const std::map<Command, int> keys = {
        {Command::SortByName, 1},         {Command::SortBySize, 2},
        {Command::SortByType, 3},         {Command::SortByCreateTime, 4},
        {Command::SortByDownloadTime, 5}, {Command::SortByNotes, 6},
        {Command::SortByReferrer, 7},     {Command::SortByWidth, 8},
        {Command::SortByHeight, 9},       {Command::SortByArea, 10},
        {Command::SortByDefinition, 11},
    };
    for (const Command command : kAllCommands) {
        const auto key = keys.find(command);
        // key == keys.end() picks the expected 0 for commands outside the map. Otherwise the
        // mapped key is expected, e.g. 8 for SortByWidth.
        EXPECT_EQ(SortKeyOf(command), key == keys.end() ? 0 : key->second)
            << static_cast<int>(command);
    }
}

}  // namespace
}  // namespace snap
