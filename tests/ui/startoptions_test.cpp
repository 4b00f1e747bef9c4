/*
 * Checks that ParseStartOptions reads --home in both its separate and joined forms,
 * --quit-after-show, and a single project path. It must give an empty result for a --home without
 * value, an unknown option, or a second path.
 */
#include <gtest/gtest.h>

#include "app/startoptions.h"

namespace snap {
namespace {

TEST(StartOptions, ReadsHomeProjectAndQuitAfterShow) {
    const auto options = ParseStartOptions({"--home", "/tmp/h", "--quit-after-show", "Cats.SGP"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->home, "/tmp/h");
    EXPECT_EQ(options->projectPath, "Cats.SGP");
    EXPECT_TRUE(options->quitAfterShow);
    const auto joined = ParseStartOptions({"--home=/x"});
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->home, "/x");
    EXPECT_TRUE(joined->projectPath.empty());
    EXPECT_FALSE(joined->quitAfterShow);
}

TEST(StartOptions, RefusesWhatItDoesNotUnderstand) {
    EXPECT_FALSE(ParseStartOptions({"--home"}));
    EXPECT_FALSE(ParseStartOptions({"--verbose"}));
    EXPECT_FALSE(ParseStartOptions({"a.SGP", "b.SGP"}));
}

}  // namespace
}  // namespace snap
