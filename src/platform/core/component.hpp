#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/event.hpp"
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
    // Where a component is in its life; the engine alone moves it on. Enabled() is apart from it:
    // that is the game's wish, which the engine follows when the object is shown.
    //
    //   Attached --wake--> Asleep --object shown: OnCreate--> Created
    //   Created --OnEnable--> Enabled --Start--> Started <--OnEnable/OnDisable--> Disabled
    //   Enabled --OnDisable--> DisabledBeforeStart --OnEnable--> Enabled
    //   DisabledBeforeStart --start pass--> Created (the next OnEnable queues it again)
    //   any --Destroy--> one of the Destroying states --end of frame--> (OnDestroy) Destroyed, freed
    // The states from DestroyingLive on come last, in that order: IsDestroyRequested counts on it.
    enum class Life : std::uint8_t {
        Attached,             // made inside a builder batch still open: no hook has run
        Asleep,               // woken on a hidden object: OnCreate waits for it to show
        Created,              // OnCreate ran; disabled or hidden, not waiting for Start
        Enabled,              // OnEnable ran; Start comes in the next start pass
        DisabledBeforeStart,  // enabled, then disabled before its Start came
        Started,              // Start ran and it is live: it gets the per-frame calls
        Disabled,             // started once, now disabled or hidden
        DestroyingLive,       // Destroy asked while live: OnDisable, then OnDestroy at the frame's end
        DestroyingCreated,    // Destroy asked after OnCreate while not live: OnDestroy at the frame's end
        DestroyingUnborn,     // Destroy asked before OnCreate: it goes without a hook
        Destroyed,            // OnDestroy ran; freed before the frame ends
    };

    Component() = default;
    ~Component() override { StopListening(); }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroy was asked for; the component goes at the end of the frame.
    bool IsDestroyRequested() const { return life_ >= Life::DestroyingLive; }
    // Taken out of its scene by Engine::RemoveFromScene: still alive, but no search finds it.
    bool RemovedFromScene() const { return removed_; }
    Life LifeState() const { return life_; }

    template <typename T>
    T* GetComponent() const;

    // Runs the sequence at once up to its first wait. It dies with this component's object
    // (destroyed or deactivated) and is never resumed after that.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    // Names one of a component's listenings, so that exactly that one can be stopped early.
    struct Listening {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    // The one way a component listens to an event: the handler is called until it is stopped, and
    // never after the component is destroyed (the engine stops it right after the component's
    // OnDestroy at the latest). `ListenWhileEnabled` also ends right after the next OnDisable: a
    // component that listens in OnEnable hears only while enabled. An event that goes first is
    // simply not reached when the listening stops. An empty handler listens to nothing.
    template <typename... Args, typename Handler>
    Listening Listen(Event<Args...>& event, Handler&& handler) {
        return Keep(event, event.Subscribe(std::forward<Handler>(handler)), /*whileEnabled=*/false);
    }
    template <typename... Args, typename Handler>
    Listening ListenWhileEnabled(Event<Args...>& event, Handler&& handler) {
        return Keep(event, event.Subscribe(std::forward<Handler>(handler)), /*whileEnabled=*/true);
    }
    // Stops that one listening; one already stopped, or none, is ignored.
    void StopListening(Listening listening);
    // Stops every handler this component listens with.
    void StopListening();

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Around each camera that draws, for components on the camera's object.
    virtual void OnBeforeCull() {}
    virtual void OnBeforeRender() {}
    virtual void OnAfterRender() {}

  private:
    friend class Engine;
    friend class GameObject;

    // The per-frame hooks. One that a class does not override marks the component on its first
    // call, and the engine stops calling it: a scene of thousands of renderers pays nothing per
    // frame for them. They are private so that no class can call these base versions (a subclass
    // calling its parent's hook where the parent has none would otherwise switch its own off);
    // a class overrides them at any access, and one that extends another's calls that one's.
    virtual void Update() { skipsUpdate_ = true; }
    virtual void FixedUpdate() { skipsFixedUpdate_ = true; }
    virtual void LateUpdate() { skipsLateUpdate_ = true; }

    struct Listened {
        std::uint64_t id;
        bool whileEnabled;
        std::function<void()> stop;
    };
    struct Listenings {
        std::vector<Listened> live;
        std::uint64_t lastId = 0;  // never reused, so a kept name cannot stop a later listening
    };

    template <typename... Args>
    Listening Keep(Event<Args...>& event, Subscription subscription, bool whileEnabled) {
        if (!subscription) return {};
        if (!listening_) listening_ = std::make_unique<Listenings>();
        const Listening listening{++listening_->lastId};
        listening_->live.push_back(
            {listening.id, whileEnabled, [&event, alive = event.Alive(), subscription] {
                 if (!alive.expired()) event.Unsubscribe(subscription);
             }});
        return listening;
    }
    // Right after OnDisable: what was heard only while enabled stops.
    void StopListeningWhileEnabled();

    bool Ticks() const { return life_ == Life::Started; }
    // Between OnEnable and OnDisable.
    bool IsLive() const {
        return life_ == Life::Enabled || life_ == Life::Started || life_ == Life::DestroyingLive;
    }
    // What searches and the hooks see: neither destroyed nor taken out of the scene.
    bool InScene() const { return !IsDestroyRequested() && !removed_; }
    bool WasCreated() const {
        return life_ != Life::Attached && life_ != Life::Asleep && life_ != Life::DestroyingUnborn;
    }

    GameObject* owner_ = nullptr;
    std::unique_ptr<Listenings> listening_;  // how to stop each, once any
    Life life_ = Life::Attached;
    bool enabled_ = true;
    bool hasSequences_ = false;
    bool removed_ = false;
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

// Inline: every search by type asks it of every component.
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

}  // namespace platform
