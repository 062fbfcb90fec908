#include "platform/ui/ui_factory.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/toggle.hpp"

namespace platform {
namespace {

GameObject& CreateUiObject(GameObject& parent, std::string name, Vec2 size) {
    GameObject& object = parent.engine().CreateObject(std::move(name), &parent.transform());
    object.AddComponent<RectTransform>().SetSize(size);
    return object;
}

}  // namespace

GameObject& UiFactory::CreateCanvas(Engine& engine, std::string name, Vec2 referenceResolution, float match) {
    GameObject& object = engine.CreateObject(std::move(name));
    object.AddComponent<RectTransform>().FillParent();
    object.AddComponent<Canvas>();
    auto& scaler = object.AddComponent<CanvasScaler>();
    scaler.referenceResolution = referenceResolution;
    scaler.matchWidthOrHeight = match;
    return object;
}

EventSystem& UiFactory::CreateEventSystem(Engine& engine, std::string name) {
    return engine.CreateObject(std::move(name)).AddComponent<EventSystem>();
}

Text& UiFactory::CreateText(GameObject& parent, std::string name, std::string text, float fontSize,
                            TextAlignment alignment) {
    auto& widget = CreateUiObject(parent, std::move(name), Vec2{320.0f, 48.0f}).AddComponent<Text>();
    widget.text = std::move(text);
    widget.fontSize = fontSize;
    widget.alignment = alignment;
    return widget;
}

Image& UiFactory::CreateImage(GameObject& parent, std::string name, std::string picture, Color color) {
    auto& image = CreateUiObject(parent, std::move(name), Vec2{100.0f, 100.0f}).AddComponent<Image>();
    image.picture = std::move(picture);
    image.color = color;
    return image;
}

Button& UiFactory::CreateButton(GameObject& parent, std::string name, std::string label) {
    GameObject& object = CreateUiObject(parent, std::move(name), Vec2{240.0f, 56.0f});
    auto& background = object.AddComponent<Image>();
    auto& button = object.AddComponent<Button>();
    button.targetGraphic = &background;
    Text& text = CreateText(object, "Label", std::move(label), 24.0f, TextAlignment::MiddleCenter);
    text.color = colors::kBlack;
    text.GetComponent<RectTransform>()->FillParent();
    return button;
}

Toggle& UiFactory::CreateToggle(GameObject& parent, std::string name, std::string label, bool isOn) {
    constexpr float kBox = 32.0f;
    GameObject& object = CreateUiObject(parent, std::move(name), Vec2{240.0f, kBox});
    auto& toggle = object.AddComponent<Toggle>();

    Image& box = CreateImage(object, "Background");
    auto* boxRect = box.GetComponent<RectTransform>();
    boxRect->anchorMin = boxRect->anchorMax = Vec2{0.0f, 0.5f};
    boxRect->pivot = Vec2{0.0f, 0.5f};
    boxRect->sizeDelta = Vec2{kBox};
    toggle.targetGraphic = &box;

    Image& check = CreateImage(box.gameObject(), "Checkmark", {}, colors::kBlack);
    check.GetComponent<RectTransform>()->sizeDelta = Vec2{kBox * 0.6f};

    Text& text = CreateText(object, "Label", std::move(label), 20.0f, TextAlignment::MiddleLeft);
    auto* textRect = text.GetComponent<RectTransform>();
    textRect->FillParent();
    textRect->sizeDelta = Vec2{-(kBox + 8.0f), 0.0f};
    textRect->anchoredPosition = Vec2{(kBox + 8.0f) * 0.5f, 0.0f};

    toggle.SetIsOnWithoutNotify(isOn);
    toggle.SetGraphic(&check);
    return toggle;
}

}  // namespace platform
