// The wallpaper decisions against a desktop that only records what it is asked: which
// settings are written in which order, what is remembered for the restore, and the messages.
// The real desktop is never touched.

#include "ui/util/wallpapersetter.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <map>

#include "picture/bmpcodec.h"
#include "support/tempdir.h"

namespace snap {
namespace {

// Stands in for the desktop. Each write and portal request is appended to calls in order, even
// when writesFail makes it fail. Reads answer from values, which starts with a light, a dark and
// an options setting.
class FakeDesktop final : public WallpaperBackend {
public:
    bool settings = true;
    bool portal = false;
    bool writesFail = false;
    // The values keep their single quotes, the same form in which the setter writes them and in
    // which FileUri builds the expected file URI.
    std::map<QString, QString> values = {{"picture-uri", "'file:///usr/share/beach.png'"},
                                         {"picture-uri-dark", "'file:///usr/share/night.png'"},
                                         {"picture-options", "'zoom'"}};
    QStringList calls;

    bool HasBackgroundSettings() override { return settings; }
    std::optional<QString> ReadBackground(const QString& key) override {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    bool WriteBackground(const QString& key, const QString& value) override {
        calls << key + QStringLiteral(" = ") + value;
        if (writesFail) return false;
        values[key] = value;
        return true;
    }
    bool HasPortal() override { return portal; }
    bool SetThroughPortal(const QString& path) override {
        // Only the file name is recorded, so the temporary folder's path does not enter the
        // expected list.
        calls << QStringLiteral("portal ") + QFileInfo(path).fileName();
        return !writesFail;
    }
};

class WallpaperSetterTest : public ::testing::Test {
protected:
    // Builds a 3 × 2 picture and sets byte 2 of each 4-byte pixel to 40 × (x + y), giving values 0
    // to 120. This makes the pixels differ, so the encoded BMP can be compared byte for byte.
    WallpaperSetterTest() {
        EXPECT_TRUE(picture.Allocate(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) picture.row(y)[4 * x + 2] = uint8_t(40 * (x + y));
    }
    // A new setter is built on every call around the same desktop and store. Anything remembered
    // between calls must therefore live in the store.
    QString Apply(WallpaperMode mode, const CBitmap32* p = nullptr) {
        CWallpaperSetter setter(desktop, store, QString::fromStdString(folder.path().string()));
        return setter.Apply(mode, p ? p : &picture);
    }
    // Spaces in the temporary path become %20 and the URI is wrapped in single quotes, matching
    // the text the setter hands to WriteBackground.
    QString FileUri() const {
        return QStringLiteral("'file://") +
               QString::fromStdString(folder.File(kWallpaperFileName)).replace(" ", "%20") +
               QStringLiteral("'");
    }

    test::TempDir folder;
    FakeDesktop desktop;
    CMemorySettingsStore store;
    CBitmap32 picture;
};

// The options are written before picture-uri, then picture-uri-dark follows. The BMP on disk must
// equal EncodeBmp of the same picture.
TEST_F(WallpaperSetterTest, CentredWritesTheBitmapThenTheSettings) {
    EXPECT_EQ(Apply(WallpaperMode::Centered), QString());
    EXPECT_EQ(desktop.calls,
              (QStringList{"picture-options = 'centered'", "picture-uri = " + FileUri(),
                           "picture-uri-dark = " + FileUri()}));
    const std::vector<uint8_t> written = test::ReadBytes(folder.File(kWallpaperFileName));
    EXPECT_EQ(written, *EncodeBmp(picture));
    // Only the file itself is left in the folder, no temporary one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(WallpaperSetterTest, TiledOnADesktopWithoutDarkStyle) {
    // Without a picture-uri-dark key, only the options and picture-uri are written.
    desktop.values.erase("picture-uri-dark");
    EXPECT_EQ(Apply(WallpaperMode::Tiled), QString());
    EXPECT_EQ(desktop.calls,
              (QStringList{"picture-options = 'wallpaper'", "picture-uri = " + FileUri()}));
}

// The wallpaper before the first change comes back, however often the program set one.
TEST_F(WallpaperSetterTest, RestorePutsBackTheWallpaperBeforeTheFirstChange) {
    ASSERT_EQ(Apply(WallpaperMode::Centered), QString());
    ASSERT_EQ(Apply(WallpaperMode::Tiled), QString());
    desktop.calls.clear();
    // The store still holds the settings read before the centred change. So the tiled change did
    // not overwrite them, and all three come back in the same order as a normal change.
    EXPECT_EQ(Apply(WallpaperMode::Restore), QString());
    EXPECT_EQ(desktop.calls, (QStringList{"picture-options = 'zoom'",
                                          "picture-uri = 'file:///usr/share/beach.png'",
                                          "picture-uri-dark = 'file:///usr/share/night.png'"}));
    // Once restored, a new change remembers the wallpaper of that time.
    desktop.values["picture-uri"] = "'file:///home/me/cat.jpg'";
    ASSERT_EQ(Apply(WallpaperMode::Centered), QString());
    desktop.calls.clear();
    ASSERT_EQ(Apply(WallpaperMode::Restore), QString());
    // Entry 1 is picture-uri because the options are always written first.
    EXPECT_EQ(desktop.calls.at(1), QStringLiteral("picture-uri = 'file:///home/me/cat.jpg'"));
}

TEST_F(WallpaperSetterTest, RestoreWithNothingRememberedRemovesTheWallpaper) {
    // With an empty store, both picture URIs are cleared to '' and the options are left unwritten.
    EXPECT_EQ(Apply(WallpaperMode::Restore), QString());
    EXPECT_EQ(desktop.calls, (QStringList{"picture-uri = ''", "picture-uri-dark = ''"}));
}

TEST_F(WallpaperSetterTest, UnwritableFolderLeavesTheDesktopAlone) {
    // The folder does not exist, so writing the bitmap fails first. No desktop call is made and
    // nothing is saved under WALLPAPER/SAVED.
    CWallpaperSetter setter(desktop, store, QString::fromStdString(folder.File("missing/deeper")));
    EXPECT_EQ(setter.Apply(WallpaperMode::Centered, &picture),
              QString::fromLatin1(kWallpaperFileFailed));
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_FALSE(store.Get("WALLPAPER", "SAVED"));
}

// Without background settings, the file goes to the portal. Nothing was read to remember, so a
// restore reports kWallpaperCannotRestore.
TEST_F(WallpaperSetterTest, PortalOnlyDesktop) {
    desktop.settings = false;
    desktop.portal = true;
    EXPECT_EQ(Apply(WallpaperMode::Tiled), QString());
    EXPECT_EQ(desktop.calls, (QStringList{"portal SGP Wallpaper.bmp"}));
    EXPECT_EQ(Apply(WallpaperMode::Restore), QString::fromLatin1(kWallpaperCannotRestore));
}

TEST_F(WallpaperSetterTest, Messages) {
    // With neither settings nor portal, both a change and a restore report kWallpaperNoWay.
    desktop.settings = false;
    EXPECT_EQ(Apply(WallpaperMode::Centered), QString::fromLatin1(kWallpaperNoWay));
    EXPECT_EQ(Apply(WallpaperMode::Restore), QString::fromLatin1(kWallpaperNoWay));
    desktop.settings = true;
    desktop.writesFail = true;
    // Writes that are attempted but refused give kWallpaperNotTaken.
    EXPECT_EQ(Apply(WallpaperMode::Centered), QString::fromLatin1(kWallpaperNotTaken));
    CBitmap32 none;
    desktop.calls.clear();
    // An unallocated bitmap returns an empty message without making any desktop call.
    EXPECT_EQ(Apply(WallpaperMode::Centered, &none), QString());
    EXPECT_TRUE(desktop.calls.isEmpty());
}

}  // namespace
}  // namespace snap
