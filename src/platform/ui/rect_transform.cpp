#include "platform/ui/rect_transform.hpp"

#include <cmath>
#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {
namespace {

// Maps a point of one object's local space into canvas units: canvas = offset + scale * local.
// This is the upright frame, with the rotations left out.
struct Frame {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};

    Vec2 Apply(Vec2 local) const { return offset + scale * local; }
};

// The same with rotations: canvas = offset + linear * local.
struct TurnedFrame {
    Vec2 offset{0.0f};
    glm::mat2 linear{1.0f};

    Vec2 Apply(Vec2 local) const { return offset + linear * local; }
};

// A rotation seen on the canvas's plane: what it does to x and y (a turn about z, or the
// foreshortening of a turn about x or y).
glm::mat2 OnPlane(const Quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    return glm::mat2(Vec2{m[0]}, Vec2{m[1]});
}

struct Layout {
    Vec2 anchorMin{0.0f};
    Vec2 anchorMax{1.0f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{0.0f};
    Vec2 anchoredPosition{0.0f};
};

// Without a RectTransform an object fills its parent.
Layout LayoutOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return Layout{};
    return Layout{rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta, rect->anchoredPosition};
}

// A negative scale mirrors the rectangle but keeps its area, so its corners swap back on that axis.
// A rectangle whose size went negative stays inside out, which keeps it empty for hit tests.
Rect Mapped(const Frame& frame, const Rect& local) {
    Rect mapped{frame.Apply(local.min), frame.Apply(local.max)};
    if (frame.scale.x < 0.0f) std::swap(mapped.min.x, mapped.max.x);
    if (frame.scale.y < 0.0f) std::swap(mapped.min.y, mapped.max.y);
    return mapped;
}

// Walks from just below the canvas down to `object`, each step placing a child inside its parent's
// rectangle (recursion instead of a list, so hit tests every frame allocate nothing).
void LayOut(const GameObject& object, const GameObject& canvas, Frame& frame, TurnedFrame& turned,
            Rect& local) {
    if (&object == &canvas) return;
    LayOut(object.transform().Parent()->gameObject(), canvas, frame, turned, local);
    const Layout layout = LayoutOf(object);
    const Vec2 parentSize = local.Size();
    const Vec2 anchorLow = local.min + layout.anchorMin * parentSize;
    const Vec2 anchorHigh = local.min + layout.anchorMax * parentSize;
    const Vec2 size = anchorHigh - anchorLow + layout.sizeDelta;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * layout.pivot + layout.anchoredPosition;

    const Vec3 scale = object.transform().LocalScale();
    frame.offset = frame.Apply(pivotAt);
    frame.scale *= Vec2{scale.x, scale.y};
    turned.offset = turned.Apply(pivotAt);
    turned.linear = turned.linear * OnPlane(object.transform().LocalRotation()) *
                    glm::mat2(Vec2{scale.x, 0.0f}, Vec2{0.0f, scale.y});
    local = Rect{-size * layout.pivot, size * (Vec2{1.0f} - layout.pivot)};
}

}  // namespace

void RectTransform::SetSize(Vec2 size) {
    const Vec2 hangingPoint = anchorMin + (anchorMax - anchorMin) * pivot;
    anchorMin = hangingPoint;
    anchorMax = hangingPoint;
    sizeDelta = size;
}

void RectTransform::FillParent() {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    sizeDelta = Vec2{0.0f};
    anchoredPosition = Vec2{0.0f};
}

std::optional<ScreenRect> RectTransform::ComputeScreenRect(const Screen& screen) const {
    return platform::ComputeScreenRect(gameObject(), screen);
}

std::optional<ScreenRect> ComputeScreenRect(const GameObject& object, const Screen& screen) {
    const Canvas* canvas = Canvas::RootOf(object);
    if (canvas == nullptr) return std::nullopt;

    const float scaleFactor = canvas->ScaleFactor(screen);
    Frame frame;
    TurnedFrame turned;
    Rect local{Vec2{0.0f}, canvas->Size(screen)};  // the parent's rectangle in the parent's space
    LayOut(object, canvas->gameObject(), frame, turned, local);

    ScreenRect result;
    result.scaleFactor = scaleFactor;
    result.canvasUnits = Mapped(frame, local);
    result.pixels = Rect{result.canvasUnits.min * scaleFactor, result.canvasUnits.max * scaleFactor};
    const float height = static_cast<float>(screen.height);
    result.windowPixels = Rect{Vec2{result.pixels.min.x, height - result.pixels.max.y},
                               Vec2{result.pixels.max.x, height - result.pixels.min.y}};
    const Vec2 size = local.Size();
    result.drawn.origin = turned.Apply(local.min) * scaleFactor;
    result.drawn.axisX = turned.linear * Vec2{size.x, 0.0f} * scaleFactor;
    result.drawn.axisY = turned.linear * Vec2{0.0f, size.y} * scaleFactor;
    result.screenHeight = height;
    return result;
}

bool ScreenRect::Upright() const {
    return drawn.axisX.y == 0.0f && drawn.axisY.x == 0.0f && drawn.axisX.x >= 0.0f && drawn.axisY.y >= 0.0f;
}

Vec2 ScreenRect::Drawn(Vec2 pixel) const {
    const Vec2 size = pixels.Size();
    const Vec2 t{size.x != 0.0f ? (pixel.x - pixels.min.x) / size.x : 0.0f,
                 size.y != 0.0f ? (pixel.y - pixels.min.y) / size.y : 0.0f};
    return drawn.origin + t.x * drawn.axisX + t.y * drawn.axisY;
}

bool ScreenRect::HitsWindowPoint(Vec2 windowPoint) const {
    // Not turned: the upright rectangle is exactly what is drawn (mirrored or not), and its test
    // keeps shared edges exact.
    if (drawn.axisX.y == 0.0f && drawn.axisY.x == 0.0f) return windowPixels.Contains(windowPoint);
    const Vec2 size = pixels.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return false;  // inside out: empty
    const glm::mat2 axes{drawn.axisX, drawn.axisY};
    if (std::abs(glm::determinant(axes)) < 1e-6f) return false;
    const Vec2 pixel{windowPoint.x, screenHeight - windowPoint.y};
    const Vec2 t = glm::inverse(axes) * (pixel - drawn.origin);
    return t.x >= 0.0f && t.x < 1.0f && t.y >= 0.0f && t.y < 1.0f;
}

}  // namespace platform
