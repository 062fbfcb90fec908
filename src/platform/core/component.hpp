#pragma once

#include "platform/core/object.hpp"
#include "platform/core/sequence.hpp"

namespace platform {

class Engine;
class GameObject;
class Transform;

// A piece of behaviour on a game object. The engine calls the hooks below; an inactive object
// (or one under an inactive parent) and a disabled component get no per-frame calls.
//
// Order for a new component: OnCreate, then OnEnable (when active and enabled), then Start before
// its first Update. Components made by a scene or template builder are configured first and only
// then woken, so OnCreate already sees the values the builder set.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Runs the sequence at once up to its first wait. It dies with this component's object
    // (destroyed or deactivated) and is never resumed after that.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Around each camera that draws, for components on the camera's object.
    virtual void OnBeforeCull() {}
    virtual void OnBeforeRender() {}
    virtual void OnAfterRender() {}

  private:
    friend class Engine;
    friend class GameObject;

    bool Ticks() const { return started_ && live_ && !destroyRequested_; }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;    // the builder batch that made it has finished
    bool created_ = false;  // OnCreate ran
    bool live_ = false;     // between OnEnable and OnDisable
    bool started_ = false;
    bool queuedForStart_ = false;
    bool destroyRequested_ = false;
    bool hasSequences_ = false;
};

}  // namespace platform

#include "platform/core/game_object.hpp"

namespace platform {

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace platform
