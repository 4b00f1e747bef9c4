#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace snap::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
    [[nodiscard]] QJsonDocument json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out));
    }
};

inline std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a shell command: its stdout and exit status.
inline CliResult RunShell(const std::string& command) {
    CliResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs snapgarner-cli with its settings and profiles in home, stdin empty.
inline CliResult RunCli(const TempDir& home, const std::vector<std::string>& words) {
    std::string command = "SNAPGARNER_HOME=" + Quote(home.path().string()) + " " + SNAPGARNER_CLI;
    for (const std::string& w : words) command += " " + Quote(w);
    const std::string errPath = home.File("stderr.txt");
    command += " 2>" + Quote(errPath) + " </dev/null";
    CliResult result = RunShell(command);
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

// A test of the tool: its own home folder and a work folder, and helpers to run it.
class CliTestBase : public ::testing::Test {
protected:
    TempDir home;
    TempDir work;

    CliResult Run(const std::vector<std::string>& words) { return RunCli(home, words); }
    // Runs a command that must succeed and returns its JSON object.
    QJsonObject Json(const std::vector<std::string>& words) {
        const CliResult r = Run(words);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.json().object();
    }
};

}  // namespace snap::test
