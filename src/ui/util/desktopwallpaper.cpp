/*
 * Reaches the desktop's wallpaper settings in two ways. The first is the "gsettings" command-line
 * tool, run for GNOME-style desktops on the org.gnome.desktop.background schema. The second is the
 * desktop portal's Wallpaper interface, called on the session bus. Every tool run and bus call
 * blocks for at most five seconds. CWallpaperSetter chooses between these routes through the
 * WallpaperBackend methods.
 */
#include "ui/util/desktopwallpaper.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QVariantMap>

namespace snap {
namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.background");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalWallpaper = QStringLiteral("org.freedesktop.portal.Wallpaper");
constexpr int kToolTimeoutMs = 5000;
constexpr int kBusTimeoutMs = 5000;

// Runs the settings tool with these arguments; its output when it ends with status 0.
std::optional<QString> RunSettingsTool(const QStringList& arguments) {
    QProcess tool;
    // The tool is started with an argument list and only its output is read.
    tool.start(QStringLiteral("gsettings"), arguments, QIODevice::ReadOnly);
    // Gives up when the tool does not end in time (which includes failing to start), crashes or
    // exits with a nonzero status. A still-running tool is killed and reaped before returning.
    if (!tool.waitForFinished(kToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(kToolTimeoutMs);
        return std::nullopt;
    }
    // Surrounding whitespace is trimmed, so a string key reads back in the tool's quoted form
    // without the trailing newline.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Desktops that draw their background from the GNOME background settings.
bool BackgroundSettingsDesktop() {
    const QString desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // XDG_CURRENT_DESKTOP can name several desktops separated by colons. For example,
    // "ubuntu:GNOME" matches on its second part. The comparison ignores case.
    for (const QString& desktop : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0 ||
            desktop.compare(QLatin1String("Unity"), Qt::CaseInsensitive) == 0 ||
            desktop.compare(QLatin1String("Budgie"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool CDesktopWallpaperBackend::HasBackgroundSettings() {
    if (!BackgroundSettingsDesktop()) return false;
    const std::optional<QString> writable =
        RunSettingsTool({QStringLiteral("writable"), kSchema, QStringLiteral("picture-uri")});
    // Both the desktop name and the tool's "writable" answer for picture-uri must hold. That
    // answer must read exactly "true".
    return writable && *writable == QLatin1String("true");
}

std::optional<QString> CDesktopWallpaperBackend::ReadBackground(const QString& key) {
    return RunSettingsTool({QStringLiteral("get"), kSchema, key});
}

bool CDesktopWallpaperBackend::WriteBackground(const QString& key, const QString& value) {
    // Only the tool's exit status counts here; its output is ignored.
    return RunSettingsTool({QStringLiteral("set"), kSchema, key, value}).has_value();
}

bool CDesktopWallpaperBackend::HasPortal() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    ask << kPortalWallpaper << QStringLiteral("version");
    // Any reply that is not an error means the portal serves the Wallpaper interface. The version
    // number itself is not looked at.
    return bus.call(ask, QDBus::Block, kBusTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool CDesktopWallpaperBackend::SetThroughPortal(const QString& path) {
    // The portal receives an open read-only descriptor rather than a path. Close-on-exec keeps it
    // from leaking into started programs.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const QDBusUnixFileDescriptor file(fd);  // holds its own duplicate
    ::close(fd);
    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kPortalWallpaper, QStringLiteral("SetWallpaperFile"));
    QVariantMap options;
    options.insert(QStringLiteral("show-preview"), false);
    options.insert(QStringLiteral("set-on"), QStringLiteral("background"));
    // The arguments are an empty parent-window identifier, the file, and options asking for no
    // preview and the background only.
    call << QString() << QVariant::fromValue(file) << options;
    // The reply hands back the request; the portal may still ask the user before it sets it.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kBusTimeoutMs).type() ==
           QDBusMessage::ReplyMessage;
}

}  // namespace snap
