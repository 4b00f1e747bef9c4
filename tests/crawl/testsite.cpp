#include "crawl/testsite.h"

#include "picture/bitmap.h"
#include "picture/jpegcodec.h"

namespace snap::test {

CTestSite::CTestSite() {
    // Enough server threads for many workers holding keep-alive connections.
    server_.server().new_task_queue = [] { return new httplib::ThreadPool(64); };
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard hold(lock_);
            hits_[request.target] += 1;
        }
        const auto found = resources_.find(request.target);
        if (found == resources_.end()) {
            response.status = 404;
            response.set_content("<html><body>Not found</body></html>", "text/html");
            return;
        }
        const SiteResource& resource = found->second;
        if (resource.delayMs > 0) server_.Pause(resource.delayMs);
        response.status = resource.status;
        if (!resource.location.empty()) response.set_header("Location", resource.location);
        response.set_content(resource.body, resource.contentType);
    };
    server_.server().Get(".*", handler);
    server_.server().Post(".*", handler);
}

void CTestSite::Page(const std::string& path, const std::string& html) {
    SiteResource resource;
    resource.body = html;
    resources_[path] = resource;
}

void CTestSite::Picture(const std::string& path, const std::vector<uint8_t>& bytes,
                        const std::string& type, int delayMs) {
    SiteResource resource;
    resource.contentType = type;
    resource.body.assign(bytes.begin(), bytes.end());
    resource.delayMs = delayMs;
    resources_[path] = resource;
}

void CTestSite::Redirect(const std::string& path, const std::string& target, int status) {
    SiteResource resource;
    resource.status = status;
    resource.location = target;
    resources_[path] = resource;
}

bool CTestSite::Start() { return server_.Start(); }

int CTestSite::Hits(const std::string& path) const {
    std::lock_guard hold(lock_);
    const auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

int CTestSite::TotalHits() const {
    std::lock_guard hold(lock_);
    int total = 0;
    for (const auto& [path, count] : hits_) total += count;
    return total;
}

std::vector<uint8_t> TestJpeg(int width, int height, int seed) {
    CBitmap32 bitmap;
    if (!bitmap.Allocate(width, height)) return {};
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = static_cast<uint8_t>(x * 7 + seed * 31);
            row[x * 4 + 1] = static_cast<uint8_t>(y * 5 + seed * 17);
            row[x * 4 + 2] = static_cast<uint8_t>((x + y) * 3 + seed * 11);
            row[x * 4 + 3] = 255;
        }
    }
    return EncodeJpeg(bitmap, 1 << 24).value_or(std::vector<uint8_t>{});
}

}  // namespace snap::test
