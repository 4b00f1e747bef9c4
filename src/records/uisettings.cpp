/*
 * Loads and saves each user-interface settings group by naming its fields once in a VisitFields
 * function and running that function with a reading, writing or describing visitor. A load starts
 * from a default-constructed record, so a field keeps its default when the store lacks its key. A
 * save writes every field and then returns the result of Sync. The recent-file list and the two
 * picture views have their own loops and key names. UiSettingKeys runs the describer over default
 * records through the same visit functions the loads use.
 */
#include "records/uisettings.h"

#include <algorithm>

namespace snap {
namespace {

// Every group names its values once, in a function that hands each (section, key, field) to a
// visitor; loading and saving are the two visitors below.

template <typename Visit>
void VisitFields(ProjectSettings& s, Visit&& visit) {
    // These are the names in the file, so renaming one leaves values already stored under the old
    // name unread. The order here is also the order UiSettingKeys lists. Each field must be an
    // int32_t or a std::string, the only types the visitors accept.
    visit("PROJECT", "RECENT", s.recent);
    visit("PROJECT", "LASTPATH", s.lastPath);
    visit("PROJECT", "LASTNUM", s.lastNum);
}

template <typename Visit>
void VisitFields(DropBoxSettings& s, Visit&& visit) {
    visit("DragWindow", "Left", s.left);
    visit("DragWindow", "Top", s.top);
    // Stored as an integer, 1 or 0, not as a bool.
    visit("DragWindow", "Visible", s.visible);
}

template <typename Visit>
void VisitFields(StartupSettings& s, Visit&& visit) {
    visit("DEFAULT", "FIRSTRUN", s.firstRun);
}

template <typename Visit>
void VisitFields(CopyMoveSettings& s, Visit&& visit) {
    visit("COPYMOVE", "DEFAULTPATH", s.defaultPath);
}

template <typename Visit>
void VisitFields(SearchFormSettings& s, Visit&& visit) {
    visit("SEARCH", "URL", s.url);
    visit("SEARCH", "NOTE", s.notes);
    visit("SEARCH", "PROFILE", s.profile);
    visit("SEARCH", "CREATEAFTER", s.createdAfter);
    visit("SEARCH", "CREATEBEFORE", s.createdBefore);
    visit("SEARCH", "DOWNAFTER", s.downloadedAfter);
    visit("SEARCH", "DOWNBEFORE", s.downloadedBefore);
    visit("SEARCH", "ONLYCHECKED", s.onlyChecked);
}

template <typename Visit>
void VisitFields(WindowsInfo& s, Visit&& visit) {
    visit("WindowsInfo", "STATE", s.state);
    visit("WindowsInfo", "GEOMETRY", s.geometry);
}

template <typename Visit>
void VisitPictureViewFields(PictureViewKind kind, PictureViewSettings& s, Visit&& visit) {
    // The Pictures view uses the bare names and the Search view prefixes each key, "DETAIL"
    // against "S_DETAIL". Both keep the sections "DEFAULT" and "COLUMN".
    const std::string prefix = kind == PictureViewKind::Search ? "S_" : "";
    visit("DEFAULT", prefix + "DETAIL", s.detail);
    visit("DEFAULT", prefix + "SORTCOLUMN", s.sortColumn);
    visit("DEFAULT", prefix + "SORTTYPE", s.sortType);
    visit("COLUMN", prefix + "CHECK", s.columns.check);
    visit("COLUMN", prefix + "NAME", s.columns.name);
    visit("COLUMN", prefix + "SIZE", s.columns.size);
    visit("COLUMN", prefix + "TYPE", s.columns.type);
    visit("COLUMN", prefix + "CREAT", s.columns.created);
    visit("COLUMN", prefix + "DOWNLOAD", s.columns.downloaded);
    visit("COLUMN", prefix + "NOTE", s.columns.notes);
}

// Reads each field over its current value, which is the default.
struct Reader {
    const SettingsStore& store;
    void operator()(const std::string& section, const std::string& key, int32_t& value) const {
        // The current value is the fallback, so a missing key or a text with no leading digit
        // leaves the default, while "8080x" reads as 8080.
        value = store.GetInt(section, key, value);
    }
    void operator()(const std::string& section, const std::string& key, std::string& value) const {
        // A stored empty text is returned as it is, so it replaces a non-empty default.
        value = store.GetText(section, key, value);
    }
};

struct Writer {
    SettingsStore& store;
    void operator()(const std::string& section, const std::string& key, int32_t value) const {
        // Written in decimal, the form LeadingInt reads back.
        store.SetInt(section, key, value);
    }
    void operator()(const std::string& section, const std::string& key,
                    const std::string& value) const {
        store.Set(section, key, value);
    }
};

// Names each field with its default (the value it holds).
struct Describer {
    std::vector<UiSettingKey>& keys;
    void operator()(const std::string& section, const std::string& key, int32_t value) const {
        // The default is rendered with std::to_string, the same form SetInt writes.
        keys.push_back({section, key, true, std::to_string(value)});
    }
    void operator()(const std::string& section, const std::string& key,
                    const std::string& value) const {
        keys.push_back({section, key, false, value});
    }
};

template <typename Settings>
void Describe(std::vector<UiSettingKey>& keys) {
    // A default-constructed record holds the header's defaults, and these become the listed
    // default values.
    Settings defaults;
    VisitFields(defaults, Describer{keys});
}

template <typename Settings>
Settings Load(const SettingsStore& store) {
    Settings settings;
    VisitFields(settings, Reader{store});
    return settings;
}

template <typename Settings>
bool Save(Settings settings, SettingsStore& store) {
    VisitFields(settings, Writer{store});
    // The values are already set in the store even when Sync fails.
    return store.Sync();
}

constexpr const char* kRecentSection = "Recent File List";

std::string RecentKey(size_t index) {
    // Turns a zero-based index into a one-based key: index 0 gives "File1", index 5 gives "File6".
    return "File" + std::to_string(index + 1);
}

}  // namespace

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Adding "a" to ["b","a"] gives ["a","b"]; the comparison is exact, so paths differing only in
    // case stay separate.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
}

ProjectSettings LoadProjectSettings(const SettingsStore& store) {
    return Load<ProjectSettings>(store);
}

bool SaveProjectSettings(const ProjectSettings& settings, SettingsStore& store) {
    return Save(settings, store);
}

RecentFileList LoadRecentFileList(const SettingsStore& store) {
    RecentFileList list;
    for (size_t i = 0; i < RecentFileList::kMaxFiles; ++i) {
        // A missing or empty slot is skipped and later slots close the gap: File1="a", File2="",
        // File3="b" load as ["a","b"].
        std::string path = store.GetText(kRecentSection, RecentKey(i));
        if (!path.empty()) list.files.push_back(std::move(path));
    }
    return list;
}

bool SaveRecentFileList(const RecentFileList& list, SettingsStore& store) {
    for (size_t i = 0; i < RecentFileList::kMaxFiles; ++i) {
        // A shorter list writes empty text to the unused slots, so no stale entries remain.
        // Entries past kMaxFiles are not written.
        store.Set(kRecentSection, RecentKey(i), i < list.files.size() ? list.files[i] : "");
    }
    return store.Sync();
}

DropBoxSettings LoadDropBoxSettings(const SettingsStore& store) {
    return Load<DropBoxSettings>(store);
}

bool SaveDropBoxSettings(const DropBoxSettings& settings, SettingsStore& store) {
    return Save(settings, store);
}

StartupSettings LoadStartupSettings(const SettingsStore& store) {
    return Load<StartupSettings>(store);
}

bool SaveStartupSettings(const StartupSettings& settings, SettingsStore& store) {
    return Save(settings, store);
}

PictureViewSettings LoadPictureViewSettings(PictureViewKind kind, const SettingsStore& store) {
    PictureViewSettings settings;
    VisitPictureViewFields(kind, settings, Reader{store});
    return settings;
}

bool SavePictureViewSettings(PictureViewKind kind, const PictureViewSettings& settings,
                             SettingsStore& store) {
    // A copy is needed because the visitors take a non-const record.
    PictureViewSettings copy = settings;
    VisitPictureViewFields(kind, copy, Writer{store});
    return store.Sync();
}

CopyMoveSettings LoadCopyMoveSettings(const SettingsStore& store) {
    return Load<CopyMoveSettings>(store);
}

bool SaveCopyMoveSettings(const CopyMoveSettings& settings, SettingsStore& store) {
    return Save(settings, store);
}

SearchFormSettings LoadSearchFormSettings(const SettingsStore& store) {
    return Load<SearchFormSettings>(store);
}

bool SaveSearchFormSettings(const SearchFormSettings& settings, SettingsStore& store) {
    return Save(settings, store);
}

WindowsInfo LoadWindowsInfo(const SettingsStore& store) {
    return Load<WindowsInfo>(store);
}

bool SaveWindowsInfo(const WindowsInfo& info, SettingsStore& store) {
    return Save(info, store);
}

std::vector<UiSettingKey> UiSettingKeys() {
    std::vector<UiSettingKey> keys;
    Describe<ProjectSettings>(keys);
    for (size_t i = 0; i < RecentFileList::kMaxFiles; ++i) {
        // The recent slots are listed as texts with an empty default, between the PROJECT and
        // DragWindow groups.
        keys.push_back({kRecentSection, RecentKey(i), false, ""});
    }
    Describe<DropBoxSettings>(keys);
    Describe<StartupSettings>(keys);
    // Both views are listed: the Pictures keys first, then the "S_" keys.
    for (const PictureViewKind kind : {PictureViewKind::Pictures, PictureViewKind::Search}) {
        PictureViewSettings defaults;
        VisitPictureViewFields(kind, defaults, Describer{keys});
    }
    Describe<CopyMoveSettings>(keys);
    Describe<SearchFormSettings>(keys);
    Describe<WindowsInfo>(keys);
    return keys;
}

}  // namespace snap
