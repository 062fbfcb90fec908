#include "platform/ui/ui_raycast.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace platform {
namespace {

// Whether the object and its part of the tree can be seen at all.
bool TreeShown(const GameObject& object) {
    if (!object.ActiveInHierarchy() || object.DestroyRequested()) return false;
    // A disabled canvas inside another one hides its part of the tree.
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas == nullptr || canvas->Enabled();
}

Graphic* ShownGraphic(const GameObject& object) {
    Graphic* graphic = object.GetComponent<Graphic>();
    return graphic != nullptr && graphic->Enabled() ? graphic : nullptr;
}

void CollectShown(const GameObject& object, std::vector<Graphic*>& out) {
    if (!TreeShown(object)) return;
    if (Graphic* graphic = ShownGraphic(object)) out.push_back(graphic);
    for (const Transform* child : object.transform().Children()) CollectShown(child->gameObject(), out);
}

// The topmost hit in the tree: the reverse of the drawing order, so later children first, and a
// parent only after all that draws over it.
Graphic* TopmostHit(const GameObject& object, const Screen& screen, Vec2 windowPoint) {
    if (!TreeShown(object)) return nullptr;
    const auto& children = object.transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = TopmostHit((*it)->gameObject(), screen, windowPoint)) return hit;
    }
    Graphic* graphic = ShownGraphic(object);
    if (graphic == nullptr || !graphic->raycastTarget) return nullptr;
    const std::optional<ScreenRect> rect = ComputeScreenRect(object, screen);
    if (!rect) return nullptr;
    // A pressable widget's own graphic takes presses over its whole tap area.
    const Selectable* selectable = object.GetComponent<Selectable>();
    if (selectable != nullptr && rect->Upright()) {
        return TapArea(*rect, screen).Contains(windowPoint) ? graphic : nullptr;
    }
    return rect->HitsWindowPoint(windowPoint) ? graphic : nullptr;
}

}  // namespace

Rect TapArea(const ScreenRect& rect, const Screen& screen) {
    const float perCss = screen.dpi > 0.0f ? screen.dpi / 96.0f : 1.0f;
    const float least = kMinTapCssPixels * perCss;
    Rect area = rect.windowPixels;
    const Vec2 size = area.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return area;  // inside out or empty: takes nothing
    const Vec2 centre = area.Center();
    for (int axis = 0; axis < 2; ++axis) {
        if (size[axis] >= least) continue;
        area.min[axis] = centre[axis] - least / 2.0f;
        area.max[axis] = centre[axis] + least / 2.0f;
    }
    return area;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Engine& engine) {
    std::vector<Graphic*> graphics;
    std::vector<Canvas*> canvases;
    GraphicsInDrawOrder(engine, graphics, canvases);
    return graphics;
}

void GraphicsInDrawOrder(const Engine& engine, std::vector<Graphic*>& graphics,
                         std::vector<Canvas*>& canvases) {
    graphics.clear();
    Canvas::RootsInDrawOrder(engine, canvases);
    for (const Canvas* canvas : canvases) CollectShown(canvas->gameObject(), graphics);
}

Graphic* RaycastGraphic(const Engine& engine, const Screen& screen, Vec2 windowPoint) {
    std::vector<Canvas*> canvases;
    return RaycastGraphic(engine, screen, windowPoint, canvases);
}

Graphic* RaycastGraphic(const Engine& engine, const Screen& screen, Vec2 windowPoint,
                        std::vector<Canvas*>& canvases) {
    Canvas::RootsInDrawOrder(engine, canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* hit = TopmostHit((*it)->gameObject(), screen, windowPoint)) return hit;
    }
    return nullptr;
}

Selectable* SelectableAt(const Engine& engine, const Screen& screen, Vec2 windowPoint) {
    std::vector<Canvas*> canvases;
    return SelectableAt(engine, screen, windowPoint, canvases);
}

Selectable* SelectableAt(const Engine& engine, const Screen& screen, Vec2 windowPoint,
                         std::vector<Canvas*>& canvases) {
    const Graphic* hit = RaycastGraphic(engine, screen, windowPoint, canvases);
    if (hit == nullptr) return nullptr;
    Selectable* owner = hit->gameObject().GetComponentInParent<Selectable>();
    return owner != nullptr && owner->IsPressable() ? owner : nullptr;
}

}  // namespace platform
