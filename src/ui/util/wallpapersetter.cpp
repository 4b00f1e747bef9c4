/*
 * Sets and restores the desktop wallpaper through a WallpaperBackend. Set first writes the picture
 * as a BMP file in the data folder. It then uses the background settings when the desktop offers
 * them, else the portal. Before the first change through the settings, the user's three background
 * keys are copied into the store's WALLPAPER section, and SAVED is set to 1. Restore writes those
 * copies back and clears SAVED, so the next Set remembers afresh.
 */
#include "ui/util/wallpapersetter.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

#include "picture/bmpcodec.h"

namespace snap {
namespace {

constexpr const char* kSection = "WALLPAPER";
constexpr const char* kSaved = "SAVED";  // 1 while the keys below hold the user's wallpaper

const QString kUri = QStringLiteral("picture-uri");
const QString kUriDark = QStringLiteral("picture-uri-dark");
const QString kOptions = QStringLiteral("picture-options");

// The settings' keys and the store's names for them.
struct KeptKey {
    // A reference to the QString constants above, which are defined earlier in this file and so
    // exist before kKept.
    const QString& key;
    const char* storeKey;
};
const KeptKey kKept[] = {{kOptions, "OPTIONS"}, {kUri, "URI"}, {kUriDark, "URIDARK"}};

// A text as the settings tool parses a string: in single quotes, with \ and ' escaped.
QString Quoted(const QString& text) {
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again. For example, it's becomes 'it\'s'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

}  // namespace

QString CWallpaperSetter::Apply(WallpaperMode mode, const CBitmap32* picture) {
    if (mode == WallpaperMode::Restore) return Restore();
    // A null or empty picture is treated as success: nothing is written and no message is
    // returned.
    if (!picture || picture->empty()) return {};
    return Set(mode == WallpaperMode::Tiled, *picture);
}

bool CWallpaperSetter::WriteFile(const CBitmap32& picture, const QString& path) const {
    const std::optional<std::vector<uint8_t>> bmp = EncodeBmp(picture);
    if (!bmp) return false;
    // Written beside the old file and renamed over it, so the desktop never reads half a file.
    QSaveFile file(path);
    // An early return leaves the QSaveFile uncommitted, so the partial file is dropped and the old
    // one stays.
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(bmp->size());
    if (file.write(reinterpret_cast<const char*>(bmp->data()), size) != size) return false;
    return file.commit();
}

QString CWallpaperSetter::Set(bool tiled, const CBitmap32& picture) {
    const QString path = QDir(dataFolder_).filePath(QString::fromLatin1(kWallpaperFileName));
    if (!WriteFile(picture, path)) return QString::fromLatin1(kWallpaperFileFailed);
    if (backend_.HasBackgroundSettings()) {
        // The user's settings are remembered before any key is changed.
        RememberBackground();
        const QString uri = Quoted(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        // Tiled maps to the "wallpaper" option and centred to "centered". A failed write stops the
        // later writes.
        bool taken = backend_.WriteBackground(
            kOptions, Quoted(tiled ? QStringLiteral("wallpaper") : QStringLiteral("centered")));
        taken = taken && backend_.WriteBackground(kUri, uri);
        // The dark style's picture, where the desktop has one, follows.
        if (taken && backend_.ReadBackground(kUriDark)) {
            taken = backend_.WriteBackground(kUriDark, uri);
        }
        return taken ? QString() : QString::fromLatin1(kWallpaperNotTaken);
    }
    if (backend_.HasPortal()) {
        // The portal route ignores the tiled choice and sends only the file.
        return backend_.SetThroughPortal(path) ? QString()
                                               : QString::fromLatin1(kWallpaperNotTaken);
    }
    return QString::fromLatin1(kWallpaperNoWay);
}

void CWallpaperSetter::RememberBackground() {
    // Once SAVED is 1, later changes leave the remembered values alone, so Restore returns to the
    // wallpaper from before the first change.
    if (store_.GetInt(kSection, kSaved, 0) == 1) return;  // the first change is remembered
    for (const KeptKey& kept : kKept) {
        const std::optional<QString> value = backend_.ReadBackground(kept.key);
        // Values are kept as the tool printed them, already quoted, so Restore can write them back
        // unchanged. A key that cannot be read is kept as an empty text.
        store_.Set(kSection, kept.storeKey, value ? value->toStdString() : std::string());
    }
    store_.SetInt(kSection, kSaved, 1);
    (void)store_.Sync();
}

QString CWallpaperSetter::Restore() {
    if (!backend_.HasBackgroundSettings()) {
        // The portal can only set a wallpaper, so with the portal alone restoring gets its own
        // message.
        return QString::fromLatin1(backend_.HasPortal() ? kWallpaperCannotRestore
                                                        : kWallpaperNoWay);
    }
    bool taken = true;
    if (store_.GetInt(kSection, kSaved, 0) == 1) {
        for (const KeptKey& kept : kKept) {
            const std::string value = store_.GetText(kSection, kept.storeKey);
            if (!value.empty()) {
                // The write comes before && taken, so every remembered key is attempted even after
                // one fails. Empty values are skipped.
                taken = backend_.WriteBackground(kept.key, QString::fromStdString(value)) && taken;
            }
        }
        store_.SetInt(kSection, kSaved, 0);
        (void)store_.Sync();
    } else {
        // Nothing remembered: no wallpaper at all.
        const QString none = Quoted(QString());
        // With nothing remembered, the picture keys are set to an empty quoted string, and the
        // options are left as they are.
        taken = backend_.WriteBackground(kUri, none);
        if (backend_.ReadBackground(kUriDark)) {
            taken = backend_.WriteBackground(kUriDark, none) && taken;
        }
    }
    return taken ? QString() : QString::fromLatin1(kWallpaperNotTaken);
}

}  // namespace snap
