#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/records.h"
#include "store/idrecordlist.h"

namespace snap {

class CProjectFile;

// The picture-filter profiles of this installation, kept in the profile file "Snapgarner.prf":
// a 4-byte nextId, then 124-byte profile records, root first, to the end of the file.
// Owned by the user-interface thread.
class CProfileList {
public:
    static constexpr const char* kFileName = "Snapgarner.prf";

    // Reads the profile file. When it holds no record (or is missing), the list gets the root
    // profile "Profile" with the default values. Returns true when a record was read.
    bool LoadProfiles(const std::string& path);
    // Rewrites the whole file when the list was modified. False when it cannot be written.
    [[nodiscard]] bool SaveProfiles(const std::string& path);

    // As the task list: a non-zero id becomes nextId + 1. Returns the id, or -1.
    int32_t AddProfile(const ProfileRecord& record);
    // Returns the new count, or -1 when no profile has the id.
    int32_t RemoveProfile(int32_t id);
    // Returns 0 when no profile has the id, else 1 (replacing it only when a field differs).
    int UpdateProfile(int32_t id, const ProfileRecord& record);
    [[nodiscard]] const ProfileRecord* FindProfile(int32_t id) const;
    [[nodiscard]] const std::vector<ProfileRecord>& records() const { return profiles_.records(); }

    int32_t nextId = 0;
    int32_t count = 0;
    int lastError = 0;
    bool modified = false;

private:
    IdRecordList<ProfileRecord> profiles_;
};

// Reads a profile file image into nextId and the whole records; a partial record at the end
// is dropped. Returns false when the image is shorter than nextId.
[[nodiscard]] bool ParseProfileImage(std::span<const uint8_t> bytes, int32_t& nextId,
                                     std::vector<ProfileRecord>& records);

// Why a profile cannot be removed, or nothing when it can. formProfileId is the profile
// chosen in the task option form, when that form is shown.
[[nodiscard]] std::optional<std::string> ProfileRemovalRefusal(
    int32_t profileId, const CProjectFile* project, std::optional<int32_t> formProfileId);

// The crawl entry of an enabled task: the task's options with its profile when the list has
// more than one profile and holds the one named, else the default profile values.
[[nodiscard]] CrawlEntry BuildCrawlEntry(const TaskRecord& task, const CProfileList& profiles);

}  // namespace snap
