#pragma once

#include <cstdint>

#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/selection_rim.hpp"

namespace platform {

// The UI's input hub, one per scene. In its Update it reads this frame's input:
//  - arrow keys and the "Horizontal" axis move the selection to the selected widget's neighbour;
//  - Return, Space or JoystickButton0 submits: clicks the selected button, flips the selected toggle;
//  - a pointer that goes down and comes up on the same pressable widget clicks it. Going down on a
//    widget also selects it, so the keys carry on from there.
// Only the first active EventSystem handles input; a second one is reported and stays idle.
class Canvas;

class EventSystem final : public Component {
  public:
    // Where a hovering mouse is, in window pixels; empty when nothing hovers (touch screens).
    std::optional<Vec2> pointerPosition;
    // Selected when this system starts, unless something already is.
    WeakRef<GameObject> firstSelected;

    void SetSelectedGameObject(GameObject* object);
    // Null when nothing is selected, or when the selected object has been destroyed.
    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }

    bool IsPressed(const Selectable& selectable) const;
    bool IsHovered(const Selectable& selectable) const;

    // The first active and enabled EventSystem of the engine, or null.
    static EventSystem* Current(const Engine& engine);

  private:
    struct Press {
        int pointerId;
        WeakRef<Selectable> target;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void HandleNavigation();
    void HandleSubmit();
    void HandlePointers();
    void MarkSelection();
    Selectable* SelectedSelectable() const;

    WeakRef<GameObject> selected_;
    // Which hand steered last: the rim marks the selection for keys and gamepads, where the player
    // cannot see where they are otherwise, and goes once a finger or the mouse takes over. Before
    // either, a connected gamepad counts as steering.
    enum class Steering { None, Keys, Pointer };
    Steering steering_ = Steering::None;
    SelectionRim rim_;
    std::vector<Press> presses_;
    WeakRef<Selectable> hovered_;
    std::vector<Canvas*> canvasScratch_;  // reused by every hit test, so hovering allocates nothing

    // Current() is asked every frame; its answer only changes when an EventSystem is enabled,
    // disabled or destroyed, so it is kept until then instead of searching every component.
    struct CurrentCache {
        const Engine* engine = nullptr;
        std::uint64_t generation = 0;
        EventSystem* result = nullptr;
    };
    static CurrentCache cache_;
    static std::uint64_t generation_;
    static const bool resetRegistered_;
};

}  // namespace platform
