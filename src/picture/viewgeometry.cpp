/*
 * Places a picture on screen with plain integer geometry: scaling it into an area, centring it,
 * and laying out the full-screen canvas with the pan limits of a picture larger than the screen.
 * LayOutCanvas produces the PanState that ShownPictureOrigin, the arrow-key steps and drags then
 * read and move, so a layout comes first. In a pannable direction the origin runs from 0 down to
 * -maxPan, and every move is clamped to that range.
 */
#include "picture/viewgeometry.h"

#include <algorithm>
#include <cmath>

namespace snap {
namespace {

constexpr int kArrowStepPixels = 8;
constexpr int kArrowStepsPerPress = 4;
// The scale the preview uses when the area gives none (a side of 0 or less).
constexpr double kGuardScale = 10.0;
// Repeat counts beyond this move the picture to its limit anyway.
constexpr int kMaxRepeat = 1 << 20;

// Truncates toward zero, so side 1000 at scale 3 gives 333. Side 2 at scale 10 gives 0, which is
// raised to 1.
int ScaledSide(int side, double scale) {
    const int scaled = static_cast<int>(std::trunc(side / scale));
    return scaled == 0 ? 1 : scaled;
}

// One direction of the canvas layout: the origin, the pan range and whether it pans.
void LayOutDirection(int shown, int screen, int& origin, int& maxPan, bool& pannable) {
    // Shown 2500 on a 1920 screen gives origin 0, maxPan 580 and pannable. Shown 800 on 1080 gives
    // origin 140, centred and fixed.
    if (shown >= screen) {
        origin = 0;
        maxPan = shown - screen;
        pannable = true;
    } else {
        origin = static_cast<int>((screen - shown) * 0.5);
        maxPan = 0;
        pannable = false;
    }
}

// Moves origin by delta toward 0 (delta > 0) or toward -maxPan (delta < 0), within both.
int MovedOrigin(int origin, int delta, int maxPan) {
    // Requires maxPan >= 0 for the clamp bounds. Origin -10 with delta +40 ends at 0.
    return std::clamp(origin + delta, -maxPan, 0);
}

}  // namespace

FittedSize FitIntoArea(int width, int height, int areaWidth, int areaHeight, bool guardScale) {
    // A picture that fits is returned unchanged, whatever the area.
    if (width <= areaWidth && height <= areaHeight) return {width, height};
    if (areaWidth > 0 && areaHeight > 0) return FitInBox(width, height, areaWidth, areaHeight);
    // An area with a side of 0 or less: the scale is infinite, negative or undefined.
    const double scaleX = static_cast<double>(width) / areaWidth;
    const double scaleY = static_cast<double>(height) / areaHeight;
    double scale = scaleY > scaleX ? scaleY : scaleX;
    if (guardScale && (std::isnan(scale) || scale < 0)) scale = kGuardScale;
    // Without the guard, a NaN or negative scale yields the empty, cannot-fit size.
    if (!(scale > 0)) return {};
    return {ScaledSide(width, scale), ScaledSide(height, scale)};
}

ViewPoint CentredOrigin(int width, int height, const ViewRect& area) {
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2};
}

ViewRect AnimationPaintRect(int width, int height, const ViewRect& area) {
    if (width <= area.width && height <= area.height) {
        const ViewPoint at = CentredOrigin(width, height, area);
        return {at.x, at.y, width, height};
    }
    // A 1000x500 canvas in a 400x400 area has scale 2.5, giving 400x200 centred 100 down, then
    // drawn at +1,+101 as 399x199.
    const double scale = std::max(static_cast<double>(height) / area.height,
                                  static_cast<double>(width) / area.width);
    const int fittedWidth = static_cast<int>(std::trunc(width / scale));
    const int fittedHeight = static_cast<int>(std::trunc(height / scale));
    const ViewPoint at = CentredOrigin(fittedWidth, fittedHeight, area);
    return {at.x + 1, at.y + 1, fittedWidth - 1, fittedHeight - 1};
}

FittedSize CanvasSize(CanvasMode mode, int screenWidth, int screenHeight) {
    if (mode == CanvasMode::FullSize) return {kFullSizeCanvasSide, kFullSizeCanvasSide};
    return {screenWidth, screenHeight};
}

bool LayOutCanvas(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight,
                  CanvasMode mode, CanvasLayout& layout) {
    // Reset first, so a false return leaves zero pan and shown sizes.
    layout = {};
    // The canvas is set before the screen is checked, so it is filled in even on failure.
    layout.canvas = CanvasSize(mode, screenWidth, screenHeight);
    if (screenWidth <= 0 || screenHeight <= 0) return false;
    // In FullSize the canvas is 2000x2000, so a 3000x1500 picture shows at 2000x1000.
    layout.shown =
        FitIntoArea(pictureWidth, pictureHeight, layout.canvas.width, layout.canvas.height);
    if (layout.shown.width <= 0 || layout.shown.height <= 0) return false;
    // Pan values are set only when the shown picture exceeds the screen in some direction. A
    // direction that still fits gets its centring origin and is not pannable.
    if (layout.shown.width > screenWidth || layout.shown.height > screenHeight) {
        PanState& pan = layout.pan;
        LayOutDirection(layout.shown.width, screenWidth, pan.originX, pan.maxPanX, pan.pannableX);
        LayOutDirection(layout.shown.height, screenHeight, pan.originY, pan.maxPanY, pan.pannableY);
    }
    return true;
}

ViewPoint ShownPictureOrigin(const CanvasLayout& layout, int screenWidth, int screenHeight) {
    // A fitting picture is centred, and the pan origins are ignored.
    if (layout.shown.width <= screenWidth && layout.shown.height <= screenHeight) {
        return CentredOrigin(layout.shown.width, layout.shown.height,
                             {0, 0, screenWidth, screenHeight});
    }
    return {layout.pan.originX, layout.pan.originY};
}

std::vector<PanState> ArrowKeySteps(const PanState& pan, ArrowKey key, int repeat) {
    const bool horizontal = key == ArrowKey::Left || key == ArrowKey::Right;
    const bool towardZero = key == ArrowKey::Left || key == ArrowKey::Up;
    if (!(horizontal ? pan.pannableX : pan.pannableY)) return {};
    const int maxPan = horizontal ? pan.maxPanX : pan.maxPanY;
    const int limit = towardZero ? 0 : -maxPan;
    // The repeat is clamped to 1..2^20, so the step, at most 8 * 2^20, fits an int.
    const int step = kArrowStepPixels * std::clamp(repeat, 1, kMaxRepeat);
    std::vector<PanState> steps;
    PanState moved = pan;
    int& origin = horizontal ? moved.originX : moved.originY;
    for (int i = 0; i < kArrowStepsPerPress && origin != limit; ++i) {
        if (towardZero ? origin > limit : origin < limit) break;  // beyond the limit already
        // With maxPan 580, Right from -100 gives -108, -116, -124, -132. Left from -20 gives -12,
        // -4, 0, then stops at the limit.
        origin = MovedOrigin(origin, towardZero ? step : -step, maxPan);
        steps.push_back(moved);
    }
    return steps;
}

PanState DragStep(const PanState& pan, int dx, int dy) {
    PanState moved = pan;
    // Moves only where there is room that way. There is no step cap, so one drag can cross the
    // whole range.
    if (pan.pannableX && ((dx < 0 && pan.originX > -pan.maxPanX) || (dx > 0 && pan.originX < 0))) {
        moved.originX = MovedOrigin(pan.originX, dx, pan.maxPanX);
    }
    if (pan.pannableY && ((dy < 0 && pan.originY > -pan.maxPanY) || (dy > 0 && pan.originY < 0))) {
        moved.originY = MovedOrigin(pan.originY, dy, pan.maxPanY);
    }
    return moved;
}

}  // namespace snap
