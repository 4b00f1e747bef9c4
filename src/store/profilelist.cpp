/*
 * Keeps the picture-filter profiles in memory and moves them to and from the profile file as one
 * image: a little-endian nextId followed by fixed-size records. LoadProfiles reads and parses that
 * image and falls back to a lone root profile when no record is read. The Add, Remove and Update
 * methods edit the IdRecordList and set modified, which SaveProfiles checks before rewriting the
 * whole file. ProfileRemovalRefusal says whether a task or the open form still uses a profile, and
 * BuildCrawlEntry picks the profile values a task's crawl gets.
 */
#include "store/profilelist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/bytes.h"
#include "common/fileio.h"
#include "common/fixedtext.h"
#include "store/errors.h"
#include "store/projectfile.h"

namespace snap {
namespace {

// Far more than any installation keeps (a million profiles is 124 MB); bounds what a
// damaged or hostile file can make us allocate.
constexpr size_t kMaxProfileFileBytes = size_t{256} << 20;

}  // namespace

bool ParseProfileImage(std::span<const uint8_t> bytes, int32_t& nextId,
                       std::vector<ProfileRecord>& records) {
    records.clear();
    // An image shorter than the 4-byte nextId leaves records empty and nextId untouched.
    if (bytes.size() < 4) return false;
    nextId = LoadLE<int32_t>(bytes, 0);
    // Integer division drops a trailing partial record: an image of 4 bytes plus two and a half
    // records gives count 2.
    const size_t count = (bytes.size() - 4) / sizeof(ProfileRecord);
    records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        RecordFromBytes(records[i], bytes.subspan(4 + i * sizeof(ProfileRecord)));
    }
    return true;
}

bool CProfileList::LoadProfiles(const std::string& path) {
    // Cleared first so that a failed read never leaves earlier profiles behind; count is kept
    // equal to the stored size.
    profiles_.storage().clear();
    count = 0;
    bool loaded = false;
    try {
        const auto image = ReadWholeFile(path, kMaxProfileFileBytes);
        if (image && ParseProfileImage(*image, nextId, profiles_.storage())) {
            count = static_cast<int32_t>(profiles_.storage().size());
            // A file holding only nextId parses but does not count as loaded, so the root profile
            // is added below.
            loaded = count > 0;
        }
    } catch (const std::bad_alloc&) {
        // Records read before the allocation failed are discarded, so the fallback below starts
        // from an empty list.
        lastError = kErrNoMemory;
        profiles_.storage().clear();
        count = 0;
    }
    if (!loaded) {
        // The root gets id 0, which ProfileRemovalRefusal refuses to remove; AddProfile marks the
        // list modified, so the next save writes the file.
        ProfileRecord root = DefaultProfile();
        SetText(root.name, "Profile");
        root.id = 0;
        AddProfile(root);
    }
    return loaded;
}

bool CProfileList::SaveProfiles(const std::string& path) {
    // An unmodified list writes nothing and still counts as saved.
    if (!modified) return true;
    std::vector<uint8_t> image(4 + records().size() * sizeof(ProfileRecord));
    StoreLE<int32_t>(image, 0, nextId);
    for (size_t i = 0; i < records().size(); ++i) {
        RecordToBytes(records()[i], std::span(image).subspan(4 + i * sizeof(ProfileRecord)));
    }
    return WriteFileReplacing(path, image);
}

int32_t CProfileList::AddProfile(const ProfileRecord& record) {
    // A negative id from Add is taken as an allocation failure.
    const int32_t id = profiles_.Add(record, nextId, count);
    if (id < 0) {
        lastError = kErrNoMemory;
        return -1;
    }
    modified = true;
    return id;
}

int32_t CProfileList::RemoveProfile(int32_t id) {
    if (!profiles_.Remove(id)) return -1;
    // count follows the list only after Remove found the id.
    --count;
    modified = true;
    return count;
}

int CProfileList::UpdateProfile(int32_t id, const ProfileRecord& record) {
    const auto update = profiles_.Replace(id, record, SameProfile);
    if (update == IdRecordList<ProfileRecord>::Update::NotFound) return 0;
    // An identical record (per SameProfile) is found but leaves modified alone, so storing an
    // unchanged form causes no rewrite.
    if (update == IdRecordList<ProfileRecord>::Update::Replaced) modified = true;
    return 1;
}

const ProfileRecord* CProfileList::FindProfile(int32_t id) const {
    return profiles_.Find(id);
}

std::optional<std::string> ProfileRemovalRefusal(int32_t profileId, const CProjectFile* project,
                                                 std::optional<int32_t> formProfileId) {
    static const std::string kDefaultInUse =
        "Sorry,can't remove this profile,the project default option is using it.";
    // The root is refused before any task is looked at.
    if (profileId == 0) return "The root profile cannot be removed.";
    if (project) {
        // The first task naming the profile decides the message; task id 0 is the project default
        // record.
        for (const TaskRecord& task : project->records()) {
            if (task.options.profileId != profileId) continue;
            if (task.id == 0) return kDefaultInUse;
            // snprintf cuts a long task name so the message fits 160 bytes.
            char message[160];
            std::snprintf(message, sizeof message,
                          "Sorry,can't remove this profile,the task '%s' is using it.",
                          std::string(GetText(task.name)).c_str());
            return std::string(message);
        }
    }
    // The profile chosen in the open form counts as the project default, even without a project.
    if (formProfileId == profileId) return kDefaultInUse;
    return std::nullopt;
}

CrawlEntry BuildCrawlEntry(const TaskRecord& task, const CProfileList& profiles) {
    CrawlEntry entry;
    // Every byte, padding included, starts at zero before the fields are set.
    std::memset(&entry, 0, sizeof entry);
    entry.profile = DefaultProfile();
    entry.taskId = task.id;
    entry.todaysPages = ReadsTodaysPages(task) ? 1 : 0;
    // With only the root profile the defaults are kept whatever profileId the task names; with
    // more, an unknown id also keeps the defaults.
    if (profiles.count > 1) {
        if (const ProfileRecord* profile = profiles.FindProfile(task.options.profileId)) {
            entry.profile = *profile;
        }
    }
    entry.options = task.options;
    entry.pending = 0;
    return entry;
}

}  // namespace snap
