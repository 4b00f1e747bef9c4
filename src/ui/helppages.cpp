#include "ui/helppages.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include "store/apppaths.h"
#include "ui/uiresources.h"

namespace snap {

QString WriteHelpPage(const QString& page) {
    RegisterUiResources();
    const QString folder = QString::fromStdString(DataFolder()) + QStringLiteral("help");
    if (!QDir().mkpath(folder)) return {};
    // Every page is written again, so that the links between them reach the pages of this
    // build, not those an older one left behind.
    QDirIterator pages(QStringLiteral(":/help"), QDir::Files);
    while (pages.hasNext()) {
        const QString source = pages.next();
        const QString target = folder + QLatin1Char('/') + pages.fileName();
        QFile::remove(target);
        if (!QFile::copy(source, target)) return {};
        QFile::setPermissions(
            target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    const QString path = folder + QLatin1Char('/') + page;
    return QFile::exists(path) ? path : QString();
}

bool OpenHelpPage(const QString& page) {
    const QString path = WriteHelpPage(page);
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace snap
