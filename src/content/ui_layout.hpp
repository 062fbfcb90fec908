#pragma once

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace platform {
class Button;
class Image;
class Toggle;
}  // namespace platform

namespace content::ui {

// The building blocks of the menu's and the boot's screens, laid out on a 1280x720 reference
// canvas: anchors are points of the parent (0..1 each way), offsets and sizes are canvas units.

// The host's banner strip, centred on the bottom edge. Every layout keeps its height, so the strip takes
// the same bottom of each; a press meant for the game must land above it, with a margin for the finger.
constexpr platform::Vec2 kTamanhoFaixaBanner{728.0f, 90.0f};
constexpr float kMargemSobreFaixa = 15.0f;

// The height above the bottom edge of the middle of a widget `height` tall whose lower edge stands just
// clear of the banner strip.
constexpr float AcimaDaFaixa(float height) {
    return kTamanhoFaixaBanner.y + kMargemSobreFaixa + height * 0.5f;
}

template <typename W>
W& Placed(W& widget, platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size) {
    auto* rect = widget.template GetComponent<platform::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = platform::Vec2{0.5f};
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return widget;
}

// A canvas of its own over the scene, laid out like the menu's screens; it survives scene loads
// until it is destroyed.
platform::GameObject& OverlayCanvas(platform::Engine& engine, std::string name, int sortingOrder);

// An empty object that groups widgets and covers its parent.
platform::GameObject& Group(platform::GameObject& parent, std::string name);
// An empty object at a point of its parent.
platform::GameObject& GroupAt(platform::GameObject& parent, std::string name, platform::Vec2 anchor,
                              platform::Vec2 offset, platform::Vec2 size);
// A plain rectangle of colour at a point of its parent: a panel, a frame, a shade. It takes the
// presses aimed at it, as a modal panel must.
platform::Image& Panel(platform::GameObject& parent, std::string name, platform::Color color,
                       platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);

platform::Text& Label(platform::GameObject& parent, std::string name, float fontSize, platform::Vec2 anchor,
                      platform::Vec2 offset, platform::Vec2 size, platform::Color color = {1, 1, 1, 1},
                      platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter);

// A coloured button; its caption ("Label", dark) starts empty.
platform::Button& ColouredButton(platform::GameObject& parent, std::string name, platform::Color color,
                                 platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);
// The caption the factory put on a button.
platform::Text& Caption(platform::Button& button);

// A picture inside its parent, offset from the parent's middle; it lets presses through.
platform::Image& Icon(platform::GameObject& parent, std::string name, std::string picture,
                      platform::Color color, platform::Vec2 size,
                      platform::Vec2 offset = platform::Vec2{0.0f});

// A checkbox: a box with a tick, and its label beside it (the label is named `labelName`).
platform::Toggle& Checkbox(platform::GameObject& parent, std::string name, std::string labelName,
                           platform::Vec2 anchor, platform::Vec2 offset, float width, platform::Text*& label);

}  // namespace content::ui
