#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/md5.h"
#include "records/records.h"
#include "store/idrecordlist.h"
#include "store/picturebase.h"

namespace snap {

// Asked when a protected project is opened: shows the password prompt and returns true once
// the user typed a password whose MD5 digest equals the stored one, false when cancelled.
using PasswordPrompt = std::function<bool(const Md5Digest& storedDigest)>;

// The open project: the ".SGP" file with its header and task records, the project folder
// beside it and the picture database in that folder. Owned by the user-interface thread.
//
// While a project is open, its file is held under an exclusive advisory lock, so a second
// program cannot open the same project for writing.
class CProjectFile {
public:
    CProjectFile() = default;
    CProjectFile(const CProjectFile&) = delete;
    CProjectFile& operator=(const CProjectFile&) = delete;
    ~CProjectFile() { Close(); }

    static constexpr int32_t kRecordSize = 3500;
    static constexpr int32_t kHeaderSize = 2254;

    // Each returns 1 on success and 0 on failure, with lastError set as documented in errors.h.
    [[nodiscard]] int Create(const std::string& path);
    [[nodiscard]] int Open(const std::string& path, const PasswordPrompt& prompt);
    [[nodiscard]] int Save();
    // Stores (non-empty text) or removes (empty text) the password in the open file. The
    // in-memory password is unchanged; the new one applies from the next Open.
    [[nodiscard]] int SetPassword(std::string_view text);
    void Close();
    void Reset();

    // Task list. AddTask gives a record with a non-zero id the next id; returns the id, or -1.
    int32_t AddTask(const TaskRecord& record);
    // Returns the new recordCount, or -1 when no record has the id.
    int32_t RemoveTask(int32_t id);
    // Returns 0 when no record has the id, else 1 (replacing it only when a field differs).
    int UpdateTask(int32_t id, const TaskRecord& record);
    [[nodiscard]] const TaskRecord* FindTask(int32_t id) const;
    [[nodiscard]] const std::vector<TaskRecord>& records() const { return tasks_.records(); }

    // The path of the open project file; empty while untitled.
    [[nodiscard]] const std::string& path() const { return path_; }
    // The project folder (with its trailing separator); empty while untitled.
    [[nodiscard]] std::string folder() const;
    [[nodiscard]] bool isOpen() const { return fd_.valid(); }
    [[nodiscard]] bool passwordProtected() const { return passwordFlag == '1'; }
    [[nodiscard]] Md5Digest passwordDigest() const;

    int32_t recordCount = 0;
    int32_t idCounter = 0;
    char passwordFlag = 0;
    uint8_t passwordArea[31] = {};  // the digest in the first 16 bytes
    char reservedText[63] = {};
    int32_t created = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
    ProjectOptions options = {};
    CPictureBase pictures;
    int lastError = 0;
    // The system's error number behind a file that could not be opened (kErrOpenFile), else 0.
    int lastSystemError = 0;
    // Set when the last Create or Open failed because of the picture database (lastError is
    // then its code; PictureBaseErrorText names the file).
    bool pictureBaseFailed = false;
    bool modified = false;

private:
    [[nodiscard]] int OpenPictureBase(bool createNew);
    [[nodiscard]] std::vector<uint8_t> SerializedHeader() const;

    IdRecordList<TaskRecord> tasks_;
    std::string path_;
    CUniqueFd fd_;
};

// A short text that tells the user why a project could not be opened or saved; systemError
// (lastSystemError) adds the system's reason.
[[nodiscard]] std::string ProjectErrorText(int lastError, int systemError = 0);

}  // namespace snap
