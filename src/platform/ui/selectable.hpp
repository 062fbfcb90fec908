#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {

class Graphic;

// How a selectable looks right now; the window backend draws from it.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// How keys and pads move the selection away from a selectable.
enum class NavigationMode {
    None,       // the selection never moves away by keys, and keys never move onto this one
    Automatic,  // to the neighbour set for that direction, else to the nearest one that way on screen
    Explicit,   // only to the neighbours set
    Vertical    // up and down as Automatic; left and right never move away (the widget's own use)
};

enum class MoveDirection { Left, Right, Up, Down };

// A widget the player can press and move the selection onto.
class Selectable : public Component {
  public:
    bool interactable = true;
    NavigationMode navigation = NavigationMode::Automatic;
    WeakRef<Selectable> selectOnLeft;
    WeakRef<Selectable> selectOnRight;
    WeakRef<Selectable> selectOnUp;
    WeakRef<Selectable> selectOnDown;
    // The graphic the backend tints for the state (the button's background).
    WeakRef<Graphic> targetGraphic;

    // Its object is active, this component enabled, it is interactable and no canvas above it is
    // disabled. Nothing else may press it.
    bool IsPressable() const;
    // Pressable and open to key navigation.
    bool IsNavigable() const;

    // What a press or a submit does; for input and scripts alike. Does nothing and returns false
    // unless it is pressable.
    bool Click();

    // The neighbour a move in this direction goes to, or null. Neighbours that are not navigable
    // are passed over; in automatic mode the search then falls back to the nearest one on screen.
    Selectable* FindSelectable(MoveDirection direction, const Screen& screen) const;

    SelectionState CurrentState() const;

  protected:
    // Called by Click once it has checked that the press is allowed.
    virtual void Activate() {}

    // Adds a widget's listener; an empty one is refused with a log line naming the widget.
    template <typename... Args>
    Subscription AddWidgetListener(Event<Args...>& event, typename Event<Args...>::Handler listener,
                                   const char* widget, const char* kind) {
        const Subscription subscription = event.Subscribe(std::move(listener));
        if (!subscription) {
            Log::Write(std::string(widget) + " " + gameObject().Name() + ": empty " + kind +
                       " listener ignored");
        }
        return subscription;
    }

  private:
    Selectable* FindNearestOnScreen(MoveDirection direction, const Screen& screen) const;
};

}  // namespace platform
