#include "picture/viewgeometry.h"

#include <gtest/gtest.h>

namespace snap {
namespace {

struct FitCase {
    int width, height, areaWidth, areaHeight;
    bool guard;
    FittedSize expected;
};

class FitIntoAreaTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitIntoAreaTest, GivesTheFittedSize) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitIntoArea(c.width, c.height, c.areaWidth, c.areaHeight, c.guard), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitIntoAreaTest,
    testing::Values(
        // s = 4 into 400 x 300; the same picture in 400 x 400 keeps its proportions.
        FitCase{1600, 1200, 400, 300, false, {400, 300}},
        FitCase{1600, 1200, 400, 400, false, {400, 300}},
        // A picture that fits keeps its size, also one exactly the area's size.
        FitCase{300, 200, 400, 300, false, {300, 200}},
        FitCase{400, 300, 400, 300, true, {400, 300}},
        // 3000 x 2000 on a 1024 x 768 screen: s = 2.9296875.
        FitCase{3000, 2000, 1024, 768, false, {1024, 682}},
        // A side that truncates to 0 is raised to 1.
        FitCase{2000, 1, 80, 80, false, {80, 1}},
        // A collapsed area: the infinite scale makes both sides 1.
        FitCase{1600, 1200, 0, 300, false, {1, 1}},
        // Negative scales: replaced by 10 for the preview's full picture, refused otherwise.
        FitCase{1600, 1200, -400, -300, true, {160, 120}},
        FitCase{1600, 1200, -400, -300, false, {0, 0}},
        // A picture without width in an empty area: the undefined scale becomes 10 as well.
        FitCase{0, 5, 0, 0, true, {1, 1}}, FitCase{0, 5, 0, 0, false, {0, 0}}));

TEST(CentredOriginTest, DividesTheSpareRoomTowardZero) {
    EXPECT_EQ(CentredOrigin(400, 300, {0, 0, 400, 400}), (ViewPoint{0, 50}));
    EXPECT_EQ(CentredOrigin(401, 301, {10, 20, 400, 400}), (ViewPoint{10, 69}));
    EXPECT_EQ(CentredOrigin(1024, 682, {0, 0, 1024, 768}), (ViewPoint{0, 43}));
}

TEST(AnimationPaintRectTest, CopiesWhatFitsAndStretchesTheRestOnePixelInside) {
    EXPECT_EQ(AnimationPaintRect(100, 50, {0, 0, 400, 300}), (ViewRect{150, 125, 100, 50}));
    // 800 x 600 into 400 x 400: s = 2, fitted 400 x 300 at (0, 50), drawn one pixel inside.
    EXPECT_EQ(AnimationPaintRect(800, 600, {0, 0, 400, 400}), (ViewRect{1, 51, 399, 299}));
}

// Screen of the cases below.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

CanvasLayout LayOut(int width, int height, CanvasMode mode) {
    CanvasLayout layout;
    EXPECT_TRUE(LayOutCanvas(width, height, kScreenWidth, kScreenHeight, mode, layout));
    return layout;
}

TEST(CanvasLayoutTest, FitPictureShrinksToTheScreenAndNeverPans) {
    const CanvasLayout layout = LayOut(3000, 2000, CanvasMode::FitPicture);
    EXPECT_EQ(layout.canvas, (FittedSize{1024, 768}));
    EXPECT_EQ(layout.shown, (FittedSize{1024, 682}));
    EXPECT_EQ(layout.pan, PanState{});
    EXPECT_EQ(ShownPictureOrigin(layout, kScreenWidth, kScreenHeight), (ViewPoint{0, 43}));
    for (const ArrowKey key : {ArrowKey::Left, ArrowKey::Right, ArrowKey::Up, ArrowKey::Down}) {
        EXPECT_TRUE(ArrowKeySteps(layout.pan, key, 1).empty());
    }
    EXPECT_EQ(DragStep(layout.pan, -50, -50), layout.pan);
}

TEST(CanvasLayoutTest, FullSizeShowsAPictureAtItsOwnSizeAndPansBothWays) {
    const CanvasLayout layout = LayOut(1600, 1200, CanvasMode::FullSize);
    EXPECT_EQ(layout.canvas, (FittedSize{2000, 2000}));
    EXPECT_EQ(layout.shown, (FittedSize{1600, 1200}));
    EXPECT_EQ(layout.pan, (PanState{0, 0, 576, 432, true, true}));
    EXPECT_EQ(ShownPictureOrigin(layout, kScreenWidth, kScreenHeight), (ViewPoint{0, 0}));
}

TEST(CanvasLayoutTest, FullSizeCentresTheDirectionThatFits) {
    const CanvasLayout layout = LayOut(1600, 600, CanvasMode::FullSize);
    EXPECT_EQ(layout.pan, (PanState{0, 84, 576, 0, true, false}));
    EXPECT_EQ(ShownPictureOrigin(layout, kScreenWidth, kScreenHeight), (ViewPoint{0, 84}));
    // Dragging up or down does not move it; sideways it does.
    EXPECT_EQ(DragStep(layout.pan, 0, -30).originY, 84);
    EXPECT_EQ(DragStep(layout.pan, 0, 30).originY, 84);
    EXPECT_EQ(DragStep(layout.pan, -30, 0).originX, -30);
}

TEST(CanvasLayoutTest, FullSizeShrinksPicturesBeyondTheCanvasFirst) {
    const CanvasLayout layout = LayOut(2400, 1000, CanvasMode::FullSize);
    EXPECT_EQ(layout.shown, (FittedSize{2000, 833}));
    EXPECT_EQ(layout.pan, (PanState{0, 0, 976, 65, true, true}));
}

TEST(CanvasLayoutTest, APictureThatFitsTheScreenIsCentredAndStill) {
    const CanvasLayout layout = LayOut(800, 600, CanvasMode::FullSize);
    EXPECT_EQ(layout.pan, PanState{});
    EXPECT_EQ(ShownPictureOrigin(layout, kScreenWidth, kScreenHeight), (ViewPoint{112, 84}));
}

TEST(CanvasLayoutTest, AnEmptyScreenShowsNothing) {
    CanvasLayout layout;
    EXPECT_FALSE(LayOutCanvas(1600, 1200, 0, 768, CanvasMode::FullSize, layout));
    EXPECT_FALSE(LayOutCanvas(1600, 1200, 1024, -1, CanvasMode::FitPicture, layout));
}

std::vector<int> OriginsX(const std::vector<PanState>& steps) {
    std::vector<int> origins;
    for (const PanState& step : steps) origins.push_back(step.originX);
    return origins;
}

TEST(ArrowKeyTest, OnePressMovesFourStepsOfEightTimesTheRepeatCount) {
    const PanState pan{0, 0, 576, 432, true, true};
    EXPECT_EQ(OriginsX(ArrowKeySteps(pan, ArrowKey::Right, 1)), (std::vector{-8, -16, -24, -32}));
    EXPECT_EQ(OriginsX(ArrowKeySteps(pan, ArrowKey::Right, 3)), (std::vector{-24, -48, -72, -96}));
    // Already at the left edge: Left does nothing.
    EXPECT_TRUE(ArrowKeySteps(pan, ArrowKey::Left, 1).empty());
    // Down moves the picture up, vertically only.
    const std::vector<PanState> down = ArrowKeySteps(pan, ArrowKey::Down, 1);
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(down.back().originY, -32);
    EXPECT_EQ(down.back().originX, 0);
}

TEST(ArrowKeyTest, StopsAtTheLimitAfterFewerSteps) {
    // 8 pixels from the floor: one step of 8.
    const PanState nearFloor{-568, 0, 576, 432, true, true};
    EXPECT_EQ(OriginsX(ArrowKeySteps(nearFloor, ArrowKey::Right, 1)), (std::vector{-576}));
    EXPECT_TRUE(ArrowKeySteps({-576, 0, 576, 432, true, true}, ArrowKey::Right, 1).empty());
    // 20 pixels from the left edge: capped at 0 on the third step.
    const PanState nearZero{-20, 0, 576, 432, true, true};
    EXPECT_EQ(OriginsX(ArrowKeySteps(nearZero, ArrowKey::Left, 1)), (std::vector{-12, -4, 0}));
    // Up at the top and a huge repeat count at once to the floor.
    EXPECT_TRUE(ArrowKeySteps({0, 0, 576, 432, true, true}, ArrowKey::Up, 1).empty());
    EXPECT_EQ(ArrowKeySteps(nearZero, ArrowKey::Down, 1'000'000'000).size(), 1u);
}

TEST(DragStepTest, StaysWithinTheLimits) {
    const PanState pan{-100, -10, 576, 432, true, true};
    EXPECT_EQ(DragStep(pan, -1000, 1000), (PanState{-576, 0, 576, 432, true, true}));
    EXPECT_EQ(DragStep(pan, 40, -40), (PanState{-60, -50, 576, 432, true, true}));
    EXPECT_EQ(DragStep(pan, 0, 0), pan);
}

}  // namespace
}  // namespace snap
