#include "platform/ui/selectable.hpp"

#include <limits>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform {
namespace {

// Directions in window pixels, where y grows downwards.
Vec2 DirectionVector(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            return Vec2{-1.0f, 0.0f};
        case MoveDirection::Right:
            return Vec2{1.0f, 0.0f};
        case MoveDirection::Up:
            return Vec2{0.0f, -1.0f};
        case MoveDirection::Down:
            return Vec2{0.0f, 1.0f};
    }
    return Vec2{0.0f};
}

// Where a ray from the centre in this direction leaves the rectangle.
Vec2 EdgePoint(const Rect& rect, Vec2 direction) {
    return rect.Center() + direction * rect.Size() * 0.5f;
}

}  // namespace

bool Selectable::IsPressable() const {
    return interactable && IsActiveAndEnabled() && Canvas::AllEnabledAbove(gameObject());
}

bool Selectable::IsNavigable() const {
    return navigation != NavigationMode::None && IsPressable();
}

bool Selectable::Click() {
    if (!IsPressable()) return false;
    Activate();
    return true;
}

Selectable* Selectable::FindSelectable(MoveDirection direction, const Screen& screen) const {
    if (navigation == NavigationMode::None) return nullptr;
    const bool sideways = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if (navigation == NavigationMode::Vertical && sideways) return nullptr;
    const WeakRef<Selectable>* set = nullptr;
    switch (direction) {
        case MoveDirection::Left:
            set = &selectOnLeft;
            break;
        case MoveDirection::Right:
            set = &selectOnRight;
            break;
        case MoveDirection::Up:
            set = &selectOnUp;
            break;
        case MoveDirection::Down:
            set = &selectOnDown;
            break;
    }
    if (Selectable* neighbour = set->Get(); neighbour != nullptr && neighbour->IsNavigable())
        return neighbour;
    if (navigation == NavigationMode::Explicit) return nullptr;
    return FindNearestOnScreen(direction, screen);
}

Selectable* Selectable::FindNearestOnScreen(MoveDirection direction, const Screen& screen) const {
    const std::optional<ScreenRect> own = ComputeScreenRect(gameObject(), screen);
    if (!own) return nullptr;
    const Vec2 dir = DirectionVector(direction);
    const Vec2 from = EdgePoint(own->windowPixels, dir);

    // Favours what lies straight ahead and near: the distance along the direction over the
    // squared distance, so a close widget slightly off the line beats a far one on it.
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* other : engine().FindObjectsOfType<Selectable>()) {
        if (other == this || !other->IsNavigable()) continue;
        const std::optional<ScreenRect> rect = ComputeScreenRect(other->gameObject(), screen);
        if (!rect) continue;
        const Vec2 toward = rect->windowPixels.Center() - from;
        const float along = glm::dot(dir, toward);
        if (along <= 0.0f) continue;
        const float score = along / glm::dot(toward, toward);
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

SelectionState Selectable::CurrentState() const {
    if (!IsPressable()) return SelectionState::Disabled;
    const EventSystem* events = EventSystem::Current(engine());
    if (events == nullptr) return SelectionState::Normal;
    if (events->IsPressed(*this)) return SelectionState::Pressed;
    if (events->CurrentSelectedGameObject() == &gameObject()) return SelectionState::Selected;
    if (events->IsHovered(*this)) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

}  // namespace platform
