#pragma once

#include <vector>

#include "picture/boxfilter.h"

namespace snap {

// The geometry of showing a picture in the preview and on the full screen: fitting into an
// area, centring, the full-screen canvas and how far a picture larger than the screen can be
// panned. Plain functions without any window; any thread.

struct ViewPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ViewPoint&) const = default;
};

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ViewRect&) const = default;
};

// The size a width x height picture gets in an area of areaWidth x areaHeight. A picture that
// fits keeps its size. Otherwise the scale s is the larger of width / areaWidth and
// height / areaHeight in double precision; each side becomes side / s truncated toward zero
// and raised to 1 when that gives 0. guardScale replaces a negative or undefined scale (an
// area with a side of 0 or less) by 10, as the preview does for its full picture. A result
// with a side of 0 or less means the picture cannot be fitted.
[[nodiscard]] FittedSize FitIntoArea(int width, int height, int areaWidth, int areaHeight,
                                     bool guardScale = false);

// Where a width x height bitmap is drawn centred in the area: left + (areaWidth - width) / 2,
// top + (areaHeight - height) / 2, dividing toward zero.
[[nodiscard]] ViewPoint CentredOrigin(int width, int height, const ViewRect& area);

// Where the preview stretches an animated picture's canvas of width x height into the area:
// unscaled and centred when it fits; otherwise fitted, one pixel smaller each way and moved
// one pixel right and down.
[[nodiscard]] ViewRect AnimationPaintRect(int width, int height, const ViewRect& area);

// How the full-screen window shows the picture. "Fit Picture" fits it to the screen;
// "Full Size" shows it at its own size up to a canvas of kFullSizeCanvasSide each way.
enum class CanvasMode { FitPicture = 0, FullSize = 1 };
inline constexpr int kFullSizeCanvasSide = 2000;

// The panning state of the picture shown on the full screen. An origin is the screen position
// of the picture's top-left corner: 0 or negative in a direction that can be panned (down to
// -maxPan), the centring offset in a direction that fits while the other does not, 0 when the
// whole picture fits the screen.
struct PanState {
    int originX = 0;
    int originY = 0;
    int maxPanX = 0;
    int maxPanY = 0;
    bool pannableX = false;
    bool pannableY = false;
    bool operator==(const PanState&) const = default;
};

struct CanvasLayout {
    FittedSize canvas;  // the canvas size of the mode
    FittedSize shown;   // the picture as drawn
    PanState pan;
};

// The canvas size of the mode on a screen of screenWidth x screenHeight.
[[nodiscard]] FittedSize CanvasSize(CanvasMode mode, int screenWidth, int screenHeight);

// Lays out a pictureWidth x pictureHeight picture on the full screen. False when the screen
// is empty or the picture cannot be fitted (the window then shows no picture).
[[nodiscard]] bool LayOutCanvas(int pictureWidth, int pictureHeight, int screenWidth,
                                int screenHeight, CanvasMode mode, CanvasLayout& layout);

// The top-left corner of the shown picture on the screen: centred when it fits the screen,
// else at the pan state's origins.
[[nodiscard]] ViewPoint ShownPictureOrigin(const CanvasLayout& layout, int screenWidth,
                                           int screenHeight);

// Whether the picture can be panned at all (the mouse then shows a hand).
[[nodiscard]] inline bool Pannable(const PanState& pan) {
    return pan.pannableX || pan.pannableY;
}

enum class ArrowKey { Left, Right, Up, Down };

// The pan states after each of the up to four steps of 8 pixels x repeat that one arrow key
// press makes, in order (the window redraws after each). Left and Up move the picture right
// and down, toward an origin of 0; Right and Down move it left and up, toward -maxPan. The
// steps stop at the limit. Empty when the picture cannot move that way.
[[nodiscard]] std::vector<PanState> ArrowKeySteps(const PanState& pan, ArrowKey key, int repeat);

// The pan state after a mouse drag by dx, dy, within the limits and only in the pannable
// directions.
[[nodiscard]] PanState DragStep(const PanState& pan, int dx, int dy);

}  // namespace snap
