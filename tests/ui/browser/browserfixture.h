#pragma once

#include <memory>
#include <string>

#include "../scripteddialogs.h"
#include "records/settingsstore.h"
#include "support/tempdir.h"
#include "ui/appsession.h"
#include "ui/browser/picturedialogs.h"

namespace snap::test {

// Answers the picture commands' file and folder dialogs from a script and logs what they ask.
class CScriptedFileDialogs : public PictureFileDialogs {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> log;

    std::optional<std::string> AskTargetFile(const std::string& initialPath,
                                             const std::string& extension) override {
        log.push_back("file " + initialPath + " ." + extension);
        return Next();
    }
    std::optional<std::string> AskTargetFolder(const std::string& startFolder) override {
        log.push_back("folder " + startFolder);
        return Next();
    }

private:
    std::optional<std::string> Next() {
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> next = answers.front();
        answers.pop_front();
        return next;
    }
};

// A session over a temporary home, an in-memory settings store and a project "Cats.SGP" with
// `pictures` pictures of task 1 (each with a small stored thumbnail and a referrer address).
struct CBrowserFixture {
    explicit CBrowserFixture(int pictures = 0, int perPage = 24);

    // Adds a picture of the task, named "pNNN.jpg", with the given referrer.
    void AddPicture(int taskId, const std::string& url);

    TempDir home;
    CMemorySettingsStore store;
    CScriptedDialogs dialogs;
    std::unique_ptr<CAppSession> session;
    int added = 0;
};

}  // namespace snap::test
