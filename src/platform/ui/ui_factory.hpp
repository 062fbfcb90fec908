#pragma once

#include <string>

#include "platform/math/math.hpp"
#include "platform/ui/text.hpp"

namespace platform {

class Button;
class Engine;
class EventSystem;
class GameObject;
class Image;
class Toggle;

// Quick widgets for scene builders. Each makes the object, its RectTransform and the widget, with
// sizes that read well on a 1280x720 reference canvas; adjust the RectTransform afterwards.
class UiFactory {
  public:
    // A screen overlay canvas with a CanvasScaler.
    static GameObject& CreateCanvas(Engine& engine, std::string name,
                                    Vec2 referenceResolution = Vec2{1280.0f, 720.0f}, float match = 0.5f);
    static EventSystem& CreateEventSystem(Engine& engine, std::string name = "EventSystem");
    static Text& CreateText(GameObject& parent, std::string name, std::string text, float fontSize = 24.0f,
                            TextAlignment alignment = TextAlignment::MiddleCenter);
    static Image& CreateImage(GameObject& parent, std::string name, std::string picture = {},
                              Color color = colors::kWhite);
    // A background image with a "Label" text child filling it.
    static Button& CreateButton(GameObject& parent, std::string name, std::string label);
    // A "Background" box holding a "Checkmark" image, and a "Label" text to their right.
    static Toggle& CreateToggle(GameObject& parent, std::string name, std::string label, bool isOn = false);
};

}  // namespace platform
