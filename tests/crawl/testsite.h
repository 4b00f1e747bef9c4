#pragma once

// A small web site for crawl tests: pages, pictures, redirects and failures served by a
// cpp-httplib server on 127.0.0.1, counting the requests of every address.

#include <atomic>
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
    // The first cutRequests plain requests get only the first cutAt bytes of the declared
    // body, then the connection closes.
    size_t cutAt = 0;
    int cutRequests = 0;
    // Accept-Ranges is offered, and a ranged request gets the rest of the body.
    bool ranges = false;
    // The first heldAfter bytes go out at once, the rest only after ReleaseHeld; chunked
    // bodies declare no length.
    size_t heldAfter = 0;
    bool chunked = false;
};

class CTestSite {
public:
    CTestSite();
    // Paths include any query ("/show.php?id=1"). After Start, only new paths may be added
    // (a site that grows between two crawls); a resource is never replaced while it is served.
    void Page(const std::string& path, const std::string& html);
    void Picture(const std::string& path, const std::vector<uint8_t>& bytes,
                 const std::string& type = "image/jpeg", int delayMs = 0);
    void Redirect(const std::string& path, const std::string& target, int status = 302);
    // Any resource, as described.
    void Resource(const std::string& path, const SiteResource& resource);
    // Lets every held body go on, now and for later requests.
    void ReleaseHeld() { released_ = true; }
    // Bodies waiting for ReleaseHeld right now.
    [[nodiscard]] int HeldNow() const { return heldNow_; }
    [[nodiscard]] bool Start();
    [[nodiscard]] std::string Url(const std::string& path) const { return server_.Url(path); }
    // Requests that reached path (with query), answered or not.
    [[nodiscard]] int Hits(const std::string& path) const;
    [[nodiscard]] int TotalHits() const;
    // Requests for path that asked for a range.
    [[nodiscard]] int RangedHits(const std::string& path) const;

private:
    void Serve(const httplib::Request& request, httplib::Response& response);
    [[nodiscard]] bool Cut(const std::string& path, const SiteResource& resource,
                           const httplib::Request& request);
    void Hold(const SiteResource& resource, httplib::Response& response);

    std::map<std::string, SiteResource> resources_;
    std::atomic<bool> released_{false};
    std::atomic<int> heldNow_{0};
    mutable std::mutex lock_;  // the resources' list, the counters
    std::map<std::string, int> hits_;
    std::map<std::string, int> cutsDone_;
    std::map<std::string, int> rangedHits_;
    // Last, so that it stops (and its handlers end) before the resources go.
    CHttpTestServer server_;
};

// A JPEG of width x height whose pixels depend on seed, so that different seeds give
// different files.
[[nodiscard]] std::vector<uint8_t> TestJpeg(int width, int height, int seed);
// The same as a PNG.
[[nodiscard]] std::vector<uint8_t> TestPng(int width, int height, int seed);

}  // namespace snap::test
