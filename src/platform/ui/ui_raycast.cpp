#include "platform/ui/ui_raycast.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace platform {
namespace {

void CollectShown(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy() || object.DestroyRequested()) return;
    // A disabled canvas inside another one hides its part of the tree.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas != nullptr && !canvas->Enabled()) return;
    if (Graphic* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->Enabled())
        out.push_back(graphic);
    for (const Transform* child : object.transform().Children()) CollectShown(child->gameObject(), out);
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const Engine& engine) {
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : Canvas::RootsInDrawOrder(engine))
        CollectShown(canvas->gameObject(), graphics);
    return graphics;
}

Graphic* RaycastGraphic(const Engine& engine, const Screen& screen, Vec2 windowPoint) {
    const std::vector<Graphic*> graphics = GraphicsInDrawOrder(engine);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!graphic->raycastTarget) continue;
        const std::optional<ScreenRect> rect = ComputeScreenRect(graphic->gameObject(), screen);
        if (rect && rect->windowPixels.Contains(windowPoint)) return graphic;
    }
    return nullptr;
}

Selectable* SelectableAt(const Engine& engine, const Screen& screen, Vec2 windowPoint) {
    const Graphic* hit = RaycastGraphic(engine, screen, windowPoint);
    if (hit == nullptr) return nullptr;
    Selectable* owner = hit->gameObject().GetComponentInParent<Selectable>();
    return owner != nullptr && owner->IsPressable() ? owner : nullptr;
}

}  // namespace platform
