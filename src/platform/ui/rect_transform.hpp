#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/screen.hpp"
#include "platform/math/math.hpp"

namespace platform {

// An axis-aligned rectangle; min is the corner with the smaller coordinates.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Half-open, so a point on the edge two widgets share belongs to one of them only.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
};

// Where a UI object lands, in the three spaces the UI deals in. The three rectangles are upright:
// rotations left out, mirrored axes turned back to a positive size. How the widget is really drawn,
// turned and mirrored, is the parallelogram `drawn`; Drawn() maps a point of `pixels` onto it.
struct ScreenRect {
    Rect canvasUnits;   // y up, origin at the lower left of the canvas
    Rect pixels;        // y up, origin at the lower left of the screen
    Rect windowPixels;  // y down, origin at the top left of the window: pointer events use these
    float scaleFactor = 1.0f;

    // In pixels, y up: the drawn place of the point a fraction (u, v) across the widget's own
    // rectangle is origin + u * axisX + v * axisY. A mirrored axis runs backwards.
    struct Parallelogram {
        Vec2 origin{0.0f};
        Vec2 axisX{0.0f};
        Vec2 axisY{0.0f};
    } drawn;
    float screenHeight = 0.0f;  // to turn window pixels (y down) back into `pixels`

    // Neither turned nor mirrored: drawn exactly over `pixels`.
    bool Upright() const;
    // Where a point of `pixels` is drawn.
    Vec2 Drawn(Vec2 pixel) const;
    // Whether the window pixel falls on the widget as drawn (half-open, like Rect::Contains).
    bool HitsWindowPoint(Vec2 windowPoint) const;
};

// The 2D layout of a UI object, relative to its parent's rectangle. The object's Transform still
// holds its scale (x and y scale the rectangle about its pivot, children included; a negative one
// mirrors) and rotation (turns it about its pivot, children included).
//
// The anchors are fractions of the parent's rectangle; when they differ on an axis the object
// stretches with its parent there and sizeDelta is how much bigger than the anchored span it is.
// anchoredPosition places the pivot relative to the anchors' reference point.
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.0f};
    Vec2 anchoredPosition{0.0f};

    // A fixed size. Stretched axes stop stretching: their anchors close to the point the pivot
    // hangs from, so the pivot stays where it is and the rectangle gets exactly this size.
    void SetSize(Vec2 size);
    // Covers the parent's rectangle exactly and stretches with it.
    void FillParent();

    std::optional<ScreenRect> ComputeScreenRect(const Screen& screen) const;
};

// The rectangle of any object under a canvas; empty when it is under none. An object without a
// RectTransform fills its parent. The outermost canvas covers the whole screen whatever its own
// RectTransform and Transform say.
std::optional<ScreenRect> ComputeScreenRect(const GameObject& object, const Screen& screen);

}  // namespace platform
