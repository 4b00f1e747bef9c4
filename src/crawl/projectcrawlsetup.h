#pragma once

#include "crawl/crawlsetup.h"
#include "crawl/picturesink.h"
#include "records/appsettings.h"
#include "records/settingsstore.h"
#include "store/projectfile.h"

namespace snap {

// The setup a front end hands to the Start command for a crawl of the open project: the
// settings the crawl runs with (the stored ones, possibly overridden for this run), the
// certificate check and the cookie jar they ask for, the project's picture database for the
// duplicate lookup and the sink that stores each saved picture. The picture database's
// "Store thumbnails" follows the settings. The picture folder and the crawl entries are filled
// in when the crawl starts.
[[nodiscard]] CrawlSetup MakeProjectCrawlSetup(const AppSettings& settings,
                                               const SettingsStore& store, CProjectFile& project,
                                               PictureSink& sink);

}  // namespace snap
