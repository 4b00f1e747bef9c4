/*
 * Builds the setup the monitor tests share. The constructor serves a gallery page that links every
 * generated picture and starts the test site. It then opens a session with short crawl settings,
 * creates a project and adds one enabled task that starts at the gallery. The other methods read
 * back the project's pause files and recorded picture rows.
 */
#include "monitortestsupport.h"

#include <filesystem>

#include "common/fixedtext.h"
#include "crawl/crawlmonitor.h"
#include "records/records.h"

namespace snap::test {

CMonitorHarness::CMonitorHarness(int pictures, int delayMs, int threads) {
    std::string gallery = "<html><body>";
    // Each picture passes its loop index to TestJpeg and gets the same answer delay; paths_ keeps
    // gallery order for picturePaths.
    for (int i = 0; i < pictures; ++i) {
        const std::string path = "/pic/" + std::to_string(i) + ".jpg";
        site.Picture(path, TestJpeg(40, 30, i), "image/jpeg", delayMs);
        gallery += "<a href=\"" + path + "\">picture</a>";
        paths_.push_back(path);
    }
    site.Page("/gallery.html", gallery + "</body></html>");
    // If the site cannot start, construction throws, so no test goes on to crawl an address that
    // does not answer.
    if (!site.Start()) throw std::runtime_error("the test site cannot start");

    session = std::make_unique<CAppSession>(store, dialogs, home.File("Snapgarner.prf"),
                                            home.path().string());
    // The dialogs read this pointer when they log an entry, to note whether a crawl was running at
    // that moment.
    dialogs.session = session.get();
    AppSettings& settings = session->settings();
    settings.threads = threads;
    settings.delay = 0;
    settings.minPause = 0;
    settings.retries = 2;
    settings.timeout = 10;
    settings.freeSpace = 0;

    CProjectFile& project = session->project();
    // Any result other than 1 from Create throws.
    if (project.Create(home.File("Harvest.SGP")) != 1) {
        throw std::runtime_error("the test project cannot be made");
    }
    TaskRecord task = NewRootRecord();
    task.id = 1;
    task.disabled = 0;
    SetText(task.name, "gallery");
    SetText(task.startUrl, site.Url("/gallery.html"));
    taskId = project.AddTask(task);
}

bool CMonitorHarness::pauseFilesExist() const {
    const std::string base = PauseBaseIn(session->project().folder());
    // True only when both the .m01 and .m02 files exist for the project's pause base.
    return std::filesystem::exists(base + ".m01") && std::filesystem::exists(base + ".m02");
}

std::set<std::string> CMonitorHarness::RecordedNames() {
    std::set<std::string> names;
    // Rows with the same file name collapse into one entry, so the set's size counts distinct
    // names.
    for (const PictureRecord& row : session->project().pictures.rows.AllRows()) {
        names.insert(std::string(GetText(row.fileName)));
    }
    return names;
}

}  // namespace snap::test
