// Crawls of galleries made the way today's sites make them, with the reading of today's pages
// off: what the markup pass and the script pass find on their own, exactly (the "html" and
// "script" marks of each gallery's manifest), so that a change to either pass shows here.

#include "crawl/galleryfixture.h"

namespace snap::test {
namespace {

TEST_P(GalleryCrawlTest, WithoutTodaysPagesFindsWhatTheOlderPassesRead) {
    struct Case {
        bool scripts;
        std::set<std::string> passes;
    };
    for (const Case& c : {Case{true, {"html", "script"}}, Case{false, {"html"}}}) {
        SCOPED_TRACE(c.scripts ? "scripts on" : "scripts off");
        project.Reset();
        TempDir folder;
        ASSERT_EQ(project.Create(folder.File("Today.SGP")), 1);
        CrawlGallery(c.scripts, false);
        EXPECT_EQ(StoredFullPictures(), FullPicturesFoundBy(gallery, c.passes));
        ExpectEachPictureStoredOnce();
    }
}

INSTANTIATE_TEST_SUITE_P(Galleries, GalleryCrawlTest, ::testing::ValuesIn(GalleryNames()),
                         GalleryTestName);

}  // namespace
}  // namespace snap::test
