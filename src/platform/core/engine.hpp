#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_system.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/main_thread_queue.hpp"
#include "platform/core/random.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/time.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/picture_table.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/services/services.hpp"

namespace platform {

class Backend;
class Camera;
class Rigidbody;

// Builds a scene: creates and configures its objects. The engine wakes them afterwards.
using SceneBuilder = std::function<void(Engine&)>;
// Builds a template's contents on the root object the engine made for the copy.
using TemplateBuilder = std::function<void(GameObject& root)>;

// A recipe for copies of a thing (a vehicle, a power-up, a HUD). Cheap to copy.
class Template {
  public:
    Template() = default;
    Template(std::string name, TemplateBuilder build)
        : name_(std::move(name)), build_(std::make_shared<const TemplateBuilder>(std::move(build))) {}

    const std::string& Name() const { return name_; }
    explicit operator bool() const { return build_ != nullptr; }

  private:
    friend class Engine;
    std::string name_;
    std::shared_ptr<const TemplateBuilder> build_;
};

// The engine: owns the objects of the loaded scene and of the run, and runs the frame.
//
// One frame, always in this order:
//  1. the backend fills this frame's input, then what a script, the bot or a test queued joins it;
//     a modal screen, when one is set, sees the keys and the
//     gamepad and takes them from the game;
//  2. work posted from other threads runs, web requests and game-service answers are delivered;
//  3. components that have not started get Start;
//  4. fixed steps: FixedUpdate, then bodies move by velocity x step, as many steps as time needs;
//  5. Update on every enabled component of every active object;
//  6. sequences waiting for a frame, for seconds or for a condition resume;
//  7. LateUpdate;
//  8. cameras draw in depth order (OnBeforeCull, OnBeforeRender, draw, OnAfterRender), then the UI;
//     the audio system dates new one-shots and drops finished ones;
//  9. sequences waiting for the end of the frame resume;
// 10. destroyed objects and components go away; a requested scene load happens and SceneLoaded fires.
class Engine {
  public:
    // Null services make an engine whose service slots are all empty (for tests of the engine itself).
    explicit Engine(std::unique_ptr<Services> services);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine of this run, for the game's class-wide managers. Null when none exists.
    static Engine* Current();

    // --- The frame
    void SetBackend(Backend* backend) { backend_ = backend; }
    // The next presented frame is written as a PNG by a backend that draws; the others (and an
    // engine without a backend) say in the log that it was skipped.
    void RequestScreenshot(const std::string& path);
    void Step(float unscaledFrameTime);
    // A modal screen over the game (a services view, an advert) sees the frame's keys and gamepad first; the
    // game then sees none of them this frame. Pointer presses still go to the UI, where the modal's
    // full-screen panel catches them. Empty: no modal.
    void SetModalInput(std::function<void(const Input&)> handler);
    bool HasModalInput() const { return static_cast<bool>(modalInput_); }
    // Tells every live component that the application went to the background or came back.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return applicationPaused_; }
    // Frees what is loaded but no longer referenced; the game calls it on a low-memory warning.
    void UnloadUnusedResources();

    // --- Scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    // Deferred to the end of the frame; an unknown name is logged and ignored. Returns whether known.
    bool LoadScene(const std::string& name);
    // Unloads and builds right now; for the first scene of a run and for tests. Asked for inside
    // Step (a component's hook, a handler, a sequence), where it would free what the step is still
    // walking, it is deferred to the frame's end as LoadScene is, with a log line saying so.
    bool LoadSceneImmediately(const std::string& name);
    // Inside Step: a scene cannot be swapped now.
    bool InStep() const { return inStep_; }
    const std::string& ActiveSceneName() const { return activeScene_; }
    Event<const std::string&> SceneLoaded;
    // Scenes loaded so far, the same one again included: what lives outside the scenes (the bot)
    // sees a new one by this count changing.
    std::uint64_t SceneLoads() const { return sceneLoads_; }

    // Creates and configures objects inside `build`, then wakes them all together.
    void Build(const std::function<void()>& build);

    // --- Objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    void RegisterTemplate(const std::string& path, Template recipe);
    // A template by its resource path ("Misc/UIAudioHelper"); empty when unknown.
    Template FindTemplate(const std::string& path) const;
    GameObject& Instantiate(const Template& recipe, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const Template& recipe, const Vec3& position = Vec3{0.0f},
                            const Vec3& eulerDegrees = Vec3{0.0f}, Transform* parent = nullptr);
    // Deferred: the removal takes effect at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // At once: the component gets no more hooks or sequences and no search finds it, yet it stays
    // alive, its fields and operations usable through the references others hold, until its
    // object is destroyed (with its scene at the latest).
    void RemoveFromScene(Component& component);

    // Active objects only, as a player would see them.
    GameObject* FindObject(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    // Any object, active or not, for scripts and tests reaching named widgets.
    GameObject* FindObjectIncludingInactive(std::string_view name) const;
    // Enabled components on active objects, or every component on request, in creation order. A
    // search is remembered until a component comes or goes, or one is enabled, disabled, shown or
    // hidden: most frames change none of that, so the renderers' and the UI's searches each frame
    // cost a copy rather than a cast of every component.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // The same into the caller's vector (cleared first), so a per-frame search reuses its memory.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // --- Clocks, chance, input, settings, services
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    // The one way a run (or later a match) picks where the shared generator starts: seeds it and
    // logs "Random seed: N", so that `--seed N` plays that game again.
    void SeedRandom(std::uint64_t seed);
    // The seed given last; Random::kDefaultSeed when nobody seeded it.
    std::uint64_t RandomSeed() const { return randomSeed_; }
    // Chance for what only decorates a scene (background characters, props). It starts afresh from
    // the shared generator at every scene load without drawing from it, so a seed gives the same
    // play whatever the scenery draws.
    Random& GetSceneryRandom() { return sceneryRandom_; }
    Input& GetInput() { return input_; }
    const Input& GetInput() const { return input_; }
    // The one way scripts, the bot and tests press keys, push the pad, tap and plug in controllers:
    // queued here, it joins the backend's input at step 1 of the coming frames.
    ScriptedInput& GetScriptedInput() { return scriptedInput_; }
    RenderSettings& GetRenderSettings() { return renderSettings_; }
    // The game's named pictures, which UI images show; they last for the engine's life.
    PictureTable& GetPictures() { return pictures_; }
    const PictureTable& GetPictures() const { return pictures_; }
    // The window's drawable size; the backend sets it, the UI lays out and hit-tests for it.
    const Screen& GetScreen() const { return screen_; }
    void SetScreen(const Screen& screen) { screen_ = screen; }
    AudioSystem& GetAudio() { return audio_; }
    Services& GetServices() { return *services_; }
    MainThreadQueue& MainThread() { return mainThread_; }
    SequenceRunner& Sequences() { return sequences_; }

    // Used by cameras and bodies as they are enabled and disabled.
    void RegisterCamera(Camera& camera);
    void UnregisterCamera(Camera& camera);
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);

  private:
    friend class GameObject;
    friend class Component;

    class BuildBatch;

    void AddComponent(Component& component);
    void Wake(Component& component);
    void Create(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void RequestDestroy(Component& component);
    void ActiveChanged(GameObject& object);
    void ComponentEnabledChanged(Component& component);

    // What a search by one type found, as of componentsVersion_.
    struct TypeSearch {
        std::uint64_t version = 0;
        std::vector<void*> found;  // each a T* of the searched type
    };
    template <typename T>
    const TypeSearch& SearchByType(bool includeInactive) const;
    // Components came or went, or were enabled, disabled, shown or hidden: searches are stale.
    void ComponentsChanged() { ++componentsVersion_; }

    void RunStarts();
    void RunFixedSteps();
    void RenderCameras();
    void ProcessDestroys();
    void UnloadScene();
    void BuildScene(const std::string& name);

    static Engine* current_;

    std::unique_ptr<Services> services_;
    Backend* backend_ = nullptr;
    // Shared by GameObject's activation walk; see RefreshActiveInHierarchy.
    std::vector<Transform*> activationScratch_;
    Time time_;
    PictureTable pictures_;
    Random random_;
    std::uint64_t randomSeed_ = Random::kDefaultSeed;
    std::uint64_t sceneLoads_ = 0;
    Random sceneryRandom_;
    Input input_;
    ScriptedInput scriptedInput_;
    std::function<void(const Input&)> modalInput_;
    RenderSettings renderSettings_;
    Screen screen_;
    AudioSystem audio_;
    MainThreadQueue mainThread_;
    SequenceRunner sequences_{time_};

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::map<std::string, Template, std::less<>> templates_;
    std::string activeScene_;
    std::string pendingScene_;
    bool inStep_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order: the order of per-frame calls
    std::vector<Component*> pendingWake_;
    std::vector<Component*> pendingStart_;
    std::vector<WeakRef<GameObject>> destroyObjects_;
    std::vector<WeakRef<Component>> destroyComponents_;
    // Reused by Destroy and ProcessDestroys.
    struct DestroyScratch {
        std::vector<GameObject*> subtree;
        std::vector<WeakRef<GameObject>> objects;
        std::vector<WeakRef<Component>> components;
        std::vector<GameObject*> dyingObjects;
        std::vector<Component*> dying;
    } destroyScratch_;
    std::uint64_t componentsVersion_ = 1;
    mutable std::unordered_map<std::type_index, std::array<TypeSearch, 2>> searches_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> drawOrder_;
    std::vector<Rigidbody*> bodies_;
    int buildDepth_ = 0;
    double fixedAccumulator_ = 0.0;
    bool applicationPaused_ = false;
};

template <typename T>
const Engine::TypeSearch& Engine::SearchByType(bool includeInactive) const {
    TypeSearch& search = searches_[std::type_index(typeid(T))][includeInactive ? 1 : 0];
    if (search.version == componentsVersion_) return search;
    search.found.clear();
    for (Component* component : components_) {
        if (!component->InScene()) continue;
        if (!includeInactive && !component->IsActiveAndEnabled()) continue;
        if (auto* match = dynamic_cast<T*>(component))
            search.found.push_back(const_cast<std::remove_cv_t<T>*>(match));
    }
    search.version = componentsVersion_;
    return search;
}

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    const TypeSearch& search = SearchByType<T>(includeInactive);
    return search.found.empty() ? nullptr : static_cast<T*>(search.found.front());
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    FindObjectsOfType(found, includeInactive);
    return found;
}

template <typename T>
void Engine::FindObjectsOfType(std::vector<T*>& found, bool includeInactive) const {
    const TypeSearch& search = SearchByType<T>(includeInactive);
    found.clear();
    for (void* match : search.found) found.push_back(static_cast<T*>(match));
}

}  // namespace platform
