#pragma once

#include <string_view>
#include <vector>

namespace platform {

class Button;
class Engine;
class GameObject;

enum class ClickResult { Clicked, NotFound, NotPressable };

// For scripts and tests: clicks the button or toggle on an object with this name, active or not,
// the way a player would, so a hidden or disabled widget refuses. Among several objects of that
// name the first pressable one wins. Refusals and misses are logged as one line each.
ClickResult ClickByName(Engine& engine, std::string_view name);

// Sets the checkbox with this name to `on` (its listeners hear of a change), if a player could.
ClickResult ToggleByName(Engine& engine, std::string_view name, bool on);

// The button on the first object with this name, shown or not; null when there is none. One
// name lookup that allocates nothing, so a caller may keep the answer or ask again each time.
Button* FindButton(const Engine& engine, std::string_view name);

// Objects carrying a button or toggle a player could press right now, in creation order.
std::vector<GameObject*> PressableWidgets(Engine& engine);

}  // namespace platform
