#pragma once

#include <vector>

#include "platform/core/screen.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/rect_transform.hpp"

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

// A fingertip is larger than a small button: a pressable widget takes presses over at least this
// many CSS pixels each way (what phones advise for a tap target), centred on where it is drawn,
// without being drawn any bigger. A screen's dpi over 96 is its pixels per CSS pixel.
inline constexpr float kMinTapCssPixels = 44.0f;
// Where a press reaches an upright pressable widget drawn at `rect`, in window pixels.
Rect TapArea(const ScreenRect& rect, const Screen& screen);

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
