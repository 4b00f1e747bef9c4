#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/projectdialogs.h"

namespace snap::test {

// Answers the project commands' questions from a script and logs, in order, everything they
// ask and show. An unscripted question is cancelled (or answered No).
class CScriptedDialogs : public ProjectDialogs {
public:
    std::deque<std::optional<std::string>> fileNames;
    std::deque<std::optional<std::string>> passwords;
    std::deque<bool> answers;
    std::vector<std::string> log;

    std::optional<std::string> AskFileName(FileDialogKind kind,
                                           const std::string& initialName) override {
        log.push_back((kind == FileDialogKind::Open ? "open " : "save ") + initialName);
        return Next(fileNames);
    }
    std::optional<std::string> AskPassword() override {
        log.emplace_back("password");
        return Next(passwords);
    }
    void ShowMessage(std::string_view text) override {
        log.push_back("message " + std::string(text));
    }
    bool AskQuestion(std::string_view text) override {
        log.push_back("question " + std::string(text));
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Everything asked and shown since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& script) {
        if (script.empty()) return std::nullopt;
        std::optional<std::string> next = script.front();
        script.pop_front();
        return next;
    }
};

}  // namespace snap::test
