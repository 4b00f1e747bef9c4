/*
 * Serves the crawl tests' site: every GET or POST reaches Serve, which counts the hit under the
 * lock, looks the resource up by the full target, applies its delay, status and headers, and sends
 * a held, a cut or a whole body. Cut decides per path whether this request is one of the first
 * plain ones to be cut short. Hold sends the first bytes and waits for ReleaseHeld or the server's
 * stop. TestJpeg and TestPng encode bitmaps whose pixels depend on a seed.
 */
#include "crawl/testsite.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "picture/bitmap.h"
#include "picture/jpegcodec.h"
#include "picture/pngcodec.h"

namespace snap::test {

CTestSite::CTestSite() {
    // Enough server threads for many workers holding keep-alive connections.
    server_.server().new_task_queue = [] { return new httplib::ThreadPool(64); };
    // One handler serves both methods with a pattern that matches every path, so every request is
    // counted and looked up by Serve.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    };
    server_.server().Get(".*", handler);
    server_.server().Post(".*", handler);
}

void CTestSite::Serve(const httplib::Request& request, httplib::Response& response) {
    const SiteResource* found = nullptr;
    {
        std::lock_guard hold(lock_);
        // Counted before the lookup, so requests for unknown paths count too; the target keeps the
        // query.
        hits_[request.target] += 1;
        if (request.has_header("Range")) rangedHits_[request.target] += 1;
        const auto at = resources_.find(request.target);
        // The pointer is used after the lock is dropped; a map element keeps its address when
        // other paths are added.
        if (at != resources_.end()) found = &at->second;
    }
    if (!found) {
        response.status = 404;
        response.set_content("<html><body>Not found</body></html>", "text/html");
        return;
    }
    const SiteResource& resource = *found;
    if (resource.delayMs > 0) server_.Pause(resource.delayMs);
    // Left unset for 200, so that httplib answers a ranged request with 206.
    if (resource.status != 200) response.status = resource.status;
    if (!resource.location.empty()) response.set_header("Location", resource.location);
    if (resource.ranges) response.set_header("Accept-Ranges", "bytes");
    // Once ReleaseHeld has run, later requests skip holding and get the whole body.
    if (resource.heldAfter > 0 && !released_) {
        Hold(resource, response);
        return;
    }
    if (Cut(request.target, resource, request)) {
        const std::string* body = &resource.body;
        const size_t cutAt = resource.cutAt;
        // The full size is declared but at most cutAt bytes are written, so the client sees the
        // connection end short of the body.
        response.set_content_provider(
            body->size(), resource.contentType,
            [body, cutAt](size_t offset, size_t, httplib::DataSink& sink) {
                // Returning false closes the connection in the middle of the declared body.
                return offset < cutAt && sink.write(body->data() + offset, cutAt - offset);
            });
        return;
    }
    response.set_content(resource.body, resource.contentType);  // ranges are applied by httplib
}

bool CTestSite::Cut(const std::string& path, const SiteResource& resource,
                    const httplib::Request& request) {
    // cutAt 0 turns cutting off, and ranged requests are never cut, so a resumed download gets the
    // rest. With cutRequests 2, the first two plain requests are cut and the third gets the whole
    // body.
    if (resource.cutAt == 0 || request.has_header("Range")) return false;
    std::lock_guard hold(lock_);
    int& done = cutsDone_[path];
    if (done >= resource.cutRequests) return false;
    done += 1;
    return true;
}

void CTestSite::Hold(const SiteResource& resource, httplib::Response& response) {
    const std::string* body = &resource.body;
    // A heldAfter past the body's end sends the whole body at once.
    const size_t first = std::min(resource.heldAfter, body->size());
    const bool chunked = resource.chunked;
    // The first call, at offset 0, writes the first bytes; the next waits in 10 ms steps until
    // release or until the server stops, counted in heldNow_ meanwhile. Without release it returns
    // false to drop the connection; a chunked body is ended with done.
    auto provider = [this, body, first, chunked](size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write(body->data(), first);
        heldNow_ += 1;
        while (!released_ && !server_.stopping().load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        heldNow_ -= 1;
        if (!released_ || !sink.write(body->data() + offset, body->size() - offset)) return false;
        if (chunked) sink.done();
        return true;
    };
    if (chunked) {
        response.set_chunked_content_provider(resource.contentType, provider);
    } else {
        // The length-declared provider also receives a length, which the adapter ignores.
        response.set_content_provider(body->size(), resource.contentType,
                                      [provider](size_t offset, size_t, httplib::DataSink& sink) {
                                          return provider(offset, sink);
                                      });
    }
}

void CTestSite::Resource(const std::string& path, const SiteResource& resource) {
    std::lock_guard hold(lock_);
    // A later call for the same path replaces the earlier resource.
    resources_[path] = resource;
}

void CTestSite::Page(const std::string& path, const std::string& html) {
    SiteResource resource;
    resource.body = html;
    Resource(path, resource);
}

void CTestSite::Picture(const std::string& path, const std::vector<uint8_t>& bytes,
                        const std::string& type, int delayMs) {
    SiteResource resource;
    resource.contentType = type;
    resource.body.assign(bytes.begin(), bytes.end());
    resource.delayMs = delayMs;
    Resource(path, resource);
}

void CTestSite::Redirect(const std::string& path, const std::string& target, int status) {
    SiteResource resource;
    resource.status = status;
    resource.location = target;
    Resource(path, resource);
}

bool CTestSite::Start() {
    return server_.Start();
}

int CTestSite::Hits(const std::string& path) const {
    std::lock_guard hold(lock_);
    const auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

int CTestSite::RangedHits(const std::string& path) const {
    std::lock_guard hold(lock_);
    const auto found = rangedHits_.find(path);
    return found == rangedHits_.end() ? 0 : found->second;
}

int CTestSite::TotalHits() const {
    std::lock_guard hold(lock_);
    int total = 0;
    for (const auto& [path, count] : hits_) total += count;
    return total;
}

namespace {

// Pixels that depend on seed, so that different seeds give different pictures.
CBitmap32 SeededBitmap(int width, int height, int seed) {
    CBitmap32 bitmap;
    // On a failed allocation the bitmap is returned unfilled.
    if (!bitmap.Allocate(width, height)) return bitmap;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            // Each channel wraps modulo 256 and moves with seed at its own rate: at x 1, y 0 and
            // seed 1 the bytes are 38, 17 and 14, with alpha always 255.
            row[x * 4 + 0] = static_cast<uint8_t>(x * 7 + seed * 31);
            row[x * 4 + 1] = static_cast<uint8_t>(y * 5 + seed * 17);
            row[x * 4 + 2] = static_cast<uint8_t>((x + y) * 3 + seed * 11);
            row[x * 4 + 3] = 255;
        }
    }
    return bitmap;
}

}  // namespace

std::vector<uint8_t> TestJpeg(int width, int height, int seed) {
    const CBitmap32 bitmap = SeededBitmap(width, height, seed);
    // A failed encoding gives an empty vector.
    return EncodeJpeg(bitmap, 1 << 24).value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> TestPng(int width, int height, int seed) {
    return EncodePng(SeededBitmap(width, height, seed)).value_or(std::vector<uint8_t>{});
}

}  // namespace snap::test
