// Screenshots of the picture views for review and the README: the main window over a crawled
// project, its Pictures tab as tiles and as detail rows, and the Search tab after a search.
//
// usage: browser_shots PROJECT.SGP DIR [URL-TERMS]   (run on an X server, e.g. under xvfb-run;
// the settings come from SNAPGARNER_HOME)

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QTabWidget>
#include <QTimer>
#include <iostream>

#include "records/settingsstore.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/picturesearch.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"
#include "ui/browser/searchview.h"
#include "ui/browser/thumbview.h"
#include "ui/browser/xlistctrl.h"
#include "ui/mainframe.h"

namespace {

class CQuietDialogs : public snap::ProjectDialogs {
public:
    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view text) override { std::cerr << text << "\n"; }
    bool AskQuestion(std::string_view) override { return false; }
};

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until every tile of the view's page has its thumbnail (at most 5 s).
void WaitForThumbnails(const snap::CThumbView& view) {
    QElapsedTimer clock;
    clock.start();
    const auto loaded = [&view] {
        for (const snap::PageItem& item : view.pager().items()) {
            if (!item.thumbnail) return false;
        }
        return true;
    };
    while (!loaded() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Settle(200);
}

bool Save(QWidget& widget, const QString& dir, const char* name) {
    if (widget.grab().save(dir + QLatin1Char('/') + QLatin1String(name))) return true;
    std::cerr << "cannot write " << name << "\n";
    return false;
}

void Select(snap::CThumbView& view, int row) {
    QAbstractItemView* list = view.list()->currentView();
    list->setCurrentIndex(list->model()->index(row, 0));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: browser_shots PROJECT.SGP DIR [URL-TERMS]\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    snap::CIniSettingsStore store(snap::SettingsFilePath());
    CQuietDialogs dialogs;
    snap::CAppSession session(store, dialogs, snap::ProfileFilePath(), snap::DataFolder());
    (void)snap::LoadSettings(session.settings(), store);
    snap::CMainFrame frame(session);
    frame.resize(1280, 800);
    frame.OpenAtStart(argv[1]);
    frame.show();
    Settle(300);

    snap::CThumbView& pictures = *frame.picturesView();
    WaitForThumbnails(pictures);
    // Two checked pictures and a selected one, as a user leaves them.
    pictures.pager().ToggleCheck(1);
    pictures.pager().ToggleCheck(4);
    Select(pictures, 2);
    pictures.list()->currentView()->setFocus();
    Settle(200);
    bool ok = Save(frame, dir, "pictures-thumbnails.png");

    frame.Execute(snap::Command::ViewDetail);
    Settle(300);
    ok = Save(frame, dir, "pictures-detail.png") && ok;
    frame.Execute(snap::Command::ViewThumbnails);

    snap::SearchCriteria criteria;
    criteria.urlText = argc > 3 ? argv[3] : "gal";
    const snap::CPictureSearch search(criteria, nullptr);
    snap::CRowProgress progress;
    (void)search.Run(session.project().pictures, progress);
    frame.tabs()->setCurrentIndex(snap::CMainFrame::SearchTab);
    frame.searchView()->SelectTask(true, 0);
    WaitForThumbnails(*frame.searchView());
    Select(*frame.searchView(), 0);
    Settle(200);
    ok = Save(frame, dir, "search-tab.png") && ok;

    // An empty view shows its text.
    frame.tabs()->setCurrentIndex(snap::CMainFrame::PicturesTab);
    pictures.SelectTask(true, 12345);
    Settle(200);
    ok = Save(frame, dir, "pictures-empty.png") && ok;
    frame.close();
    return ok ? 0 : 1;
}
