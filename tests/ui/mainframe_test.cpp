#include <QtTest>

#include "ui/mainframe.h"

class MainFrameTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheProjectInItsTitle() {
        snap::CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Snapgarner 1.1-"));
        frame.SetProjectPath(QStringLiteral("/pics/Cats.SGP"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Snapgarner 1.1-/pics/Cats.SGP"));
    }
};

QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
