#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas_scaler.hpp"

namespace platform {

float Canvas::ScaleFactor(const Screen& screen) const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->Enabled() ? scaler->ScaleFactor(screen.Size()) : 1.0f;
}

Vec2 Canvas::Size(const Screen& screen) const {
    return glm::max(screen.Size(), Vec2{0.0f}) / ScaleFactor(screen);
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

bool Canvas::AllEnabledAbove(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        const Canvas* canvas = t->gameObject().GetComponent<Canvas>();
        if (canvas != nullptr && !canvas->Enabled()) return false;
    }
    return true;
}

std::vector<Canvas*> Canvas::RootsInDrawOrder(const Engine& engine) {
    std::vector<Canvas*> roots;
    RootsInDrawOrder(engine, roots);
    return roots;
}

void Canvas::RootsInDrawOrder(const Engine& engine, std::vector<Canvas*>& roots) {
    engine.FindObjectsOfType(roots);
    std::erase_if(roots, [](const Canvas* canvas) { return RootOf(canvas->gameObject()) != canvas; });
    // Insertion sort: stable, and unlike std::stable_sort it needs no scratch memory.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        for (std::size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j) {
            std::swap(roots[j], roots[j - 1]);
        }
    }
}

}  // namespace platform
