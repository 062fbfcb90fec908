#include "platform/core/game_object.hpp"

#include "platform/core/engine.hpp"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    const bool active = activeSelf_ && (parent == nullptr || parent->gameObject().ActiveInHierarchy());
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    engine_->ActiveChanged(*this);
    // A hook may re-parent children while we walk them, so walk a snapshot. Snapshots stack up in
    // one buffer of the engine's (nested calls push above ours), so showing or hiding allocates
    // nothing once the buffer has grown.
    std::vector<Transform*>& scratch = engine_->activationScratch_;
    const std::size_t begin = scratch.size();
    scratch.insert(scratch.end(), transform_.Children().begin(), transform_.Children().end());
    const std::size_t end = scratch.size();
    for (std::size_t i = begin; i < end; ++i) scratch[i]->gameObject().RefreshActiveInHierarchy();
    scratch.resize(begin);
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_->AddComponent(ref);
}

void GameObject::DontDestroyOnLoad() {
    if (transform_.Parent() != nullptr) transform_.SetParent(nullptr, true);
    persistent_ = true;
}

}  // namespace platform
