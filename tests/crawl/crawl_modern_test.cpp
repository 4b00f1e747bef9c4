// Whole crawls of a site whose pictures are WebP and AVIF: they are picture links, measured,
// stored under their full names, typed and given thumbnails, and admitted by the JPEG flag.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "common/fixedtext.h"
#include "common/paths.h"
#include "crawl/crawlfixture.h"
#include "picture/modernwriters.h"

namespace snap::test {
namespace {

namespace fs = std::filesystem;
using Names = std::multiset<std::string>;

class CrawlModernTest : public CrawlFixture {
protected:
    void BuildSite() {
        site.Page("/index.html",
                  "<html><body><img src=\"pics/w.webp\"><img src=\"pics/v.avif?size=big\">"
                  "<a href=\"pics/x.jpg.webp\">x</a></body></html>");
        site.Picture("/pics/w.webp", WriteWebp(ColourPattern(300, 200)), "image/webp");
        site.Picture("/pics/v.avif?size=big", WriteAvif(ColourPattern(160, 120)), "image/avif");
        site.Picture("/pics/x.jpg.webp", WriteWebp(ColourPattern(50, 40, true), {.lossless = true}),
                     "image/webp");
        ASSERT_TRUE(site.Start());
    }
};

TEST_F(CrawlModernTest, WebpAndAvifPicturesAreStoredTypedAndThumbnailed) {
    BuildSite();
    AddTask(site.Url("/index.html"));
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), (Names{"w.webp", "v.avif", "x.jpg.webp"}));
    struct Expected {
        uint8_t type;
        int width, height, depth;
        const char* extension;
    };
    const std::map<std::string, Expected> expected = {
        {"w.webp", {11, 300, 200, 24, ".webp"}},
        {"v.avif", {12, 160, 120, 24, ".avif"}},
        {"x.jpg.webp", {11, 50, 40, 32, ".webp"}},
    };
    for (const PictureRecord& row : project.pictures.rows.AllRows()) {
        const std::string name(GetText(row.fileName));
        const auto found = expected.find(name);
        ASSERT_NE(found, expected.end()) << name;
        const Expected& e = found->second;
        EXPECT_EQ(row.type, e.type) << name;
        EXPECT_EQ(row.width, e.width) << name;
        EXPECT_EQ(row.height, e.height) << name;
        EXPECT_EQ(row.colorDepth, e.depth) << name;
        EXPECT_GT(row.thumbOffset, 0) << name;
        // The saved name keeps its whole extension, so the record leads to the file.
        const std::string saved(GetText(row.savedName));
        EXPECT_EQ(saved.size(), 26u) << saved;
        EXPECT_TRUE(saved.ends_with(e.extension)) << saved;
        const auto path = PictureFilePath(project.folder(), saved);
        ASSERT_TRUE(path);
        EXPECT_TRUE(fs::exists(*path)) << saved;
    }
    EXPECT_EQ(PictureFilesOnDisk(), 3u);
    EXPECT_EQ(lastStats.picturesDownloaded, 3);
}

TEST_F(CrawlModernTest, TheJpegFlagAdmitsThem) {
    BuildSite();
    ProfileRecord noJpeg = DefaultProfile();
    noJpeg.id = 1;
    (void)profiles.AddProfile(noJpeg);
    noJpeg.getJpg = 0;
    const int32_t profileId = profiles.AddProfile(noJpeg);
    AddTask(site.Url("/index.html"), [&](TaskRecord& t) { t.options.profileId = profileId; });
    ASSERT_EQ(Crawl(), MonitorState::Running);
    EXPECT_EQ(RecordedNames(), Names{});
    EXPECT_EQ(lastStats.picturesFiltered, 3);
    EXPECT_EQ(PictureFilesOnDisk(), 0u);
}

}  // namespace
}  // namespace snap::test
