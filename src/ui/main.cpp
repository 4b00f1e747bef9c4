#include <QApplication>

#include "ui/mainframe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrelyn"));
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));
    snap::CMainFrame frame;
    frame.show();
    return QApplication::exec();
}
