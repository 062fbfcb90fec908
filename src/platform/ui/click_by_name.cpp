#include "platform/ui/click_by_name.hpp"

#include <algorithm>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/toggle.hpp"

namespace platform {
namespace {

bool IsButtonOrToggle(const Selectable* selectable) {
    return dynamic_cast<const Button*>(selectable) != nullptr ||
           dynamic_cast<const Toggle*>(selectable) != nullptr;
}

// The widgets of type T on objects with this name, hidden ones included.
template <typename T>
std::vector<T*> NamedWidgets(const Engine& engine, std::string_view name) {
    std::vector<T*> widgets = engine.FindObjectsOfType<T>(true);
    std::erase_if(widgets, [&](const T* widget) { return widget->gameObject().Name() != name; });
    return widgets;
}

template <typename T>
T* FirstPressable(const std::vector<T*>& widgets) {
    const auto found =
        std::find_if(widgets.begin(), widgets.end(), [](const T* w) { return w->IsPressable(); });
    return found != widgets.end() ? *found : nullptr;
}

ClickResult Refuse(std::string_view verb, std::string_view name) {
    Log::Write(std::string(verb) + " refused: " + std::string(name) + " is hidden or not pressable");
    return ClickResult::NotPressable;
}

ClickResult Missing(std::string_view what, std::string_view name) {
    Log::Write(std::string(what) + " not found: " + std::string(name));
    return ClickResult::NotFound;
}

}  // namespace

Button* FindButton(const Engine& engine, std::string_view name) {
    GameObject* object = engine.FindObjectIncludingInactive(name);
    return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

ClickResult ClickByName(Engine& engine, std::string_view name) {
    std::vector<Selectable*> widgets = NamedWidgets<Selectable>(engine, name);
    std::erase_if(widgets, [](const Selectable* widget) { return !IsButtonOrToggle(widget); });
    if (widgets.empty()) return Missing("Button or toggle", name);
    Selectable* widget = FirstPressable(widgets);
    if (widget == nullptr) return Refuse("Click", name);
    widget->Click();
    return ClickResult::Clicked;
}

ClickResult ToggleByName(Engine& engine, std::string_view name, bool on) {
    const std::vector<Toggle*> toggles = NamedWidgets<Toggle>(engine, name);
    if (toggles.empty()) return Missing("Toggle", name);
    Toggle* toggle = FirstPressable(toggles);
    if (toggle == nullptr) return Refuse("Toggle", name);
    toggle->SetIsOn(on);
    return ClickResult::Clicked;
}

std::vector<GameObject*> PressableWidgets(Engine& engine) {
    std::vector<GameObject*> objects;
    for (Selectable* widget : engine.FindObjectsOfType<Selectable>()) {
        if (!IsButtonOrToggle(widget) || !widget->IsPressable()) continue;
        GameObject* object = &widget->gameObject();
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
    }
    return objects;
}

}  // namespace platform
