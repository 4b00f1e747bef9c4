#include "settings/inisettingsstore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMetaType>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace snap {
namespace {

// QSettings reads "/" in a key as a group separator; the program's keys contain none.
QString KeyPath(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

// Makes sure the file exists and only its owner can read or write it, before any secret is
// written into it.
void RestrictToOwner(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

}  // namespace

struct CIniSettingsStore::Impl {
    std::string path;
    QSettings settings;
    bool changed = false;
    explicit Impl(const std::string& p)
        : path(p), settings(QString::fromStdString(p), QSettings::IniFormat) {}
};

CIniSettingsStore::CIniSettingsStore(const std::string& path)
    : impl_(std::make_unique<Impl>(path)) {}

CIniSettingsStore::~CIniSettingsStore() {
    (void)Sync();
}

bool CIniSettingsStore::readable() const {
    return impl_->settings.status() != QSettings::AccessError &&
           (!QFile::exists(QString::fromStdString(impl_->path)) ||
            ::access(impl_->path.c_str(), R_OK) == 0);
}

std::optional<std::string> CIniSettingsStore::Get(const std::string& section,
                                                  const std::string& key) const {
    const QVariant value = impl_->settings.value(KeyPath(section, key));
    if (!value.isValid()) return std::nullopt;
    // A hand-written value with unquoted commas reads as a list; it is still one text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    }
    return value.toString().toStdString();
}

void CIniSettingsStore::Set(const std::string& section, const std::string& key,
                            const std::string& value) {
    impl_->settings.setValue(KeyPath(section, key), QString::fromStdString(value));
    impl_->changed = true;
}

bool CIniSettingsStore::Sync() {
    if (!impl_->changed) return impl_->settings.status() == QSettings::NoError;
    RestrictToOwner(impl_->path);
    impl_->settings.sync();
    // The file may have been replaced by a new one while syncing; keep it private either way.
    ::chmod(impl_->path.c_str(), 0600);
    impl_->changed = false;
    return impl_->settings.status() == QSettings::NoError;
}

}  // namespace snap
