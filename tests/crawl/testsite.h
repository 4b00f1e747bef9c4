#pragma once

// A small web site for crawl tests: pages, pictures, redirects and failures served by a
// cpp-httplib server on 127.0.0.1, counting the requests of every address.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/httptestserver.h"

namespace snap::test {

struct SiteResource {
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
    std::string location;  // sent as Location when not empty
    int delayMs = 0;       // before the answer
};

class CTestSite {
public:
    CTestSite();
    // Add resources before Start; paths include any query ("/show.php?id=1").
    void Page(const std::string& path, const std::string& html);
    void Picture(const std::string& path, const std::vector<uint8_t>& bytes,
                 const std::string& type = "image/jpeg", int delayMs = 0);
    void Redirect(const std::string& path, const std::string& target, int status = 302);
    [[nodiscard]] bool Start();
    [[nodiscard]] std::string Url(const std::string& path) const { return server_.Url(path); }
    // Requests that reached path (with query), answered or not.
    [[nodiscard]] int Hits(const std::string& path) const;
    [[nodiscard]] int TotalHits() const;

private:
    std::map<std::string, SiteResource> resources_;
    mutable std::mutex lock_;
    std::map<std::string, int> hits_;
    // Last, so that it stops (and its handlers end) before the resources go.
    CHttpTestServer server_;
};

// A JPEG of width x height whose pixels depend on seed, so that different seeds give
// different files.
[[nodiscard]] std::vector<uint8_t> TestJpeg(int width, int height, int seed);

}  // namespace snap::test
