#include "platform/ui/event_system.hpp"

#include <algorithm>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/ui_raycast.hpp"

namespace platform {
namespace {

std::optional<MoveDirection> MoveThisFrame(const Input& input) {
    if (input.GetKeyDown(Key::LeftArrow)) return MoveDirection::Left;
    if (input.GetKeyDown(Key::RightArrow)) return MoveDirection::Right;
    if (input.GetKeyDown(Key::UpArrow)) return MoveDirection::Up;
    if (input.GetKeyDown(Key::DownArrow)) return MoveDirection::Down;
    if (input.GetButtonDown("Horizontal")) {
        const float axis = input.GetAxisRaw("Horizontal");
        if (axis < 0.0f) return MoveDirection::Left;
        if (axis > 0.0f) return MoveDirection::Right;
    }
    return std::nullopt;
}

bool SubmitThisFrame(const Input& input) {
    return input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) ||
           input.GetKeyDown(Key::JoystickButton0);
}

}  // namespace

void EventSystem::SetSelectedGameObject(GameObject* object) {
    selected_.Reset(object);
}

bool EventSystem::IsPressed(const Selectable& selectable) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& press) { return press.target.Get() == &selectable; });
}

bool EventSystem::IsHovered(const Selectable& selectable) const {
    return hovered_.Get() == &selectable;
}

EventSystem::CurrentCache EventSystem::cache_;
std::uint64_t EventSystem::generation_ = 0;
const bool EventSystem::resetRegistered_ = ApplicationRun::OnNewRun([] {
    cache_ = {};
    ++generation_;
});

EventSystem* EventSystem::Current(const Engine& engine) {
    if (cache_.engine == &engine && cache_.generation == generation_ &&
        (cache_.result == nullptr || !cache_.result->IsDestroyRequested())) {
        return cache_.result;
    }
    cache_ = {&engine, generation_, engine.FindObjectOfType<EventSystem>()};
    return cache_.result;
}

void EventSystem::OnEnable() {
    ++generation_;
    if (Current(engine()) != this) {
        Log::Write("Another EventSystem is active; " + gameObject().Name() + " stays idle");
    }
}

void EventSystem::OnDisable() {
    ++generation_;
    presses_.clear();
    hovered_.Reset();
}

void EventSystem::Start() {
    if (selected_.Get() == nullptr && firstSelected.Get() != nullptr) selected_ = firstSelected;
    // Made with the scene rather than at the first selection, so the scene's objects stay as many.
    rim_.Prepare(engine(), gameObject());
}

void EventSystem::Update() {
    if (Current(engine()) != this) return;
    HandleNavigation();
    HandleSubmit();
    HandlePointers();
    MarkSelection();
}

void EventSystem::MarkSelection() {
    const Input& input = engine().GetInput();
    if (!input.PointerEvents().empty()) {
        steering_ = Steering::Pointer;
    } else if (input.AnyKeyDown() || MoveThisFrame(input)) {
        steering_ = Steering::Keys;
    }
    const bool steering =
        steering_ == Steering::Keys || (steering_ == Steering::None && input.AnyControllerConnected());
    Selectable* marked = steering ? SelectedSelectable() : nullptr;
    rim_.Show(engine(), marked != nullptr && marked->IsPressable() ? &marked->gameObject() : nullptr);
}

Selectable* EventSystem::SelectedSelectable() const {
    GameObject* selected = selected_.Get();
    return selected != nullptr ? selected->GetComponent<Selectable>() : nullptr;
}

void EventSystem::HandleNavigation() {
    const std::optional<MoveDirection> move = MoveThisFrame(engine().GetInput());
    if (!move) return;
    const Selectable* from = SelectedSelectable();
    if (from == nullptr) return;
    if (Selectable* to = from->FindSelectable(*move, engine().GetScreen())) {
        selected_.Reset(&to->gameObject());
    }
}

void EventSystem::HandleSubmit() {
    if (!SubmitThisFrame(engine().GetInput())) return;
    if (Selectable* selected = SelectedSelectable()) selected->Click();
}

void EventSystem::HandlePointers() {
    // A copy: a click listener may feed input of its own (a script replaying taps).
    const std::vector<PointerEvent> events = engine().GetInput().PointerEvents();
    for (const PointerEvent& event : events) {
        // One press per pointer: a Down whose Up never came is replaced, never left behind.
        WeakRef<Selectable> pressed;
        const auto found = std::find_if(presses_.begin(), presses_.end(), [&](const Press& press) {
            return press.pointerId == event.pointerId;
        });
        if (found != presses_.end()) {
            pressed = found->target;
            presses_.erase(found);
        }
        Selectable* under = SelectableAt(engine(), engine().GetScreen(), event.position, canvasScratch_);
        if (event.phase == PointerPhase::Down) {
            if (under == nullptr) continue;
            presses_.push_back(Press{event.pointerId, under});
            if (under->IsNavigable()) selected_.Reset(&under->gameObject());
        } else if (under != nullptr && pressed.Get() == under) {
            under->Click();
        }
    }
    if (pointerPosition) {
        hovered_.Reset(SelectableAt(engine(), engine().GetScreen(), *pointerPosition, canvasScratch_));
    } else {
        hovered_.Reset();
    }
}

}  // namespace platform
