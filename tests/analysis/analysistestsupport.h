#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis/linksink.h"

namespace snap::test {

// Keeps every link handed over, in order.
class CollectingSink : public CLinkSink {
public:
    int AddLink(const LinkItem& link) override {
        links.push_back(link);
        return 1;
    }
    [[nodiscard]] std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const LinkItem& link : links) out.push_back(link.url);
        return out;
    }
    std::vector<LinkItem> links;
};

// Serves scripts from a table and counts the fetches; an address missing from the table
// cannot be reached, and a stalling one holds its fetch until the deadline.
class TableFetcher : public CScriptFetcher {
public:
    std::chrono::milliseconds PageBudget() const override { return budget; }
    std::optional<std::string> FetchScript(
        const std::string& url, const std::string& referrer,
        std::chrono::steady_clock::time_point deadline) override {
        ++fetches[url];
        lastReferrer = referrer;
        deadlines.insert(deadline);
        if (stalling.count(url) != 0) {
            std::this_thread::sleep_until(deadline);
            return std::nullopt;
        }
        const auto it = scripts.find(url);
        if (it == scripts.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> scripts;
    std::map<std::string, int> fetches;
    std::string lastReferrer;
    std::set<std::string> stalling;
    std::set<std::chrono::steady_clock::time_point> deadlines;  // those the fetches were given
    std::chrono::milliseconds budget{60000};
};

}  // namespace snap::test
