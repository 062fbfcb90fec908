#pragma once

#include <vector>

#include "platform/math/math.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform {

struct UiVertex {
    Vec2 position;  // pixels, y up
    Vec2 uv;
};

// What of an image to draw: its rectangle on screen, the part of the picture it shows, and how
// much of it a fill lets through.
struct FillShape {
    Rect pixels;
    Rect uvs{Vec2{0.0f}, Vec2{1.0f}};
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;
};

// Appends the triangles (three vertices each) covering the shown part. Horizontal and vertical
// fills clip the rectangle from the origin edge (0 = left / bottom, 1 = right / top); radial fills
// sweep an angle around a corner (90: 0 bottom left, 1 top left, 2 top right, 3 bottom right), the
// middle of an edge (180: 0 bottom, 1 left, 2 top, 3 right) or the centre (360: starting toward
// 0 bottom, 1 right, 2 top, 3 left). Angles are measured in the rectangle's own unit square, so a
// quarter of a wide bar's dial ends at its corner, as players' engines draw it.
void AppendFill(const FillShape& shape, std::vector<UiVertex>& out);

}  // namespace platform
