/*
 * Checks that MakeProjectCrawlSetup takes the thread count from the settings, turns on lenient
 * certificates when CONNECTION INSECURETLS is stored, leaves out the cookie jar when noCookie is
 * set, and points the setup at the project's picture base and the given sink while setting the
 * base's thumbnail flag.
 */
#include <gtest/gtest.h>

#include "crawl/projectcrawlsetup.h"
#include "support/tempdir.h"

namespace snap {
namespace {

// Drops every saved picture; only its address is compared.
class CIgnoringSink : public PictureSink {
public:
    void PictureSaved(const CThumbBmp*, std::span<const uint8_t>,
                      const PictureFileRecord&) override {}
};

TEST(MakeProjectCrawlSetup, TakesTheSettingsTheirCookieJarCertificateCheckAndTheProject) {
    const struct {
        const char* name;
        int32_t saveThumbnails;
        int32_t noCookie;
        const char* insecureTls;
    } cases[] = {
        {"defaults", 1, 0, nullptr},
        {"no thumbnails, no cookies, lenient certificates", 0, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, project and store, so no setting carries over from the
        // case before.
        test::TempDir work;
        CProjectFile project;
        ASSERT_EQ(project.Create(work.File("Cats.SGP")), 1);
        CMemorySettingsStore store;
        if (c.insecureTls) store.Set("CONNECTION", "INSECURETLS", c.insecureTls);
        AppSettings settings;
        settings.threads = 9;
        settings.saveThumbnails = c.saveThumbnails;
        settings.noCookie = c.noCookie;
        CIgnoringSink sink;

        const CrawlSetup setup = MakeProjectCrawlSetup(settings, store, project, sink);
        EXPECT_EQ(setup.settings.threads, 9);
        EXPECT_EQ(setup.insecureTls, c.insecureTls != nullptr);
        EXPECT_EQ(setup.cookies == nullptr, c.noCookie != 0);
        EXPECT_EQ(setup.pictureBase, &project.pictures);
        EXPECT_EQ(setup.pictureSink, &sink);
        EXPECT_EQ(project.pictures.saveThumbnails.load(), c.saveThumbnails != 0);
        EXPECT_EQ(setup.pictureFolder, "");  // filled in by the Start command
    }
}

}  // namespace
}  // namespace snap
