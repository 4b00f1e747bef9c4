#pragma once

// What the project window tests share: a session over an in-memory settings store and a
// scripted dialog interface, a way to answer the next modal dialog, and record helpers.

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "records/newrecords.h"
#include "records/settingsstore.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"

namespace snap::test {

// Answers the commands' questions from a script and logs every message.
class CScriptedDialogs : public ProjectDialogs {
public:
    std::deque<bool> answers;
    std::vector<std::string> messages;
    std::vector<std::string> questions;

    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    bool AskQuestion(std::string_view text) override {
        questions.emplace_back(text);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A session with an untitled project and the profile file in a fresh folder.
class CSessionFixture {
public:
    CSessionFixture()
        : session(store, dialogs, home.filePath(QStringLiteral("Snapgarner.prf")).toStdString(),
                  home.path().toStdString()) {
        session.commands().NewProject();
    }

    // Adds a task named name; returns its id.
    int AddTask(const char* name, bool disabled = false, int profileId = 0) {
        TaskRecord task =
            NewTaskRecord(session.project().records().front(), session.project().idCounter);
        SetText(task.name, name);
        task.options.profileId = profileId;
        const int id = session.project().AddTask(task);
        TaskRecord stored = *session.project().FindTask(id);
        stored.disabled = disabled ? 1 : 0;
        session.project().UpdateTask(id, stored);
        return id;
    }

    // Adds a profile named name; returns its id.
    int AddProfile(const char* name) {
        ProfileRecord profile =
            NewProfileRecord(session.profiles().records().front(), session.profiles().count);
        SetText(profile.name, name);
        return session.profiles().AddProfile(profile);
    }

    const TaskRecord& Task(int id) { return *session.project().FindTask(id); }

    QTemporaryDir home;
    CMemorySettingsStore store;
    CScriptedDialogs dialogs;
    CAppSession session;
};

// Runs act on the next modal window once it is shown (a dialog opened by exec()).
inline void WhenModalShown(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

}  // namespace snap::test
