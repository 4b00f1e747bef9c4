#pragma once

#include <map>
#include <string>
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
// cannot be reached.
class TableFetcher : public CScriptFetcher {
public:
    std::optional<std::string> FetchScript(const std::string& url, const std::string& referrer) override {
        ++fetches[url];
        lastReferrer = referrer;
        const auto it = scripts.find(url);
        if (it == scripts.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> scripts;
    std::map<std::string, int> fetches;
    std::string lastReferrer;
};

}  // namespace snap::test
