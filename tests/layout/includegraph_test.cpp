// Every #include "folder/..." in src/ must follow the libraries' dependency graph below: a
// library may include its own folder and the folders it depends on, directly or through them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder -> the folders it depends on directly.
const std::map<std::string, std::set<std::string>> kDependsOn = {
    {"common", {}},
    {"records", {"common"}},
    {"picture", {"records"}},
    {"store", {"picture"}},
    {"settings", {"records"}},
    {"net", {"picture"}},
    {"analysis", {"net"}},
    {"crawl", {"analysis", "store"}},
    {"report", {"crawl"}},
    {"cli", {"report", "settings"}},
    {"ui", {"report", "settings"}},
    {"app", {"ui"}},
};

std::set<std::string> Reachable(const std::string& folder) {
    std::set<std::string> seen{folder};
    std::vector<std::string> open{folder};
    while (!open.empty()) {
        const std::string next = open.back();
        open.pop_back();
        const auto found = kDependsOn.find(next);
        if (found == kDependsOn.end()) continue;
        for (const std::string& below : found->second) {
            if (seen.insert(below).second) open.push_back(below);
        }
    }
    return seen;
}

TEST(IncludeGraph, EveryIncludeFollowsTheLibraryGraph) {
    const fs::path source = SNAP_SOURCE_DIR "/src";
    const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/[^"]+")");
    std::vector<std::string> offending;
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), source);
        const std::string folder = relative.begin()->string();
        const auto known = kDependsOn.find(folder);
        if (known == kDependsOn.end()) {
            offending.push_back(relative.string() + ": folder missing from the graph");
            continue;
        }
        const std::set<std::string> allowed = Reachable(folder);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            ++checked;
            if (!allowed.contains(match[1].str())) {
                offending.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    EXPECT_GT(checked, 0) << "no include found under " << source;
    for (const std::string& edge : offending) ADD_FAILURE() << edge;
}

}  // namespace
