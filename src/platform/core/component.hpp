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
    // Destroy was asked for; the component goes at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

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
    // A per-frame hook that a class does not override marks the component on its first call, and
    // the engine stops calling it: a scene of thousands of renderers pays nothing per frame for
    // them. So an override never calls these base versions (they do nothing anyway).
    virtual void Update() { skipsUpdate_ = true; }
    virtual void FixedUpdate() { skipsFixedUpdate_ = true; }
    virtual void LateUpdate() { skipsLateUpdate_ = true; }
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
    bool skipsUpdate_ = false;
    bool skipsFixedUpdate_ = false;
    bool skipsLateUpdate_ = false;
};

}  // namespace platform

#include "platform/core/game_object.hpp"

namespace platform {

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace platform
