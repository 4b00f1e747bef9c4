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

template <typename List>
auto FindById(List& list, int32_t id) {
    return std::find_if(list.begin(), list.end(), [id](const auto& r) { return r.id == id; });
}

}  // namespace

bool ParseProfileImage(std::span<const uint8_t> bytes, int32_t& nextId,
                       std::vector<ProfileRecord>& records) {
    records.clear();
    if (bytes.size() < 4) return false;
    nextId = LoadLE<int32_t>(bytes, 0);
    const size_t count = (bytes.size() - 4) / sizeof(ProfileRecord);
    records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        RecordFromBytes(records[i], bytes.subspan(4 + i * sizeof(ProfileRecord)));
    }
    return true;
}

bool CProfileList::LoadProfiles(const std::string& path) {
    records_.clear();
    count = 0;
    bool loaded = false;
    try {
        const auto image = ReadWholeFile(path, kMaxProfileFileBytes);
        if (image && ParseProfileImage(*image, nextId, records_)) {
            count = static_cast<int32_t>(records_.size());
            loaded = count > 0;
        }
    } catch (const std::bad_alloc&) {
        lastError = kErrNoMemory;
        records_.clear();
        count = 0;
    }
    if (!loaded) {
        ProfileRecord root = DefaultProfile();
        SetText(root.name, "Profile");
        root.id = 0;
        AddProfile(root);
    }
    return loaded;
}

bool CProfileList::SaveProfiles(const std::string& path) {
    if (!modified) return true;
    std::vector<uint8_t> image(4 + records_.size() * sizeof(ProfileRecord));
    StoreLE<int32_t>(image, 0, nextId);
    for (size_t i = 0; i < records_.size(); ++i) {
        RecordToBytes(records_[i], std::span(image).subspan(4 + i * sizeof(ProfileRecord)));
    }
    return WriteFileReplacing(path, image);
}

int32_t CProfileList::AddProfile(const ProfileRecord& record) {
    ProfileRecord copy = record;
    if (copy.id != 0) copy.id = nextId + 1;
    try {
        records_.push_back(copy);
    } catch (const std::bad_alloc&) {
        lastError = kErrNoMemory;
        return -1;
    }
    if (copy.id != 0) {
        ++nextId;
        ++count;
    }
    modified = true;
    return copy.id;
}

int32_t CProfileList::RemoveProfile(int32_t id) {
    const auto it = FindById(records_, id);
    if (it == records_.end()) return -1;
    records_.erase(it);
    --count;
    modified = true;
    return count;
}

int CProfileList::UpdateProfile(int32_t id, const ProfileRecord& record) {
    const auto it = FindById(records_, id);
    if (it == records_.end()) return 0;
    if (!SameProfile(*it, record)) {
        *it = record;
        modified = true;
    }
    return 1;
}

const ProfileRecord* CProfileList::FindProfile(int32_t id) const {
    const auto it = FindById(records_, id);
    return it == records_.end() ? nullptr : &*it;
}

std::optional<std::string> ProfileRemovalRefusal(int32_t profileId, const CProjectFile* project,
                                                 std::optional<int32_t> formProfileId) {
    static const std::string kDefaultInUse =
        "Sorry,can't remove this profile,the project default option is using it.";
    if (profileId == 0) return "The root profile cannot be removed.";
    if (project) {
        for (const TaskRecord& task : project->records()) {
            if (task.options.profileId != profileId) continue;
            if (task.id == 0) return kDefaultInUse;
            char message[160];
            std::snprintf(message, sizeof message,
                          "Sorry,can't remove this profile,the task '%s' is using it.",
                          std::string(GetText(task.name)).c_str());
            return std::string(message);
        }
    }
    if (formProfileId == profileId) return kDefaultInUse;
    return std::nullopt;
}

CrawlEntry BuildCrawlEntry(const TaskRecord& task, const CProfileList& profiles) {
    CrawlEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.profile = DefaultProfile();
    entry.taskId = task.id;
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
