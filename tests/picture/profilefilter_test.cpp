/*
 * Tests PassesProfile, which admits or refuses a picture's header details against a profile's
 * limits and type flags. Most cases start from DefaultProfile and a fixed photo that the default
 * admits, change one field and check the answer, so each limit is shown to refuse on its own and
 * to include its bound. Further tests cover zero (unknown) file size, dpi and width, one flag per
 * type set through member pointers, types that no flag admits, and the animated-only switch, using
 * details that CImageInfo reads from generated JPEG and GIF bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headerfixtures.h"
#include "picture/imageinfo.h"

namespace snap {
namespace {

// A 640 x 480 JPEG of 24 bits at 72 dpi and 50000 bytes.
ImageHeaderInfo Photo() {
    // Each value here is the boundary used by the cases below: 640 passes a minimum of 640 and
    // fails one of 641.
    ImageHeaderInfo info;
    info.type = ImageType::Jpeg;
    info.width = 640;
    info.height = 480;
    info.bitsPerPixel = 24;
    info.fileSize = 50000;
    info.dpi = 72;
    info.frames = 1;
    return info;
}

// Each case moves one limit just past or onto the photo's value, so paired cases show the bounds
// are inclusive.
TEST(PassesProfile, EachLimitRefusesOnItsOwn) {
    ASSERT_TRUE(PassesProfile(Photo(), DefaultProfile()));
    struct Case {
        const char* what;
        std::function<void(ProfileRecord&)> edit;
        bool passes;
    } const cases[] = {
        {"min width met", [](ProfileRecord& p) { p.minWidth = 640; }, true},
        {"min width", [](ProfileRecord& p) { p.minWidth = 641; }, false},
        {"max width met", [](ProfileRecord& p) { p.maxWidth = 640; }, true},
        {"max width", [](ProfileRecord& p) { p.maxWidth = 639; }, false},
        {"min height", [](ProfileRecord& p) { p.minHeight = 481; }, false},
        {"max height", [](ProfileRecord& p) { p.maxHeight = 479; }, false},
        {"max height met", [](ProfileRecord& p) { p.maxHeight = 480; }, true},
        {"min depth", [](ProfileRecord& p) { p.minColorDepth = 32; }, false},
        {"max depth", [](ProfileRecord& p) { p.maxColorDepth = 16; }, false},
        {"depth range met",
         [](ProfileRecord& p) {
             p.minColorDepth = 24;
             p.maxColorDepth = 24;
         },
         true},
        {"min size", [](ProfileRecord& p) { p.minFileSize = 50001; }, false},
        {"max size", [](ProfileRecord& p) { p.maxFileSize = 49999; }, false},
        {"size range met",
         [](ProfileRecord& p) {
             p.minFileSize = 50000;
             p.maxFileSize = 50000;
         },
         true},
        {"min dpi", [](ProfileRecord& p) { p.minDpi = 73; }, false},
        {"max dpi", [](ProfileRecord& p) { p.maxDpi = 71; }, false},
        {"dpi range met",
         [](ProfileRecord& p) {
             p.minDpi = 72;
             p.maxDpi = 72;
         },
         true},
        {"no JPEG", [](ProfileRecord& p) { p.getJpg = 0; }, false},
        // Limits are unsigned: a negative minimum is beyond every picture.
        {"negative min width", [](ProfileRecord& p) { p.minWidth = -1; }, false},
        {"negative max width", [](ProfileRecord& p) { p.maxWidth = -1; }, true},
        {"negative min dpi", [](ProfileRecord& p) { p.minDpi = -1; }, false},
    };
    // Each case edits a fresh default profile, so no limit set by an earlier case carries over.
    for (const auto& c : cases) {
        ProfileRecord profile = DefaultProfile();
        c.edit(profile);
        EXPECT_EQ(PassesProfile(Photo(), profile), c.passes) << c.what;
    }
}

TEST(PassesProfile, UnknownSizeAndResolutionPassTheMinimumButUnknownWidthDoesNot) {
    ProfileRecord profile = DefaultProfile();
    profile.minFileSize = 10240;
    profile.minDpi = 300;
    ImageHeaderInfo info = Photo();
    // A file size and dpi of zero pass a minimum of 10240 bytes and 300 dpi.
    info.fileSize = 0;
    info.dpi = 0;
    EXPECT_TRUE(PassesProfile(info, profile));

    profile.maxFileSize = 100;  // a maximum still applies to an unknown size: 0 is within it
    EXPECT_TRUE(PassesProfile(info, profile));

    // A JPEG whose frame header was beyond the inspected bytes has width 0.
    CImageInfo truncated;
    truncated.fileSize = 20000;
    (void)truncated.InspectHeader("big.jpg", test::MakeJpeg({.paddingBeforeFrame = 9000}));
    // The assertion makes sure the width really came out as zero before the minimum is tested
    // against it.
    ASSERT_EQ(truncated.width, 0u);
    ProfileRecord minWidth = DefaultProfile();
    minWidth.minWidth = 100;
    // Unlike file size and dpi, a zero width is compared as a value, so a minimum of 100 refuses
    // it; the default profile still admits it.
    EXPECT_FALSE(PassesProfile(truncated, minWidth));
    EXPECT_TRUE(PassesProfile(truncated, DefaultProfile()));
}

TEST(PassesProfile, TypeFlags) {
    struct Case {
        ImageType type;
        // A pointer to a member lets one table name the flag that each type needs, and lets the
        // loops clear or set it on any profile.
        uint8_t ProfileRecord::*flag;
    } const cases[] = {
        {ImageType::Jpeg, &ProfileRecord::getJpg},
        {ImageType::Gif, &ProfileRecord::getGif},
        {ImageType::Bmp, &ProfileRecord::getBmp},
        {ImageType::Tiff, &ProfileRecord::getTif},
        {ImageType::Pcx, &ProfileRecord::getPcx},
        {ImageType::Png, &ProfileRecord::getPng},
        {ImageType::Avi, &ProfileRecord::getAvi},
        {ImageType::Mpeg, &ProfileRecord::getMpg},
        {ImageType::Asf, &ProfileRecord::getAsf},
        {ImageType::Rm, &ProfileRecord::getRm},
        // No flag of their own: admitted with JPEG.
        {ImageType::Webp, &ProfileRecord::getJpg},
        {ImageType::Avif, &ProfileRecord::getJpg},
    };
    ProfileRecord none = DefaultProfile();
    for (const auto& c : cases) none.*c.flag = 0;
    none.getWmf = 1;  // admits nothing: no content is WMF
    // Each type must be refused when its flag is off and admitted when that flag alone is on; for
    // WebP and AVIF that flag is getJpg.
    for (const auto& c : cases) {
        ImageHeaderInfo info = Photo();
        info.type = c.type;
        const std::string what(ImageTypeName(c.type));
        EXPECT_FALSE(PassesProfile(info, none)) << what;
        ProfileRecord one = none;
        one.*c.flag = 1;
        EXPECT_TRUE(PassesProfile(info, one)) << what;
    }
    ProfileRecord all = DefaultProfile();
    for (const auto& c : cases) all.*c.flag = 1;
    // Even with every listed flag set, these three types are refused.
    for (ImageType never : {ImageType::Mov, ImageType::Unrecognised, ImageType::Page}) {
        ImageHeaderInfo info = Photo();
        info.type = never;
        EXPECT_FALSE(PassesProfile(info, all)) << ImageTypeName(never);
    }
}

TEST(PassesProfile, AnimatedOnlyWantsTwoFrames) {
    ProfileRecord animated = DefaultProfile();
    animated.animatedGifOnly = 1;
    CImageInfo gif;
    (void)gif.InspectHeader("a.gif", test::MakeGif({.frames = 2}));
    ASSERT_EQ(gif.frames, 2u);
    EXPECT_TRUE(PassesProfile(gif, animated));
    (void)gif.InspectHeader("a.gif", test::MakeGif({.frames = 1}));
    // With animatedGifOnly set, one frame is refused, while the default profile still admits it.
    EXPECT_FALSE(PassesProfile(gif, animated));
    EXPECT_TRUE(PassesProfile(gif, DefaultProfile()));
    (void)gif.InspectHeader("a.gif", test::MakeGif({.frames = 3}));
    // Three frames meet the animated-only rule, but clearing getGif still refuses the picture, so
    // the switch does not bypass the type flag.
    animated.getGif = 0;
    EXPECT_FALSE(PassesProfile(gif, animated));
}

}  // namespace
}  // namespace snap
