#pragma once

// Crawls of one gallery of tests/data/galleries (the test's parameter) in the test process.

#include <set>
#include <string>

#include "crawl/crawlfixture.h"
#include "crawl/gallerysite.h"

namespace snap::test {

class GalleryCrawlTest : public CrawlFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Loads and serves the gallery; skips the test when a library it loads is not installed.
    void SetUp() override;
    // Crawls the whole gallery site from its index page, with the task's scripts option as
    // given and the task's "Read today's pages" on or off.
    void CrawlGallery(bool scripts, bool todaysPages);

    // The gallery path of every picture file the crawl stored, known by its bytes ("?" for
    // bytes the site never served).
    [[nodiscard]] std::multiset<std::string> StoredPaths() const;
    // The paths of the full-size pictures among them.
    [[nodiscard]] std::set<std::string> StoredFullPictures() const;
    // Every stored file is a picture of the site, none is stored twice (under two addresses
    // or two records), and every record has its file.
    void ExpectEachPictureStoredOnce();

    Gallery gallery;
    ServedPictures served;
};

// A test name for a gallery folder name ("json-fetch" becomes "json_fetch").
std::string GalleryTestName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace snap::test
