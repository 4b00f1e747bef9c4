/*
 * Fills a CrawlSetup from the given settings and settings store, and points it at the project's
 * picture database and the given sink. The setup keeps raw pointers to both, so they must outlive
 * it. As a side effect it sets the database's thumbnail flag from the settings.
 */
#include "crawl/projectcrawlsetup.h"

#include "net/transfersettings.h"

namespace snap {

CrawlSetup MakeProjectCrawlSetup(const AppSettings& settings, const SettingsStore& store,
                                 CProjectFile& project, PictureSink& sink) {
    project.pictures.saveThumbnails = settings.saveThumbnails != 0;
    CrawlSetup setup;
    setup.settings = settings;
    setup.insecureTls = InsecureTlsSetting(store);
    setup.cookies = MakeCookieJar(settings);
    setup.pictureBase = &project.pictures;
    setup.pictureSink = &sink;
    return setup;
}

}  // namespace snap
