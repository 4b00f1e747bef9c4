#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "crawl/picturebaseclaims.h"
#include "records/picturerecord.h"
#include "store/picturebase.h"
#include "support/tempdir.h"

namespace snap {
namespace {

// Content-derived names: a folder letter, a backslash and the name itself.
constexpr char kRecorded[] = "A\\AAAAAAAAAAAAAAAAAAAA.jpg";
constexpr char kNew[] = "B\\BBBBBBBBBBBBBBBBBBBB.jpg";

TEST(PictureBaseClaims, ANameIsTakenWhileRecordedOrClaimed) {
    test::TempDir dir;
    CPictureBase base;
    ASSERT_EQ(base.Create(dir.File("SnapInfo.dat")), 1);
    PictureFileRecord record = EmptyPictureFileRecord();
    record.taskId = 1;
    std::memcpy(record.nameKey, kRecorded, 20);
    ASSERT_TRUE(base.AddPicture(record, nullptr).has_value());
    CPictureBaseClaims claims(base);

    EXPECT_FALSE(claims.ClaimName(kRecorded));
    ASSERT_TRUE(claims.ClaimName(kNew));
    EXPECT_FALSE(claims.ClaimName(kNew));  // a second download of the same picture
    claims.ReleaseName(kNew);
    EXPECT_TRUE(claims.ClaimName(kNew));
    claims.ReleaseName(kRecorded);  // releasing a recorded name frees nothing
    EXPECT_FALSE(claims.ClaimName(kRecorded));
}

}  // namespace
}  // namespace snap
