#include <csignal>

#include <QApplication>

#include "ui/mainframe.h"

int main(int argc, char** argv) {
    // A file that reaches the process's size limit fails its write (EFBIG) like any other
    // write failure, rather than killing the program in the middle of a crawl.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrelyn"));
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));
    snap::CMainFrame frame;
    frame.show();
    return QApplication::exec();
}
