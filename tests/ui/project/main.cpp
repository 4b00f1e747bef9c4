// Runs every Qt Test class of the project window, its forms and the page frame, with the
// program's settings and profiles in a temporary folder.

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "testclasses.h"

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("SNAPGARNER_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));
    int failed = 0;
    for (const auto& make : snap::test::TestClasses()) {
        std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
