/*
 * Drives the frame loop and takes each component from attachment through waking, enabling,
 * starting and disabling to destruction. The component's life_ value decides which hook it may
 * still get; the state is advanced before the hook runs, so hooks that call back into the engine
 * meet the new state. Creation, start and destruction work through queues: build batches fill
 * pendingWake_, enabling fills pendingStart_, and Destroy fills lists that ProcessDestroys
 * empties. Hooks may add components at nearly any point, so the walks go by index or over a
 * private copy. Scene changes reuse the same machinery: unloading destroys the non-persistent
 * roots, and building runs a registered builder inside a batch.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/application_run.hpp"
#include "platform/core/backend.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/services.hpp"

namespace platform {
namespace {

using Life = Component::Life;

// Fixed steps one frame may run; past it the simulation slows instead of spiralling.
// 20 covers the longest frame time allows (a third of a second) at the default 0.02 s step.
constexpr int kMaxFixedStepsPerFrame = 20;

// Names the scenery's generator among those derived from the shared one.
constexpr std::uint64_t kSceneryStream = 0x5CE7E11ull;

// Appends without clearing, parent before children. Calls for overlapping subtrees therefore list
// an object twice, which ProcessDestroys removes by sorting.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// Objects and components created while a batch is open are woken when the outermost batch closes.
class Engine::BuildBatch {
  public:
    explicit BuildBatch(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;
    ~BuildBatch() {
        // Only the outermost batch wakes anything. Instantiate called inside Build takes the depth
        // 1, 2, 1, 0, and the wake happens at 0.
        if (--engine_.buildDepth_ > 0) return;
        // The queue moves to a local first, because a woken component's OnCreate may open a batch
        // of its own, which fills and empties pendingWake_ while this loop runs.
        std::vector<Component*> waking;
        waking.swap(engine_.pendingWake_);
        for (Component* component : waking) {
            // A component may have been taken out of the scene after it was queued.
            if (component->InScene()) engine_.Wake(*component);
        }
    }

  private:
    Engine& engine_;
};

Engine::Engine(std::unique_ptr<Services> services) : services_(std::move(services)) {
    // GetServices dereferences services_, so it must not stay null; the slots inside may.
    if (!services_) services_ = std::make_unique<Services>();
    current_ = this;
    ApplicationRun::Begin();
}

Engine::~Engine() {
    // Tear down like a scene unload, so OnDisable and OnDestroy run for everything.
    for (auto& object : objects_) {
        // Roots suffice, as Destroy takes the whole subtree. Persistent objects go too, unlike in
        // UnloadScene.
        if (object->transform().Parent() == nullptr) Destroy(*object);
    }
    // Destroy only queues; the hooks run here, while the engine's members are still alive for
    // them.
    ProcessDestroys();
    // Services go before the main-thread queue: a host still delivering at its shutdown posts
    // into the queue, which must be alive for it.
    services_.reset();
    // An engine constructed later has taken current_ over, and it must keep it.
    if (current_ == this) current_ = nullptr;
}

Engine* Engine::current_ = nullptr;

Engine* Engine::Current() {
    return current_;
}

// --- Lifecycle of components

void Engine::AddComponent(Component& component) {
    components_.push_back(&component);
    ComponentsChanged();
    // Inside a batch the wake waits, so that hooks see objects fully configured. Outside one,
    // OnCreate and OnEnable can run before this call returns.
    if (buildDepth_ > 0) {
        pendingWake_.push_back(&component);
    } else {
        Wake(component);
    }
}

// Ends the Attached state. On an inactive object the component stays Asleep, and ActiveChanged
// creates it when the object is first shown.
void Engine::Wake(Component& component) {
    component.life_ = Life::Asleep;
    if (!component.gameObject().ActiveInHierarchy()) return;
    Create(component);
    // Every condition is read again after Create: OnCreate may have disabled the component, hidden
    // its object, or already caused it to be enabled.
    if (component.enabled_ && component.gameObject().ActiveInHierarchy() && !component.IsLive())
        Enable(component);
}

void Engine::Create(Component& component) {
    // Makes Create harmless to repeat, so callers use it without checking whether OnCreate has
    // run.
    if (component.life_ != Life::Asleep) return;
    component.life_ = Life::Created;
    component.OnCreate();
}

void Engine::Enable(Component& component) {
    switch (component.life_) {
        case Life::Created:
            // Queued when first live, so hidden objects cost the start pass nothing.
            pendingStart_.push_back(&component);
            component.life_ = Life::Enabled;
            break;
        case Life::DisabledBeforeStart:  // still queued
            component.life_ = Life::Enabled;
            break;
        // Returns to Started, not Enabled, so Start does not run a second time.
        case Life::Disabled:
            component.life_ = Life::Started;
            break;
        case Life::DestroyingCreated:  // its OnCreate asked for its own destruction
            component.life_ = Life::DestroyingLive;
            break;
        default:
            return;
    }
    component.OnEnable();
}

// Mirrors Enable: each live state maps to the one that remembers whether Start has run or
// destruction is pending. In any other state it returns without a hook, so OnDisable is not
// repeated.
void Engine::Disable(Component& component) {
    switch (component.life_) {
        case Life::Enabled:
            // The entry in pendingStart_ stays. Enabling again before RunStarts reuses it, and
            // RunStarts drops it otherwise.
            component.life_ = Life::DisabledBeforeStart;
            break;
        case Life::Started:
            component.life_ = Life::Disabled;
            break;
        case Life::DestroyingLive:
            component.life_ = Life::DestroyingCreated;
            break;
        default:
            return;
    }
    component.OnDisable();
    // Comes after the hook, so OnDisable still runs with these subscriptions in place.
    component.StopListeningWhileEnabled();
}

void Engine::ActiveChanged(GameObject& object) {
    ComponentsChanged();
    const bool active = object.ActiveInHierarchy();
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        // Attached components are left alone: their batch has not closed yet, and Wake will look
        // at the object's active state then.
        if (component.life_ == Life::Attached || !component.InScene()) continue;
        if (active) {
            Create(component);
            // The object's state is asked again rather than taken from `active`, since a hook
            // earlier in this loop may have hidden it.
            if (component.enabled_ && object.ActiveInHierarchy() && !component.IsLive()) Enable(component);
        } else {
            if (component.IsLive()) Disable(component);
            // Hiding an object stops the sequences of disabled components as well. Clearing only a
            // component's enabled flag, in ComponentEnabledChanged, does not stop them here.
            component.StopAllSequences();
        }
    }
}

void Engine::ComponentEnabledChanged(Component& component) {
    ComponentsChanged();
    if (component.life_ == Life::Attached || !component.InScene()) return;
    // On a hidden object only the flag matters for now; ActiveChanged reads enabled_ when the
    // object is shown.
    if (!component.gameObject().ActiveInHierarchy()) return;
    if (component.enabled_) {
        Create(component);
        if (!component.IsLive()) Enable(component);
    } else if (component.IsLive()) {
        Disable(component);
    }
}

// --- The frame

void Engine::RequestScreenshot(const std::string& path) {
    if (backend_ != nullptr) {
        backend_->RequestScreenshot(path);
    } else {
        Log::Write("Screenshot skipped without a backend: " + path);
    }
}

void Engine::Step(float unscaledFrameTime) {
    // Cleared however the step ends: a handler that throws leaves the engine usable.
    struct StepMark {
        bool& inStep;
        explicit StepMark(bool& flag) : inStep(flag) { inStep = true; }
        ~StepMark() { inStep = false; }
        StepMark(const StepMark&) = delete;
        StepMark& operator=(const StepMark&) = delete;
    } mark(inStep_);
    // The clock moves first, since the fixed steps and the audio update below read their times
    // from it.
    time_.BeginFrame(unscaledFrameTime);

    input_.BeginFrame();  // 1
    if (backend_ != nullptr) backend_->PollInput(*this);
    scriptedInput_.ApplyTo(input_);
    if (modalInput_) {
        // A copy: the handler may close its screen, which clears or replaces the handler.
        const std::function<void(const Input&)> modal = modalInput_;
        modal(input_);
        // Must follow the modal handler, which needs the keys, and precede every hook of the game,
        // which must not see them.
        input_.ClearKeysAndAxis();
    }

    mainThread_.Drain();  // 2
    if (services_->http) services_->http->Pump();
    if (services_->gameServices) services_->gameServices->Pump();

    // Comes before the fixed steps and Update, so a component enabled before this point has had
    // its Start when they reach it.
    RunStarts();      // 3
    RunFixedSteps();  // 4

    const std::size_t count = components_.size();  // 5: ones added now wait for their Start
    // Update may append to components_ and reallocate it, hence the index. Entries are erased only
    // in ProcessDestroys, which waits until the walks of this step are over, so `count` stays in
    // range.
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *components_[i];
        if (!c.skipsUpdate_ && c.Ticks()) c.Update();
    }

    sequences_.ResumeFrameWaits();  // 6

    const std::size_t lateCount = components_.size();  // 7
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component& c = *components_[i];
        if (!c.skipsLateUpdate_ && c.Ticks()) c.LateUpdate();
    }

    RenderCameras();  // 8
    audio_.Update(time_.UnscaledTime());

    sequences_.ResumeEndOfFrameWaits();  // 9

    // Runs after the last walk of the frame, because it frees objects and shrinks the lists those
    // walks use.
    ProcessDestroys();  // 10
    if (!pendingScene_.empty()) {
        // Emptied before the build, so a LoadScene made by the builder or by a SceneLoaded handler
        // is kept for the end of the next frame. inStep_ is still set here, so
        // LoadSceneImmediately is deferred the same way.
        const std::string name = std::exchange(pendingScene_, {});
        UnloadScene();
        BuildScene(name);
    }
}

void Engine::SetModalInput(std::function<void(const Input&)> handler) {
    modalInput_ = std::move(handler);
}

void Engine::RunStarts() {
    // Index loop: a Start may create components, which start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i];
        // The slot is cleared, not erased, so indices hold while Start appends; the erase after
        // the loop compacts the list.
        pendingStart_[i] = nullptr;
        // Null slots remain from an earlier pass if a Start threw before the erase was reached.
        if (component == nullptr) continue;
        // Disabled or hidden since it was queued: the next enable queues it again.
        if (component->life_ == Life::DisabledBeforeStart) component->life_ = Life::Created;
        if (component->life_ != Life::Enabled) continue;
        // Set before the call, so a Start that disables its own component leaves it Disabled and
        // it is not started again later.
        component->life_ = Life::Started;
        component->Start();
    }
    std::erase(pendingStart_, nullptr);
}

// Unspent time carries over between frames. With a 0.02 s step, a 0.05 s frame runs two steps and
// leaves about 0.01; another 0.05 s frame then has about 0.06 and runs three.
void Engine::RunFixedSteps() {
    const float step = time_.FixedDeltaTime();
    fixedAccumulator_ += time_.DeltaTime();
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short of it. The
    // remainder can then be slightly negative, which the next frame makes up.
    while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *components_[i];
            if (!c.skipsFixedUpdate_ && c.Ticks()) c.FixedUpdate();
        }
        // Bodies move after every FixedUpdate of this step, so a velocity set there counts in the
        // same step.
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(step);
    }
    // At the cap, whole steps still owed are dropped and only the fraction is kept. With a 0.01 s
    // step and 0.325 s accumulated, 20 steps leave 0.125, of which about 0.005 survives.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
}

void Engine::RenderCameras() {
    // Drawing walks a copy, because hooks may register or unregister cameras. The copy is a member
    // so its memory is reused.
    drawOrder_.assign(cameras_.begin(), cameras_.end());
    // Insertion sort: stable like std::stable_sort, but without its scratch buffer on every frame.
    for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
        // The strict comparison keeps cameras of equal depth in registration order: depths 1, 0, 1
        // become 0, first 1, second 1.
        for (std::size_t j = i; j > 0 && drawOrder_[j]->depth < drawOrder_[j - 1]->depth; --j) {
            std::swap(drawOrder_[j], drawOrder_[j - 1]);
        }
    }
    for (Camera* camera : drawOrder_) {
        // A hook may disable a camera drawn later in this pass.
        if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) continue;
        // Only components on the camera's own object get these hooks. They run even without a
        // backend, and each kind finishes for all components before the next begins.
        auto& hooks = camera->gameObject().components_;
        for (std::size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i]->IsLive()) hooks[i]->OnBeforeCull();
        }
        for (std::size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i]->IsLive()) hooks[i]->OnBeforeRender();
        }
        if (backend_ != nullptr) backend_->RenderCamera(*this, *camera);
        for (std::size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i]->IsLive()) hooks[i]->OnAfterRender();
        }
    }
    if (backend_ != nullptr) {
        backend_->RenderUi(*this);
        backend_->Present(*this);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Stored first, so a hook that asks ApplicationPaused gets the new value.
    applicationPaused_ = paused;
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component->IsLive() && !component->IsDestroyRequested()) component->OnApplicationPause(paused);
    }
}

void Engine::UnloadUnusedResources() {
    // Meshes, textures and clips are shared and go when their last user does; only the
    // backend's own copies of them outlive that.
    if (backend_ != nullptr) backend_->ReleaseUnusedResources();
}

// --- Destruction

void Engine::Destroy(GameObject& object) {
    // Also covers a child whose ancestor was destroyed first, since the whole subtree is marked
    // below.
    if (object.destroyRequested_) return;
    std::vector<GameObject*>& subtree = destroyScratch_.subtree;
    subtree.clear();
    CollectSubtree(object, subtree);
    for (GameObject* member : subtree) {
        // Takes effect at once: the searches by name and tag skip the object although it lives
        // until ProcessDestroys.
        member->destroyRequested_ = true;
        for (auto& component : member->components_) RequestDestroy(*component);
    }
    // Only the root is queued. ProcessDestroys collects the subtree again, so children attached in
    // the meantime go with it.
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component& component) {
    if (component.IsDestroyRequested()) return;
    RequestDestroy(component);
    destroyComponents_.emplace_back(component);
}

void Engine::RemoveFromScene(Component& component) {
    if (!component.InScene()) return;
    ComponentsChanged();
    // Set before Disable, so if OnDisable toggles the component or its object, the change handlers
    // find it out of the scene and do not revive it.
    component.removed_ = true;
    if (component.IsLive()) Disable(component);
    component.StopAllSequences();
}

// Runs no hook; it only records how far the component got. Unborn had no OnCreate, Created has
// nothing left to disable, and Live is still owed an OnDisable.
void Engine::RequestDestroy(Component& component) {
    ComponentsChanged();
    switch (component.life_) {
        case Life::Attached:
        case Life::Asleep:
            component.life_ = Life::DestroyingUnborn;
            break;
        case Life::Created:
        case Life::DisabledBeforeStart:
        case Life::Disabled:
            component.life_ = Life::DestroyingCreated;
            break;
        case Life::Enabled:
        case Life::Started:
            component.life_ = Life::DestroyingLive;
            break;
        default:
            break;  // already on its way out
    }
}

void Engine::ProcessDestroys() {
    // OnDestroy hooks may destroy more; go round until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The buffers are the engine's, so a frame that destroys something allocates nothing once
        // they have grown; OnDestroy hooks only append to destroyObjects_ and destroyComponents_.
        std::vector<WeakRef<GameObject>>& objects = destroyScratch_.objects;
        std::vector<WeakRef<Component>>& components = destroyScratch_.components;
        objects.clear();
        components.clear();
        // The swap leaves the member queues empty, so whatever the hooks destroy lands there and
        // is handled in the next round, not in the lists being walked.
        objects.swap(destroyObjects_);
        components.swap(destroyComponents_);

        std::vector<GameObject*>& dyingObjects = destroyScratch_.dyingObjects;
        dyingObjects.clear();
        for (auto& ref : objects) {
            // The reference is empty if the object has already been freed, for instance along with
            // its parent in an earlier round.
            if (GameObject* object = ref.Get()) CollectSubtree(*object, dyingObjects);
        }
        std::vector<Component*>& dying = destroyScratch_.dying;
        dying.clear();
        for (auto& ref : components) {
            if (Component* component = ref.Get()) dying.push_back(component);
        }
        for (GameObject* object : dyingObjects) {
            for (auto& component : object->components_) dying.push_back(component.get());
        }
        // A component can be listed twice, destroyed singly and again with its object. Sorting by
        // address allows unique here and binary_search below; it also means the hooks run in
        // address order, not creation order.
        std::sort(dying.begin(), dying.end());
        dying.erase(std::unique(dying.begin(), dying.end()), dying.end());

        // All are disabled before the first OnDestroy, so no OnDestroy hook runs while another
        // dying component is still waiting for its OnDisable.
        for (Component* component : dying) {
            if (component->IsLive()) Disable(*component);
        }
        for (Component* component : dying) {
            // A component that never had OnCreate gets no OnDestroy.
            if (!component->WasCreated() || component->life_ == Life::Destroyed) continue;
            component->life_ = Life::Destroyed;
            component->OnDestroy();
            // At once, before the next one's OnDestroy could raise what this one heard.
            component->StopListening();
        }
        // Nothing a destroyed component listened to reaches it any more, whatever its OnDestroy did.
        for (Component* component : dying) component->StopListening();
        for (Component* component : dying) {
            if (component->hasSequences_) sequences_.StopAllOf(component);
        }

        auto isDying = [&dying](Component* c) { return std::binary_search(dying.begin(), dying.end(), c); };
        // The engine's lists hold plain pointers, so they must let go of the dying components
        // before anything is freed below.
        std::erase_if(components_, isDying);
        // A hook above may have searched and cached pointers to dying components; the new version
        // makes those results stale.
        ComponentsChanged();
        std::erase_if(pendingStart_, [&](Component* c) { return c != nullptr && isDying(c); });
        std::erase_if(pendingWake_, isDying);

        // Duplicates arise when a child and then its parent were destroyed in the same round.
        std::sort(dyingObjects.begin(), dyingObjects.end());
        dyingObjects.erase(std::unique(dyingObjects.begin(), dyingObjects.end()), dyingObjects.end());
        auto objectDying = [&dyingObjects](const GameObject* o) {
            return std::binary_search(dyingObjects.begin(), dyingObjects.end(), o);
        };
        // Single components on surviving objects.
        for (Component* component : dying) {
            GameObject& owner = component->gameObject();
            // Components of a dying object are freed with it at the end.
            if (objectDying(&owner)) continue;
            std::erase_if(owner.components_, [component](const auto& c) { return c.get() == component; });
        }
        // Unhook dying roots from surviving parents, then free them.
        for (GameObject* object : dyingObjects) {
            Transform* parent = object->transform().Parent();
            // Only links that cross from a surviving parent need cutting; a dying parent takes its
            // child list with it.
            if (parent != nullptr && !objectDying(&parent->gameObject())) {
                std::erase(parent->children_, &object->transform());
                object->transform().parent_ = nullptr;
            }
        }
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return objectDying(o.get()); });
    }
}

// --- Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted, not in order of registration.
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene not found: " + name);
        return false;
    }
    // A later request before the frame ends replaces this one.
    pendingScene_ = name;
    return true;
}

bool Engine::LoadSceneImmediately(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene not found: " + name);
        return false;
    }
    if (inStep_) {
        Log::Write("Scene " + name +
                   " asked to load at once from inside a frame: it loads at the frame's end");
        pendingScene_ = name;
        return true;
    }
    // Drops an earlier deferred request, which would otherwise replace this scene at the end of
    // the next step.
    pendingScene_.clear();
    UnloadScene();
    BuildScene(name);
    return true;
}

void Engine::UnloadScene() {
    for (auto& object : objects_) {
        // The flag is read on roots only: a persistent root keeps its whole subtree, and a
        // persistent child goes with a root that is not.
        if (object->transform().Parent() == nullptr && !object->persistent_) Destroy(*object);
    }
    ProcessDestroys();
}

// The scenery generator is unaffected until the next BuildScene derives it again.
void Engine::SeedRandom(std::uint64_t seed) {
    randomSeed_ = seed;
    random_.Seed(seed);
    Log::Write("Random seed: " + std::to_string(seed));
}

void Engine::BuildScene(const std::string& name) {
    activeScene_ = name;
    const SceneBuilder builder = scenes_.at(name);  // a copy: the builder may register scenes
    sceneryRandom_ = random_.Derive(kSceneryStream);
    {
        // The inner scope closes the batch, so OnCreate and OnEnable have run on the active
        // objects before SceneLoaded is raised. Their Start waits for the next RunStarts.
        BuildBatch batch(*this);
        builder(*this);
    }
    // Counted before the event, so its handlers already see the new number.
    ++sceneLoads_;
    SceneLoaded.Raise(name);
}

void Engine::Build(const std::function<void()>& build) {
    BuildBatch batch(*this);
    build();
}

// --- Objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The reference stays valid as objects_ grows, because the vector holds pointers to the
    // objects.
    GameObject& object = *objects_.back();
    if (parent != nullptr) object.transform().SetParent(parent, false);
    return object;
}

void Engine::RegisterTemplate(const std::string& path, Template recipe) {
    templates_[path] = std::move(recipe);
}

Template Engine::FindTemplate(const std::string& path) const {
    const auto found = templates_.find(path);
    // Hands out a copy that shares the builder, so registering the path again does not affect
    // templates already fetched.
    return found == templates_.end() ? Template{} : found->second;
}

GameObject& Engine::Instantiate(const Template& recipe, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    // Holds back the hooks until the root has its contents and its pose; within an outer batch
    // they wait for that one.
    BuildBatch batch(*this);
    GameObject& root = CreateObject(recipe.Name().empty() ? "Object" : recipe.Name(), parent);
    // An empty template has no builder and yields a bare object.
    if (recipe.build_) (*recipe.build_)(root);
    // Applied after the builder, so the caller's pose overrides one the recipe set on the root.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

GameObject& Engine::Instantiate(const Template& recipe, const Vec3& position, const Vec3& eulerDegrees,
                                Transform* parent) {
    return Instantiate(recipe, position, EulerToQuat(eulerDegrees), parent);
}

// Walks the objects in creation order, so the oldest match wins when names repeat.
GameObject* Engine::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->ActiveInHierarchy() && !object->destroyRequested_ && object->Name() == name)
            return object.get();
    }
    return nullptr;
}

GameObject* Engine::FindObjectIncludingInactive(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->destroyRequested_ && object->Name() == name) return object.get();
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->ActiveInHierarchy() && !object->destroyRequested_ && object->Tag() == tag)
            return object.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        // Inactive roots are included.
        if (object->transform().Parent() == nullptr && !object->destroyRequested_)
            roots.push_back(object.get());
    }
    return roots;
}

// --- Registries

void Engine::RegisterCamera(Camera& camera) {
    // Registering twice has no effect, so a camera is drawn once per frame and keeps its place
    // among equal depths.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Engine::UnregisterCamera(Camera& camera) {
    // drawOrder_ may still hold the camera during a pass; RenderCameras checks cameras_ before
    // using it.
    std::erase(cameras_, &camera);
}

void Engine::RegisterBody(Rigidbody& body) {
    // A duplicate entry would integrate the body twice in each fixed step.
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void Engine::UnregisterBody(Rigidbody& body) {
    std::erase(bodies_, &body);
}

}  // namespace platform
