#include "platform/ui/rect_transform.hpp"

#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {
namespace {

// Maps a point of one object's local space into canvas units: canvas = offset + scale * local.
struct Frame {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};

    Vec2 Apply(Vec2 local) const { return offset + scale * local; }
};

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
void LayOut(const GameObject& object, const GameObject& canvas, Frame& frame, Rect& local) {
    if (&object == &canvas) return;
    LayOut(object.transform().Parent()->gameObject(), canvas, frame, local);
    const Layout layout = LayoutOf(object);
    const Vec2 parentSize = local.Size();
    const Vec2 anchorLow = local.min + layout.anchorMin * parentSize;
    const Vec2 anchorHigh = local.min + layout.anchorMax * parentSize;
    const Vec2 size = anchorHigh - anchorLow + layout.sizeDelta;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * layout.pivot + layout.anchoredPosition;

    const Vec3 scale = object.transform().LocalScale();
    frame.offset = frame.Apply(pivotAt);
    frame.scale *= Vec2{scale.x, scale.y};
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
    Rect local{Vec2{0.0f}, canvas->Size(screen)};  // the parent's rectangle in the parent's space
    LayOut(object, canvas->gameObject(), frame, local);

    ScreenRect result;
    result.scaleFactor = scaleFactor;
    result.canvasUnits = Mapped(frame, local);
    result.pixels = Rect{result.canvasUnits.min * scaleFactor, result.canvasUnits.max * scaleFactor};
    const float height = static_cast<float>(screen.height);
    result.windowPixels = Rect{Vec2{result.pixels.min.x, height - result.pixels.max.y},
                               Vec2{result.pixels.max.x, height - result.pixels.min.y}};
    return result;
}

}  // namespace platform
