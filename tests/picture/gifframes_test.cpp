// The animated GIF model: the block walk, the frames decoded on their own, the show times and
// the canvas after each frame, on GIFs written by giflib in the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/gifanimation.h"
#include "picture/gifcompositor.h"
#include "picture/gifframes.h"

namespace snap {
namespace {

using test::AnimFrame;
using test::AnimOptions;
using test::WriteAnimatedGif;

constexpr uint32_t kMenu = 0xC0C0C0;        // the canvas before the first frame
constexpr uint32_t kBackground = 0x808080;  // disposal 2 and after the last frame

// A canvas written as rows of letters: m menu colour, b background, k black, r red, g green,
// u blue, w white.
uint32_t ColourOf(char letter) {
    switch (letter) {
        case 'm':
            return kMenu;
        case 'b':
            return kBackground;
        case 'k':
            return 0x000000;
        case 'r':
            return 0xFF0000;
        case 'g':
            return 0x00FF00;
        case 'u':
            return 0x0000FF;
        case 'w':
            return 0xFFFFFF;
        default:
            return 0xDEAD00;
    }
}

char LetterOf(const CBitmap32& canvas, int x, int y) {
    const uint8_t* p = canvas.row(y) + 4 * size_t(x);
    const uint32_t rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    for (char letter : std::string("mbkrguw"))
        if (ColourOf(letter) == rgb && p[3] == 255) return letter;
    return '?';
}

std::string Picture(const CBitmap32& canvas) {
    std::string text;
    for (int y = 0; y < canvas.height(); ++y) {
        if (y > 0) text += '/';
        for (int x = 0; x < canvas.width(); ++x) text += LetterOf(canvas, x, y);
    }
    return text;
}

AnimFrame Rect(int left, int top, int width, int height, uint8_t fill, int delay = 10,
               int disposal = 0) {
    AnimFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.fill = fill;
    f.delay = delay;
    f.disposal = disposal;
    return f;
}

GifAnimation Loaded(const std::vector<uint8_t>& gif) {
    GifAnimation animation;
    EXPECT_EQ(LoadGifAnimation(gif, animation), GifLoadStatus::Animated);
    return animation;
}

TEST(GifLayout, FindsFramesPastApplicationCommentAndControlBlocks) {
    AnimOptions options;
    options.comment = "made in a test";
    const std::vector<uint8_t> gif = WriteAnimatedGif(
        6, 4, {Rect(0, 0, 6, 4, 1, 7, 1), Rect(1, 2, 3, 2, 2, -1), Rect(5, 3, 1, 1, 3, 300, 3)},
        options);
    const std::optional<GifLayout> layout = ReadGifLayout(gif, 100);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 6);
    EXPECT_EQ(layout->height, 4);
    EXPECT_EQ(layout->headerSize, 13u + 24u);
    ASSERT_EQ(layout->frames.size(), 3u);
    const GifFrameSpan& a = layout->frames[0];
    const GifFrameSpan& b = layout->frames[1];
    const GifFrameSpan& c = layout->frames[2];
    EXPECT_EQ(std::tie(a.left, a.top, a.width, a.height, a.delay, a.disposal),
              std::make_tuple(0, 0, 6, 4, 7, 1));
    EXPECT_EQ(std::tie(b.left, b.top, b.width, b.height, b.delay, b.disposal),
              std::make_tuple(1, 2, 3, 2, -1, 0));
    EXPECT_EQ(std::tie(c.left, c.top, c.width, c.height, c.delay, c.disposal),
              std::make_tuple(5, 3, 1, 1, 300, 3));
    EXPECT_EQ(gif[a.begin], 0x21);  // the first frame begins with its control block
    // The comment after the first frame is stepped over; the second frame, without a
    // control block, begins at its image descriptor.
    EXPECT_EQ(gif[a.end + 1], 0xFE);
    EXPECT_EQ(gif[b.begin], 0x2C);
    EXPECT_EQ(c.begin, b.end);
    EXPECT_EQ(c.end + 1, gif.size());  // then the trailer
    EXPECT_TRUE(ReadGifLayout(gif, 2)->frames.size() == 2);
}

TEST(GifLayout, UnknownBlockEndsTheWalk) {
    std::vector<uint8_t> gif = WriteAnimatedGif(2, 2, {Rect(0, 0, 2, 2, 1), Rect(0, 0, 2, 2, 2)});
    const size_t second = ReadGifLayout(gif, 10)->frames[1].begin;
    gif[second] = 0x99;
    EXPECT_EQ(ReadGifLayout(gif, 10)->frames.size(), 1u);
    gif[second] = 0x21;
    gif[second + 1] = 0x77;  // an extension label the walk does not know
    EXPECT_EQ(ReadGifLayout(gif, 10)->frames.size(), 1u);
}

TEST(GifLayout, NotAGif) {
    const std::vector<uint8_t> jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};
    EXPECT_FALSE(ReadGifLayout(jpegStart, 10));
    const std::vector<uint8_t> gif88 = {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    EXPECT_FALSE(ReadGifLayout(gif88, 10));
    GifAnimation animation;
    EXPECT_EQ(LoadGifAnimation(jpegStart, animation), GifLoadStatus::NotGif);
}

// Every prefix of a file: a frame is found exactly when all of its bytes are there, and no
// step reads past the end (the prefix is a buffer of its own size for the sanitizer).
TEST(GifLayout, CutAnywhere) {
    AnimOptions options;
    options.comment = "cut";
    const std::vector<uint8_t> gif = WriteAnimatedGif(
        5, 5, {Rect(0, 0, 5, 5, 1), Rect(1, 1, 3, 3, 2), Rect(2, 2, 2, 2, 3)}, options);
    const std::vector<GifFrameSpan> whole = ReadGifLayout(gif, 10)->frames;
    ASSERT_EQ(whole.size(), 3u);
    for (size_t length = 0; length <= gif.size(); ++length) {
        const std::vector<uint8_t> cut(gif.begin(), gif.begin() + ptrdiff_t(length));
        size_t complete = 0;
        while (complete < whole.size() && whole[complete].end <= length) ++complete;
        const std::optional<GifLayout> layout = ReadGifLayout(cut, 10);
        ASSERT_EQ(layout.has_value(), length >= 13) << length;
        if (layout) {
            EXPECT_EQ(layout->frames.size(), complete) << length;
        }
        GifAnimation animation;
        const GifLoadStatus status = LoadGifAnimation(cut, animation);
        if (complete >= 2) {
            EXPECT_EQ(status, GifLoadStatus::Animated) << length;
            EXPECT_EQ(animation.frames.size(), complete) << length;
        }
    }
}

TEST(GifFrameTimes, ShortDelaysShowFor100Ms) {
    const std::vector<std::pair<int, int>> cases = {{0, 100},  {4, 100},  {5, 50},
                                                    {50, 500}, {-1, 100}, {65535, 655350}};
    for (const auto& [delay, ms] : cases) EXPECT_EQ(GifFrameShowMs(delay), ms) << delay;

    const std::vector<uint8_t> gif =
        WriteAnimatedGif(1, 1,
                         {Rect(0, 0, 1, 1, 1, 0), Rect(0, 0, 1, 1, 2, 4), Rect(0, 0, 1, 1, 3, 5),
                          Rect(0, 0, 1, 1, 4, 50), Rect(0, 0, 1, 1, 1, -1)});
    CGifCompositor player(Loaded(gif));
    ASSERT_TRUE(player.Prepare(kBackground, kMenu));
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i, player.Advance()) shown.push_back(player.currentShowMs());
    EXPECT_EQ(shown, (std::vector<int>{100, 100, 50, 500, 100}));
}

// A full red frame, a green 2 x 2 one with the disposal under test, then a blue pixel.
TEST(GifCompositor, CanvasAfterEachFrameByDisposal) {
    struct Case {
        int disposal;
        const char* afterDisposal;  // the canvas once the green frame was disposed of
    };
    const Case cases[] = {
        {0, "rrrr/rggr/rggr"}, {1, "rrrr/rggr/rggr"}, {2, "rrrr/rbbr/rbbr"},
        {3, "rrrr/rrrr/rrrr"}, {5, "rrrr/rggr/rggr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposal);
        CGifCompositor player(
            Loaded(WriteAnimatedGif(4, 3,
                                    {Rect(0, 0, 4, 3, 1, 10, 1),
                                     Rect(1, 1, 2, 2, 2, 10, c.disposal), Rect(0, 0, 1, 1, 3)})));
        ASSERT_TRUE(player.Prepare(kBackground, kMenu));
        EXPECT_EQ(Picture(player.canvas()), "mmmm/mmmm/mmmm");
        player.DrawCurrent();
        EXPECT_EQ(Picture(player.canvas()), "rrrr/rrrr/rrrr");
        player.DisposeCurrent();
        player.Advance();
        player.DrawCurrent();
        EXPECT_EQ(Picture(player.canvas()), "rrrr/rggr/rggr");
        player.DisposeCurrent();
        EXPECT_EQ(Picture(player.canvas()), std::string(c.afterDisposal));
        player.Advance();
        player.DrawCurrent();
        std::string withBlue = c.afterDisposal;
        withBlue[0] = 'u';
        EXPECT_EQ(Picture(player.canvas()), withBlue);
        player.DisposeCurrent();
        player.Advance();  // after the last frame: the background, then the first again
        EXPECT_EQ(player.currentFrame(), 0u);
        EXPECT_EQ(Picture(player.canvas()), "bbbb/bbbb/bbbb");
        player.DrawCurrent();
        EXPECT_EQ(Picture(player.canvas()), "rrrr/rrrr/rrrr");
    }
}

// Disposal 3 restores what was under the frame even where an earlier frame left it.
TEST(GifCompositor, RestoreToPreviousKeepsEarlierFrames) {
    CGifCompositor player(
        Loaded(WriteAnimatedGif(3, 1,
                                {Rect(0, 0, 1, 1, 1, 10, 1), Rect(1, 0, 1, 1, 2, 10, 1),
                                 Rect(0, 0, 3, 1, 4, 10, 3), Rect(2, 0, 1, 1, 3)})));
    ASSERT_TRUE(player.Prepare(kBackground, kMenu));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        player.DrawCurrent();
        seen.push_back(Picture(player.canvas()));
        player.DisposeCurrent();
        player.Advance();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"rmm", "rgm", "www", "rgu"}));
}

TEST(GifCompositor, TransparentPixelsLeaveTheCanvas) {
    AnimFrame holes = Rect(0, 0, 3, 2, 0);
    holes.indices = {2, 7, 2, 7, 2, 7};  // 7 is transparent
    holes.transparent = 7;
    CGifCompositor player(Loaded(WriteAnimatedGif(3, 2, {Rect(0, 0, 3, 2, 1, 10, 1), holes})));
    ASSERT_TRUE(player.Prepare(kBackground, kMenu));
    player.DrawCurrent();
    player.Advance();
    player.DrawCurrent();
    EXPECT_EQ(Picture(player.canvas()), "grg/rgr");
}

// Frames reaching beyond the logical screen are clipped to it.
TEST(GifCompositor, FramesOutsideTheScreenAreClipped) {
    CGifCompositor player(Loaded(WriteAnimatedGif(
        4, 3, {Rect(2, 1, 5, 4, 2, 10, 2), Rect(3, 2, 1, 1, 3), Rect(9, 9, 2, 2, 1)})));
    ASSERT_TRUE(player.Prepare(kBackground, kMenu));
    player.DrawCurrent();
    EXPECT_EQ(Picture(player.canvas()), "mmmm/mmgg/mmgg");
    player.DisposeCurrent();
    EXPECT_EQ(Picture(player.canvas()), "mmmm/mmbb/mmbb");
    player.Advance();
    player.DrawCurrent();
    player.Advance();
    player.DrawCurrent();  // wholly off the screen
    EXPECT_EQ(Picture(player.canvas()), "mmmm/mmbb/mmbu");
}

TEST(GifAnimationLoad, BrokenMiddleFrameIsDropped) {
    std::vector<uint8_t> gif =
        WriteAnimatedGif(2, 1, {Rect(0, 0, 2, 1, 1), Rect(0, 0, 2, 1, 2), Rect(1, 0, 1, 1, 3)});
    const GifFrameSpan middle = ReadGifLayout(gif, 10)->frames[1];
    // The LZW code size of its data (after the 8-byte control block and the 10-byte image
    // descriptor): 12 bits is beyond what GIF allows. The frame's length stays intact.
    ASSERT_EQ(gif[middle.begin + 8], 0x2C);
    gif[middle.begin + 8 + 10] = 12;
    GifAnimation animation;
    ASSERT_EQ(LoadGifAnimation(gif, animation), GifLoadStatus::Animated);
    ASSERT_EQ(animation.frames.size(), 2u);
    CGifCompositor player(std::move(animation));
    ASSERT_TRUE(player.Prepare(kBackground, kMenu));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        player.DrawCurrent();
        seen.push_back(Picture(player.canvas()));
        player.DisposeCurrent();
        player.Advance();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"rr", "ru", "rr", "ru"}));
}

TEST(GifAnimationLoad, StillAndRefusedFiles) {
    GifAnimation animation;
    EXPECT_EQ(LoadGifAnimation(WriteAnimatedGif(2, 2, {Rect(0, 0, 2, 2, 1)}), animation),
              GifLoadStatus::OneFrame);
    EXPECT_EQ(LoadGifAnimation(WriteAnimatedGif(2, 2, {}), animation), GifLoadStatus::NoFrame);
    // A screen beyond what the decoder takes is refused before anything is made.
    const std::vector<uint8_t> huge =
        WriteAnimatedGif(65535, 65535, {Rect(0, 0, 1, 1, 1), Rect(0, 0, 1, 1, 2)});
    EXPECT_EQ(LoadGifAnimation(huge, animation), GifLoadStatus::Refused);
    EXPECT_TRUE(animation.frames.empty());
    const std::vector<uint8_t> empty =
        WriteAnimatedGif(0, 0, {Rect(0, 0, 1, 1, 1), Rect(0, 0, 1, 1, 2)});
    EXPECT_EQ(LoadGifAnimation(empty, animation), GifLoadStatus::Refused);
}

// A text frame has no picture: it is skipped and the frames around it play.
TEST(GifAnimationLoad, PlainTextFrameIsSkipped) {
    AnimOptions options;
    options.plainTextAfterFirst = true;
    const std::vector<uint8_t> gif =
        WriteAnimatedGif(1, 1, {Rect(0, 0, 1, 1, 1), Rect(0, 0, 1, 1, 2)}, options);
    const std::optional<GifLayout> layout = ReadGifLayout(gif, 10);
    ASSERT_EQ(layout->frames.size(), 3u);
    EXPECT_FALSE(layout->frames[1].hasImage);
    const GifAnimation animation = Loaded(gif);
    ASSERT_EQ(animation.frames.size(), 2u);
    EXPECT_EQ(animation.frames[1].delay, 10);
}

TEST(GifAnimationLoad, FrameCountAndMemoryAreCapped) {
    std::vector<AnimFrame> many(5003, Rect(0, 0, 1, 1, 1, 2));
    GifAnimation animation;
    ASSERT_EQ(LoadGifAnimation(WriteAnimatedGif(1, 1, many), animation), GifLoadStatus::Animated);
    EXPECT_EQ(animation.frames.size(), 5000u);

    // 16 x 16 frames take 1 KB each; a 3.5 KB budget keeps three of them, and the small frame
    // after the big one that did not fit.
    const std::vector<uint8_t> gif =
        WriteAnimatedGif(16, 16,
                         {Rect(0, 0, 16, 16, 1), Rect(0, 0, 16, 16, 2), Rect(0, 0, 16, 16, 3),
                          Rect(0, 0, 16, 16, 4), Rect(0, 0, 4, 4, 5)});
    GifLimits limits;
    limits.maxFrameMemory = 3584;
    ASSERT_EQ(LoadGifAnimation(gif, animation, limits), GifLoadStatus::Animated);
    ASSERT_EQ(animation.frames.size(), 4u);
    EXPECT_EQ(animation.frames[3].picture.width(), 4);
}

}  // namespace
}  // namespace snap
