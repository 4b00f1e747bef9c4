#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace snap {

class CAppSession;
class CPrefsStatic;

// The "Report" tab: a short summary of the open project (its name in the caption band, when
// it was created, how many pictures it holds and their total size) and the "Error Log" button,
// which writes the report page "Report.htm" into the project folder and opens it in the web
// browser. Refreshed whenever it is shown, when a project is opened (the session's
// ProjectReplaced) and when the owner calls Refresh after a crawl.
//
// Threads: the user-interface thread.
class CReportView : public QWidget {
    Q_OBJECT
public:
    explicit CReportView(CAppSession& session, QWidget* parent = nullptr);

    // Recomputes the summary and shows it.
    void Refresh();
    // Writes the report page and opens it; tells the user when it cannot be written.
    void OpenErrorLog();

    // Opens an address in the user's browser (the desktop's default handler unless replaced).
    std::function<void(const QUrl&)> openUrl;

    CPrefsStatic* band;
    QLabel* created;
    QLabel* totalPictures;
    QLabel* totalSize;
    QPushButton* errorLog;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CAppSession& session_;
};

}  // namespace snap
