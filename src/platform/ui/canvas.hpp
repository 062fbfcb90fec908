#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/screen.hpp"
#include "platform/math/math.hpp"

namespace platform {

enum class CanvasRenderMode { ScreenSpaceOverlay };

// The root of a piece of UI. Its widgets are laid out over the whole screen and drawn after the
// cameras. Disabling the component (SetEnabled(false)) hides everything under it: nothing under a
// disabled canvas is drawn or takes clicks.
//
// A canvas under another canvas draws inside it in hierarchy order and is laid out by its own
// RectTransform; only the outermost canvas's sortingOrder and CanvasScaler count.
class Canvas final : public Component {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws on top

    // Screen pixels per canvas unit: from the enabled CanvasScaler next to it, else 1.
    float ScaleFactor(const Screen& screen) const;
    // The canvas's size in canvas units: the screen divided by the scale factor.
    Vec2 Size(const Screen& screen) const;

    // The outermost canvas on this object or above it; null when the object is under no canvas.
    static Canvas* RootOf(const GameObject& object);
    // Whether every Canvas on this object and its parents is enabled (true when there is none).
    static bool AllEnabledAbove(const GameObject& object);
    // Enabled outermost canvases on active objects, bottom first: by sortingOrder, then creation.
    static std::vector<Canvas*> RootsInDrawOrder(const Engine& engine);
    // The same into the caller's vector (cleared first), for searches made every frame.
    static void RootsInDrawOrder(const Engine& engine, std::vector<Canvas*>& roots);
};

}  // namespace platform
