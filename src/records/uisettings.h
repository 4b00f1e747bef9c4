#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/settingsstore.h"

namespace snap {

// The values the user interface keeps in the settings store beside AppSettings: one record per
// group of keys, each with its defaults. Every group is read and written on its own, by the
// part of the program that owns it, at the time that part needs it (the project commands at
// start and close, the drop box at close, each picture view at close, ...). A missing value
// reads as its default; values are not clamped here.

// "PROJECT": what the project commands remember between runs.
struct ProjectSettings {
    // "RECENT": the project open at the last exit.
    std::string recent;
    // "LASTPATH": the folder of the last project opened or saved, without a trailing separator.
    std::string lastPath;
    // "LASTNUM": the number of the next suggested project file name.
    int32_t lastNum = 0;
};

// "Recent File List": the recently used projects, most recent first, stored as "File1" to
// "File6".
struct RecentFileList {
    static constexpr size_t kMaxFiles = 6;

    // Puts path at the top; an entry with the same path moves there instead of being repeated,
    // and the list keeps its first kMaxFiles entries. An empty path changes nothing.
    void Add(const std::string& path);

    std::vector<std::string> files;
};

// "DragWindow": the drop box's screen position and whether it shows at start.
struct DropBoxSettings {
    int32_t left = 340;
    int32_t top = 284;
    int32_t visible = 1;
};

// "DEFAULT"/"FIRSTRUN": 1 until a start has passed the start-up check of the script engine.
struct StartupSettings {
    int32_t firstRun = 1;
};

// Widths in pixels of the detail list's seven columns ("COLUMN").
struct DetailColumnWidths {
    int32_t check = 28;        // "CHECK"
    int32_t name = 120;        // "NAME"
    int32_t size = 60;         // "SIZE"
    int32_t type = 60;         // "TYPE"
    int32_t created = 106;     // "CREAT"
    int32_t downloaded = 106;  // "DOWNLOAD"
    int32_t notes = 250;       // "NOTE"
};

// The two picture views keep the same values under different keys: the Search view's keys
// carry the prefix "S_" ("S_DETAIL", "S_SORTCOLUMN", "S_CHECK", ...).
enum class PictureViewKind { Pictures, Search };

struct PictureViewSettings {
    int32_t detail = 0;      // "DEFAULT"/"DETAIL": 1 = detail mode
    int32_t sortColumn = 5;  // "DEFAULT"/"SORTCOLUMN": the sort key (downloaded time)
    int32_t sortType = 1;    // "DEFAULT"/"SORTTYPE": 1 ascending, 0 descending
    DetailColumnWidths columns;
};

// "COPYMOVE"/"DEFAULTPATH": the folder last used by Copy to and Move to.
struct CopyMoveSettings {
    std::string defaultPath;
};

// "SEARCH": the search form's last texts and choices. The four limits are times (seconds since
// the epoch), 0 when not given.
struct SearchFormSettings {
    std::string url;               // "URL"
    std::string notes;             // "NOTE"
    int32_t profile = 0;           // "PROFILE": index in the form's profile list
    int32_t createdAfter = 0;      // "CREATEAFTER"
    int32_t createdBefore = 0;     // "CREATEBEFORE"
    int32_t downloadedAfter = 0;   // "DOWNAFTER"
    int32_t downloadedBefore = 0;  // "DOWNBEFORE"
    int32_t onlyChecked = 0;       // "ONLYCHECKED"
};

// "WindowsInfo": the layout of the main window and its docks as the window toolkit saves it,
// encoded as text by the front end ("STATE" and "GEOMETRY"); empty when none was saved.
struct WindowsInfo {
    std::string state;
    std::string geometry;
};

// Each Load replaces the record with the stored values (defaults for missing ones). Each Save
// writes every value of the record and returns false when the store cannot be written.
[[nodiscard]] ProjectSettings LoadProjectSettings(const SettingsStore& store);
[[nodiscard]] bool SaveProjectSettings(const ProjectSettings& settings, SettingsStore& store);

// Empty entries are skipped; at most kMaxFiles are read. Save clears the unused slots.
[[nodiscard]] RecentFileList LoadRecentFileList(const SettingsStore& store);
[[nodiscard]] bool SaveRecentFileList(const RecentFileList& list, SettingsStore& store);

[[nodiscard]] DropBoxSettings LoadDropBoxSettings(const SettingsStore& store);
[[nodiscard]] bool SaveDropBoxSettings(const DropBoxSettings& settings, SettingsStore& store);

[[nodiscard]] StartupSettings LoadStartupSettings(const SettingsStore& store);
[[nodiscard]] bool SaveStartupSettings(const StartupSettings& settings, SettingsStore& store);

[[nodiscard]] PictureViewSettings LoadPictureViewSettings(PictureViewKind kind,
                                                          const SettingsStore& store);
[[nodiscard]] bool SavePictureViewSettings(PictureViewKind kind,
                                           const PictureViewSettings& settings,
                                           SettingsStore& store);

[[nodiscard]] CopyMoveSettings LoadCopyMoveSettings(const SettingsStore& store);
[[nodiscard]] bool SaveCopyMoveSettings(const CopyMoveSettings& settings, SettingsStore& store);

[[nodiscard]] SearchFormSettings LoadSearchFormSettings(const SettingsStore& store);
[[nodiscard]] bool SaveSearchFormSettings(const SearchFormSettings& settings, SettingsStore& store);

[[nodiscard]] WindowsInfo LoadWindowsInfo(const SettingsStore& store);
[[nodiscard]] bool SaveWindowsInfo(const WindowsInfo& info, SettingsStore& store);

// One key of the groups above as the loads read it, for tools that list the settings.
struct UiSettingKey {
    std::string section;
    std::string key;
    bool number = false;       // false: a text
    std::string defaultValue;  // as the store holds it
};
// Every key the loads above read, group by group, with its default.
[[nodiscard]] std::vector<UiSettingKey> UiSettingKeys();

}  // namespace snap
