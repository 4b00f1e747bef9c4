#pragma once

// What the monitor tests share: dialogs answered from a script that log what they were asked,
// on which thread and whether a crawl was marked running at the time, and a session over a
// titled project with one task crawling a CTestSite gallery.

#include <QThread>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "crawl/testsite.h"
#include "records/settingsstore.h"
#include "store/projectdialogs.h"
#include "support/tempdir.h"
#include "ui/appsession.h"

namespace snap::test {

class CLoggedDialogs : public ProjectDialogs {
public:
    struct Entry {
        std::string text;
        QThread* thread;
        bool crawlRunning;
    };

    std::deque<bool> answers;  // Yes/No questions, No when none is left
    std::vector<Entry> log;    // messages and questions, in order
    const CAppSession* session = nullptr;

    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        Add("file dialog");
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view text) override { Add(std::string(text)); }
    bool AskQuestion(std::string_view text) override {
        Add("question " + std::string(text));
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    [[nodiscard]] std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& entry : log) texts.push_back(entry.text);
        return texts;
    }

private:
    void Add(std::string text) {
        log.push_back({std::move(text), QThread::currentThread(),
                       session != nullptr && session->crawlRunning()});
    }
};

// A gallery of pictures on a test site and a session whose project crawls it.
class CMonitorHarness {
public:
    // pictures: how many; delayMs: how long the site takes to answer each picture.
    CMonitorHarness(int pictures, int delayMs, int threads);

    // The site's picture addresses, in gallery order.
    [[nodiscard]] const std::vector<std::string>& picturePaths() const { return paths_; }
    [[nodiscard]] size_t recordedPictures() {
        return session->project().pictures.rows.AllRows().size();
    }
    [[nodiscard]] bool pauseFilesExist() const;
    // The file names of the recorded pictures, each once.
    [[nodiscard]] std::set<std::string> RecordedNames();

    TempDir home;
    CTestSite site;
    CMemorySettingsStore store;
    CLoggedDialogs dialogs;
    std::unique_ptr<CAppSession> session;
    int32_t taskId = 0;

private:
    std::vector<std::string> paths_;
};

}  // namespace snap::test
