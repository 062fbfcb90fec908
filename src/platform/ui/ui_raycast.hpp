#pragma once

#include <vector>

#include "platform/core/screen.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Engine;
class Canvas;
class Graphic;
class Selectable;

// Shown graphics, bottom first: outermost canvases by sortingOrder, and inside each one depth first
// in hierarchy order, so a parent draws under its children and later siblings over earlier ones.
std::vector<Graphic*> GraphicsInDrawOrder(const Engine& engine);
// The same into the caller's vectors (cleared first), so drawing every frame reuses their memory.
void GraphicsInDrawOrder(const Engine& engine, std::vector<Graphic*>& graphics,
                         std::vector<Canvas*>& canvases);

// The topmost shown raycast target containing the window pixel, or null; turned and mirrored
// widgets are hit where they are drawn.
Graphic* RaycastGraphic(const Engine& engine, const Screen& screen, Vec2 windowPoint);
// The same with the caller's scratch vector for the canvases, for hit tests made every frame.
Graphic* RaycastGraphic(const Engine& engine, const Screen& screen, Vec2 windowPoint,
                        std::vector<Canvas*>& canvases);

// The selectable a press at this window pixel reaches: the one owning the topmost raycast target
// (on the graphic's object or a parent), when it is pressable. A raycast target that belongs to no
// selectable, or to one that cannot be pressed, takes the press itself and nothing is reached.
Selectable* SelectableAt(const Engine& engine, const Screen& screen, Vec2 windowPoint);
Selectable* SelectableAt(const Engine& engine, const Screen& screen, Vec2 windowPoint,
                         std::vector<Canvas*>& canvases);

}  // namespace platform
