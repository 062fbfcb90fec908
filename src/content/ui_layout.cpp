#include "content/ui_layout.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"

namespace content::ui {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using UI = platform::UiFactory;

GameObject& OverlayCanvas(platform::Engine& engine, std::string name, int sortingOrder) {
    GameObject& root = engine.CreateObject(std::move(name));
    root.AddComponent<platform::RectTransform>().FillParent();
    root.AddComponent<platform::Canvas>().sortingOrder = sortingOrder;
    auto& scaler = root.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = Vec2{1280.0f, 720.0f};
    scaler.matchWidthOrHeight = 1.0f;
    root.DontDestroyOnLoad();
    return root;
}

GameObject& Group(GameObject& parent, std::string name) {
    GameObject& object = parent.engine().CreateObject(std::move(name), &parent.transform());
    object.AddComponent<platform::RectTransform>().FillParent();
    return object;
}

GameObject& GroupAt(GameObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
    GameObject& object = parent.engine().CreateObject(std::move(name), &parent.transform());
    auto& rect = object.AddComponent<platform::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
    return object;
}

platform::Image& Panel(GameObject& parent, std::string name, Color color, Vec2 anchor, Vec2 offset,
                       Vec2 size) {
    return Placed(UI::CreateImage(parent, std::move(name), {}, color), anchor, offset, size);
}

platform::Text& Label(GameObject& parent, std::string name, float fontSize, Vec2 anchor, Vec2 offset,
                      Vec2 size, Color color, platform::TextAlignment alignment) {
    platform::Text& text =
        Placed(UI::CreateText(parent, std::move(name), "", fontSize, alignment), anchor, offset, size);
    text.color = color;
    text.raycastTarget = false;
    return text;
}

platform::Button& ColouredButton(GameObject& parent, std::string name, Color color, Vec2 anchor, Vec2 offset,
                                 Vec2 size) {
    platform::Button& button = Placed(UI::CreateButton(parent, std::move(name), ""), anchor, offset, size);
    button.GetComponent<platform::Image>()->color = color;
    Caption(button).raycastTarget = false;
    return button;
}

platform::Text& Caption(platform::Button& button) {
    for (platform::Transform* child : button.transform().Children()) {
        if (child->gameObject().Name() != "Label") continue;
        if (auto* text = child->gameObject().GetComponent<platform::Text>()) return *text;
    }
    // Every button here comes from the factory, which gives it one.
    return UI::CreateText(button.gameObject(), "Label", "", 24.0f);
}

platform::Image& Icon(GameObject& parent, std::string name, std::string picture, Color color, Vec2 size,
                      Vec2 offset) {
    platform::Image& image =
        Placed(UI::CreateImage(parent, std::move(name), std::move(picture), color), Vec2{0.5f}, offset, size);
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

platform::Toggle& Checkbox(GameObject& parent, std::string name, std::string labelName, Vec2 anchor,
                           Vec2 offset, float width, platform::Text*& label) {
    platform::Toggle& toggle = UI::CreateToggle(parent, std::move(name), "");
    Placed(toggle, anchor, offset, Vec2{width, 48.0f});
    // The whole row answers, label and all, not only the box: an unseen graphic over its width.
    if (toggle.GetComponent<platform::Image>() == nullptr) {
        toggle.gameObject().AddComponent<platform::Image>().color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    for (platform::Transform* child : toggle.transform().Children()) {
        GameObject& part = child->gameObject();
        if (part.Name() == "Background") {
            auto* rect = part.GetComponent<platform::RectTransform>();
            rect->sizeDelta = Vec2{48.0f};
            part.GetComponent<platform::Image>()->color = Color{0.95f, 0.95f, 0.97f, 1.0f};
            for (platform::Transform* mark : child->Children()) {
                auto* tick = mark->gameObject().GetComponent<platform::Image>();
                if (tick == nullptr) continue;
                tick->picture = "menu/visto";
                tick->color = Color{0.15f, 0.65f, 0.25f, 1.0f};
                tick->raycastTarget = false;
                mark->gameObject().GetComponent<platform::RectTransform>()->sizeDelta = Vec2{40.0f};
            }
        } else if (part.Name() == "Label") {
            part.SetName(std::move(labelName));
            label = part.GetComponent<platform::Text>();
            label->fontSize = 28.0f;
            label->raycastTarget = false;
            auto* rect = part.GetComponent<platform::RectTransform>();
            rect->sizeDelta = Vec2{-64.0f, 0.0f};
            rect->anchoredPosition = Vec2{32.0f, 0.0f};
        }
    }
    return toggle;
}

}  // namespace content::ui
