// Runs the Qt Test classes of the Report tab and the Database menu with the program's settings
// in a temporary folder.

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

std::unique_ptr<QObject> MakeReportViewTest();
std::unique_ptr<QObject> MakeDatabaseMenuTest();

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("SNAPGARNER_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));
    int failed = 0;
    for (const auto make : {MakeReportViewTest, MakeDatabaseMenuTest}) {
        const std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
