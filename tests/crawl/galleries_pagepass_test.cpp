// Crawls of galleries made the way today's sites make them, with the reading of today's pages
// on: every full-size picture of each gallery is stored, once. With the task's scripts off, the
// markup and text rules still find the pictures their markup and inline text name (the "html"
// and "rules" marks of each gallery's manifest).

#include "crawl/galleryfixture.h"

namespace snap::test {
namespace {

TEST_P(GalleryCrawlTest, StoresEveryFullSizePictureOnce) {
#ifdef SNAP_SANITIZED_BUILD
    // The address sanitizer reports a read of 8 bytes past an array's storage inside the script
    // engine's own built-ins (Qt 6.4) while colorbox sets up; nothing of ours is on that stack.
    if (GetParam() == "colorbox") GTEST_SKIP() << "engine fault under the sanitizer";
#endif
    CrawlGallery(true, true);
    EXPECT_EQ(StoredFullPictures(), FullPictures(gallery));
    ExpectEachPictureStoredOnce();
}

TEST_P(GalleryCrawlTest, WithScriptsOffStoresWhatTheMarkupAndTextRulesFind) {
    CrawlGallery(false, true);
    const auto stored = StoredFullPictures();
    for (const std::string& path : FullPicturesFoundBy(gallery, {"html", "rules"})) {
        EXPECT_TRUE(stored.count(path)) << path;
    }
    ExpectEachPictureStoredOnce();
}

INSTANTIATE_TEST_SUITE_P(Galleries, GalleryCrawlTest, ::testing::ValuesIn(GalleryNames()),
                         GalleryTestName);

}  // namespace
}  // namespace snap::test
