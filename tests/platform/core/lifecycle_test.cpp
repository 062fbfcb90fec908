#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes every hook it gets into a shared journal as "name:hook".
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    int configured = 0;  // set by a builder; OnCreate must already see it
    int seenAtCreate = -1;

  protected:
    void OnCreate() override {
        seenAtCreate = configured;
        Note("create");
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void FixedUpdate() override { Note("fixed"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnBeforeCull() override { Note("cull"); }
    void OnBeforeRender() override { Note("render"); }
    void OnAfterRender() override { Note("rendered"); }

  private:
    void Note(const char* hook) { journal_.push_back(name_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    std::vector<std::string> journal;
    Engine engine{nullptr};

    // One fixed step per frame keeps the journals short and exact.
    LifecycleTest() { engine.GetTime().SetFixedDeltaTime(kFrame); }

    Recorder& Make(const std::string& name, Transform* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<Recorder>(journal, name);
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, BuilderConfiguresBeforeWakingAndStartPrecedesFirstUpdate) {
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    engine.Build([&] {
        a = &Make("a");
        a->configured = 7;
        b = &Make("b");
        b->configured = 9;
        EXPECT_TRUE(journal.empty()) << "nothing wakes while the builder runs";
    });
    EXPECT_EQ(a->seenAtCreate, 7);
    EXPECT_EQ(b->seenAtCreate, 9);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));

    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update",
                                                "b:update", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, HiddenObjectsAndTheirChildrenGetNoCalls) {
    Recorder* parent = nullptr;
    engine.Build([&] {
        parent = &Make("p");
        Make("c", &parent->transform());
    });
    engine.Step(kFrame);
    Take();

    parent->gameObject().SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:disable", "c:disable"}));
    engine.Step(kFrame);
    EXPECT_TRUE(Take().empty());

    parent->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:enable", "c:enable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivation) {
    Recorder* r = nullptr;
    engine.Build([&] {
        r = &Make("x");
        r->gameObject().SetActive(false);
    });
    engine.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    r->gameObject().SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"x:create", "x:enable", "x:start", "x:fixed", "x:update", "x:late"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    Recorder& r = Make("x");
    r.SetEnabled(false);
    Take();
    engine.Step(kFrame);
    EXPECT_TRUE(Take().empty());
    r.SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x:enable", "x:start", "x:fixed", "x:update", "x:late"}));
}

TEST_F(LifecycleTest, StartRunsOnceHoweverOftenTheObjectIsHiddenAndShown) {
    Recorder& r = Make("x");
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    engine.Step(kFrame);
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    engine.Step(kFrame);
    const auto calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "x:start"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "x:update"), 2);
}

// The named state follows the hooks: each step of a component's life, and what it has been told.
TEST_F(LifecycleTest, TheLifeStateNamesWhatTheHooksHaveDone) {
    using Life = Component::Life;
    Recorder* r = nullptr;
    engine.Build([&] {
        r = &Make("x");
        EXPECT_EQ(r->LifeState(), Life::Attached);
        r->gameObject().SetActive(false);
    });
    EXPECT_EQ(r->LifeState(), Life::Asleep);
    r->gameObject().SetActive(true);
    EXPECT_EQ(r->LifeState(), Life::Enabled);
    // Disabled and enabled again before the start pass: it still starts once, in that pass.
    r->SetEnabled(false);
    EXPECT_EQ(r->LifeState(), Life::DisabledBeforeStart);
    r->SetEnabled(true);
    EXPECT_EQ(r->LifeState(), Life::Enabled);
    engine.Step(kFrame);
    EXPECT_EQ(r->LifeState(), Life::Started);
    r->gameObject().SetActive(false);
    EXPECT_EQ(r->LifeState(), Life::Disabled);
    r->gameObject().SetActive(true);
    EXPECT_EQ(r->LifeState(), Life::Started);
    EXPECT_EQ(Take(), (std::vector<std::string>{"x:create", "x:enable", "x:disable", "x:enable", "x:start",
                                                "x:fixed", "x:update", "x:late", "x:disable", "x:enable"}));

    // Disabled when the start pass comes: it leaves the queue, and the next enable queues it again.
    Recorder& late = Make("y");
    late.SetEnabled(false);
    engine.Step(kFrame);
    EXPECT_EQ(late.LifeState(), Life::Created);
    late.SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_EQ(late.LifeState(), Life::Started);

    engine.Destroy(*r);
    EXPECT_EQ(r->LifeState(), Life::DestroyingLive);
    EXPECT_TRUE(r->IsDestroyRequested());
    late.SetEnabled(false);
    engine.Destroy(late);
    EXPECT_EQ(late.LifeState(), Life::DestroyingCreated);
    Take();
    engine.Step(kFrame);
    // Every OnDisable comes before any OnDestroy; among the dying the order is not fixed.
    auto calls = Take();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "x:disable");
    std::sort(calls.begin() + 1, calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"x:disable", "x:destroy", "y:destroy"}));
}

TEST_F(LifecycleTest, AComponentDestroyedBeforeItWokeGetsNoHook) {
    Recorder* r = nullptr;
    engine.Build([&] {
        r = &Make("x");
        engine.Destroy(*r);
        EXPECT_EQ(r->LifeState(), Component::Life::DestroyingUnborn);
    });
    engine.Step(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Recorder& victim = Make("v");
    Make("w");
    WeakRef<GameObject> ref{victim.gameObject()};
    WeakRef<Recorder> componentRef{victim};
    engine.Step(kFrame);
    Take();

    engine.Destroy(victim.gameObject());
    EXPECT_TRUE(ref) << "still there until the frame ends";
    engine.Step(kFrame);
    const auto calls = Take();
    EXPECT_EQ(calls, (std::vector<std::string>{"w:fixed", "w:update", "w:late", "v:disable", "v:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(engine.FindObject("v"), nullptr);
}

TEST_F(LifecycleTest, AComponentRemovedFromItsSceneGetsNoCallsAndIsFoundByNoSearchYetLivesWithItsObject) {
    Recorder& removed = Make("r");
    auto& neighbour = removed.gameObject().AddComponent<Recorder>(journal, "n");
    WeakRef<Recorder> ref{removed};
    engine.Step(kFrame);
    Take();

    engine.RemoveFromScene(removed);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:disable"})) << "at once";
    EXPECT_TRUE(removed.RemovedFromScene());
    EXPECT_EQ(removed.gameObject().GetComponent<Recorder>(), &neighbour);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{&neighbour}));
    EXPECT_EQ(removed.StartSequence([]() -> Sequence { co_return; }()), 0u) << "no sequence of its own";

    // Neither enabling it, nor hiding and showing its object, nor frames bring it back.
    removed.SetEnabled(false);
    removed.SetEnabled(true);
    removed.gameObject().SetActive(false);
    removed.gameObject().SetActive(true);
    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"n:disable", "n:enable", "n:fixed", "n:update", "n:late"}));
    EXPECT_TRUE(ref) << "alive, and reachable through the references others hold";
    removed.configured = 3;
    EXPECT_EQ(ref.Get()->configured, 3);

    // It goes with its object, once, with its destroy hook.
    engine.RemoveFromScene(removed);
    engine.Destroy(removed.gameObject());
    engine.Step(kFrame);
    std::vector<std::string> last = Take();
    std::sort(last.begin(), last.end());  // the two die in no set order
    EXPECT_EQ(last, (std::vector<std::string>{"n:destroy", "n:disable", "r:destroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndASingleComponentLeavesTheObject) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    Recorder& other = Make("o");
    auto& extra = other.gameObject().AddComponent<Recorder>(journal, "o2");
    WeakRef<Recorder> childRef{child};
    WeakRef<Recorder> extraRef{extra};
    engine.Step(kFrame);
    Take();

    engine.Destroy(parent.gameObject());
    engine.Destroy(extra);
    engine.Step(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(extraRef);
    ASSERT_NE(engine.FindObject("o"), nullptr);
    EXPECT_EQ(engine.FindObject("o")->Components().size(), 1u);
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndFiresTheLoadedEvent) {
    engine.RegisterScene("One", [this](Engine&) {
        Make("keeper").gameObject().DontDestroyOnLoad();
        Make("local");
    });
    engine.RegisterScene("Two", [this](Engine&) { Make("fresh"); });
    std::vector<std::string> loaded;
    engine.SceneLoaded.Subscribe([&](const std::string& name) { loaded.push_back(name); });

    ASSERT_TRUE(engine.LoadSceneImmediately("One"));
    WeakRef<GameObject> keeper{engine.FindObject("keeper")};
    WeakRef<GameObject> local{engine.FindObject("local")};
    engine.Step(kFrame);

    EXPECT_TRUE(engine.LoadScene("Two"));
    EXPECT_EQ(engine.ActiveSceneName(), "One") << "the load waits for the end of the frame";
    engine.Step(kFrame);
    EXPECT_EQ(engine.ActiveSceneName(), "Two");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(engine.FindObject("fresh"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    // The count of loads sees the same scene loaded again, and no refused one.
    EXPECT_EQ(engine.SceneLoads(), 2u);
    engine.LoadScene("Two");
    engine.Step(kFrame);
    EXPECT_EQ(engine.SceneLoads(), 3u);
}

// Loads a scene at once from its Update, as a careless game script would.
class SceneSwitcher : public Component {
  public:
    SceneSwitcher(std::string to, std::string& sceneAfterAsking)
        : to_(std::move(to)), sceneAfterAsking_(sceneAfterAsking) {}

  protected:
    void Update() override {
        engine().LoadSceneImmediately(to_);
        sceneAfterAsking_ = engine().ActiveSceneName();
    }

  private:
    std::string to_;
    std::string& sceneAfterAsking_;
};

// The update pass goes on over the components after the one that asked: a load done at once
// would have freed them under it (a use after free under the address sanitizer).
TEST_F(LifecycleTest, ASceneLoadAskedForAtOnceInsideAStepWaitsForTheFramesEnd) {
    std::string sceneAfterAsking;
    engine.RegisterScene("One", [&](Engine&) {
        engine.CreateObject("switcher").AddComponent<SceneSwitcher>("Two", sceneAfterAsking);
        Make("after");
    });
    engine.RegisterScene("Two", [this](Engine&) { Make("fresh"); });
    ASSERT_TRUE(engine.LoadSceneImmediately("One"));
    EXPECT_FALSE(engine.InStep());
    journal.clear();
    engine.Step(kFrame);
    EXPECT_EQ(sceneAfterAsking, "One") << "the scene in front stays until the frame's end";
    EXPECT_EQ(engine.ActiveSceneName(), "Two");
    EXPECT_NE(engine.FindObject("fresh"), nullptr);
    EXPECT_EQ(engine.FindObject("switcher"), nullptr);
    // The frame ran whole on the old scene: the component after the switcher still updated.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after:update"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after:late"), journal.end());
    EXPECT_FALSE(engine.InStep());
    // Outside a step the load is done at once, as before.
    ASSERT_TRUE(engine.LoadSceneImmediately("One"));
    EXPECT_EQ(engine.ActiveSceneName(), "One");
    EXPECT_NE(engine.FindObject("switcher"), nullptr);
}

// A parent with hooks of its own and one without, and children that call their parent's.
class Counted : public Component {
  public:
    int updates = 0;
    int lateUpdates = 0;

  protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};
class CountedChild : public Counted {
  public:
    int ownUpdates = 0;

  protected:
    void Update() override {
        Counted::Update();
        ++ownUpdates;
    }
};
// The base's per-frame hooks cannot be named from a class at all, so nobody can switch its own
// hook off by calling the base's do-nothing one.
class NoHooks : public Component {
  public:
    template <typename T>
    static constexpr bool kCanCallBaseUpdate = requires(T& t) {
        t.Component::Update();
    };
    template <typename T>
    static constexpr bool kCanCallBaseLateUpdate = requires(T& t) {
        t.Component::LateUpdate();
    };
    template <typename T>
    static constexpr bool kCanCallBaseFixedUpdate = requires(T& t) {
        t.Component::FixedUpdate();
    };
};
static_assert(!NoHooks::kCanCallBaseUpdate<NoHooks>);
static_assert(!NoHooks::kCanCallBaseLateUpdate<NoHooks>);
static_assert(!NoHooks::kCanCallBaseFixedUpdate<NoHooks>);

TEST_F(LifecycleTest, ASubclassThatCallsItsParentsHookKeepsItsOwnEveryFrame) {
    auto& child = engine.CreateObject("child").AddComponent<CountedChild>();
    auto& plain = engine.CreateObject("plain").AddComponent<Counted>();
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    EXPECT_EQ(child.ownUpdates, 10);
    EXPECT_EQ(child.updates, 10);
    EXPECT_EQ(child.lateUpdates, 10);
    EXPECT_EQ(plain.updates, 10);
}

// Listens to a class-wide event and never stops by itself.
class Listener : public Component {
  public:
    Listener(Event<int>& event, std::vector<int>& heard) : event_(event), heard_(heard) {}
    void StartListening() {
        Listen(event_, [this](int value) { heard_.push_back(value); });
    }

  private:
    Event<int>& event_;
    std::vector<int>& heard_;
};

TEST_F(LifecycleTest, AComponentDestroyedWithALiveSubscriptionIsNeverCalledAgain) {
    Event<int> event;
    std::vector<int> heard;
    auto& listener = engine.CreateObject("listener").AddComponent<Listener>(event, heard);
    auto& staying = engine.CreateObject("staying").AddComponent<Listener>(event, heard);
    listener.StartListening();
    engine.Step(kFrame);
    event.Raise(1);
    engine.Destroy(listener.gameObject());
    engine.Step(kFrame);
    event.Raise(2);  // the listener's memory is gone: calling it would be a use after free
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_TRUE(event.Empty());
    // StopListening ends it earlier, and a component listens again after it.
    staying.StartListening();
    event.Raise(3);
    staying.StopListening();
    event.Raise(4);
    staying.StartListening();
    event.Raise(5);
    EXPECT_EQ(heard, (std::vector<int>{1, 3, 5}));
}

TEST_F(LifecycleTest, OneListeningStopsAloneAndAStaleNameStopsNothing) {
    Event<int> first;
    Event<int> second;
    std::vector<int> heard;
    auto& listener = engine.CreateObject("listener").AddComponent<Listener>(first, heard);
    engine.Step(kFrame);
    struct Ears : Component {
        Listening Hear(Event<int>& event, std::vector<int>& heard) {
            return Listen(event, [&heard](int value) { heard.push_back(value); });
        }
        Listening HearNothing(Event<int>& event) { return Listen(event, std::function<void(int)>{}); }
        void Stop(Listening listening) { StopListening(listening); }
        void StopAll() { StopListening(); }
    };
    auto& ears = listener.gameObject().AddComponent<Ears>();
    const Component::Listening toFirst = ears.Hear(first, heard);
    ears.Hear(second, heard);
    EXPECT_FALSE(ears.HearNothing(first)) << "an empty handler listens to nothing";
    ears.Stop(toFirst);
    first.Raise(1);
    second.Raise(2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(first.Count(), 0u);

    // After every listening stopped, new ones get new names: the old one stops none of them.
    ears.StopAll();
    ears.Hear(first, heard);
    ears.Stop(toFirst);
    first.Raise(3);
    EXPECT_EQ(heard, (std::vector<int>{2, 3}));
}

// Hears an event only while enabled (listening in OnEnable), another for its whole life, and
// notes whether anything reached it after its own OnDestroy.
class ShownListener : public Component {
  public:
    ShownListener(Event<int>& whileShown, Event<int>& always, std::vector<std::string>& heard)
        : whileShown_(whileShown), always_(always), heard_(heard) {}
    bool heardAfterDestroy = false;
    Event<int>* raiseOnDisable = nullptr;
    Event<int>* raiseOnDestroy = nullptr;

  protected:
    void OnCreate() override {
        Listen(always_, [this](int v) { Note("always " + std::to_string(v)); });
    }
    void OnEnable() override {
        ListenWhileEnabled(whileShown_, [this](int v) { Note("shown " + std::to_string(v)); });
    }
    void OnDisable() override {
        if (raiseOnDisable != nullptr) raiseOnDisable->Raise(0);
    }
    void OnDestroy() override {
        if (raiseOnDestroy != nullptr) raiseOnDestroy->Raise(9);  // heard by itself too: not yet gone
        destroyed_ = true;
    }

  private:
    void Note(std::string what) {
        if (destroyed_) heardAfterDestroy = true;
        heard_.push_back(std::move(what));
    }
    Event<int>& whileShown_;
    Event<int>& always_;
    std::vector<std::string>& heard_;
    bool destroyed_ = false;
};

TEST_F(LifecycleTest, AListeningWhileEnabledEndsRightAfterOnDisableAndComesBackWithOnEnable) {
    Event<int> whileShown;
    Event<int> always;
    std::vector<std::string> heard;
    auto& listener = engine.CreateObject("hud").AddComponent<ShownListener>(whileShown, always, heard);
    listener.raiseOnDisable = &whileShown;
    engine.Step(kFrame);
    whileShown.Raise(1);
    always.Raise(1);
    listener.SetEnabled(false);  // its OnDisable still hears what it raises
    whileShown.Raise(2);
    always.Raise(2);
    listener.SetEnabled(true);
    whileShown.Raise(3);
    listener.gameObject().SetActive(false);
    whileShown.Raise(4);
    always.Raise(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown 1", "always 1", "shown 0", "always 2", "shown 3",
                                               "shown 0", "always 4"}));
    EXPECT_EQ(whileShown.Count(), 0u) << "one listening each time it was shown, none now";
}

// Two listeners destroyed in one frame, each raising in its OnDestroy what both hear: whichever
// goes first (the engine goes by address), it must not hear the other's raise.
TEST_F(LifecycleTest, AListeningEndsRightAfterItsOwnOnDestroy) {
    Event<int> whileShown;
    Event<int> always;
    std::vector<std::string> heard;
    ShownListener* listeners[2] = {};
    for (ShownListener*& listener : listeners) {
        listener = &engine.CreateObject("listener").AddComponent<ShownListener>(whileShown, always, heard);
        listener->raiseOnDestroy = &always;
    }
    engine.Step(kFrame);
    bool heardAfterDestroy = false;
    always.Subscribe([&](int) {
        for (const ShownListener* listener : listeners)
            heardAfterDestroy = heardAfterDestroy || listener->heardAfterDestroy;
    });
    for (ShownListener* listener : listeners) engine.Destroy(listener->gameObject());
    engine.Step(kFrame);
    EXPECT_FALSE(heardAfterDestroy);
    EXPECT_EQ(heard, (std::vector<std::string>{"always 9", "always 9", "always 9"}))
        << "the first raise reaches both, the second only the one raising it";
    EXPECT_EQ(always.Count(), 1u) << "only the test's own handler is left";
}

TEST_F(LifecycleTest, TemplateCopiesArePlacedAndWokenWithTheirConfiguration) {
    int counter = 0;
    const Template recipe{"Car", [&](GameObject& root) {
                              auto& r =
                                  root.AddComponent<Recorder>(journal, "car" + std::to_string(++counter));
                              r.configured = 3;
                              engine.CreateObject("wheel", &root.transform());
                          }};
    engine.RegisterTemplate("Vehicles/Car", recipe);
    GameObject& copy = engine.Instantiate(engine.FindTemplate("Vehicles/Car"), Vec3{1, 2, 3}, Vec3{0, 90, 0});
    EXPECT_EQ(copy.GetComponent<Recorder>()->seenAtCreate, 3);
    EXPECT_NEAR(copy.transform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(copy.transform().Find("wheel"), nullptr);
    EXPECT_FALSE(engine.FindTemplate("Vehicles/Boat"));
}

TEST_F(LifecycleTest, FindsComponentsInChildrenAndObjectsByTag) {
    GameObject& root = engine.CreateObject("root");
    GameObject& child = engine.CreateObject("child", &root.transform());
    auto& body = child.AddComponent<Rigidbody>();
    child.SetTag("Player");
    EXPECT_EQ(root.GetComponentInChildren<Rigidbody>(), &body);
    EXPECT_EQ(engine.FindWithTag("Player"), &child);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Rigidbody>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Rigidbody>(true), &body);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, CameraHooksRunAroundEachCameraAndPauseReachesLiveComponents) {
    GameObject& cam = engine.CreateObject("cam");
    cam.AddComponent<Camera>();
    cam.AddComponent<Recorder>(journal, "m");
    engine.Step(kFrame);
    Take();
    engine.Step(kFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"m:fixed", "m:update", "m:late", "m:cull", "m:render",
                                                "m:rendered"}));
    engine.SetApplicationPaused(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"m:pause"});
}

TEST_F(LifecycleTest, BodiesMoveByVelocityAtEveryFixedStep) {
    engine.GetTime().SetFixedDeltaTime(0.02f);
    auto& body = engine.CreateObject("b").AddComponent<Rigidbody>();
    body.velocity = Vec3{1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    // 1 s of frames at a 0.02 s fixed step: 50 steps (the last may fall on either side).
    EXPECT_NEAR(body.transform().Position().x, 1.0f, 0.021f);
    engine.GetTime().SetTimeScale(0.0f);
    const float before = body.transform().Position().x;
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_EQ(body.transform().Position().x, before);
}

TEST(EngineTeardown, AHostStillDeliveringAsTheEngineGoesPostsIntoALiveQueue) {
    auto services = std::make_unique<Services>(MakeTestServices());
    auto host = std::static_pointer_cast<FakeHostActivity>(services->host);
    Engine engine(std::move(services));
    int handled = 0;
    host->SetListener(
        std::make_shared<MainThreadHostListener>(engine.MainThread(), [&](std::string) { ++handled; }));
    host->SendFromHostThreadAndWait("{\"cmd\":\"9\",\"flag\":\"1\"}");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(handled, 1) << "a host message reaches the game in the next frame";
    host.reset();
    for (int i = 0; i < 50; ++i) engine.GetServices().host->ReceiveKernoMessage("{}");
    std::static_pointer_cast<FakeHostActivity>(engine.GetServices().host)
        ->SendFromHostThread("{\"cmd\":\"8\"}");
    // The engine goes with the message possibly still on its way; address sanitizer runs catch a fault.
}

// Class-wide state in the style of the game's managers.
struct RunLongCounter {
    static inline int matches = 0;
};
const bool kCounterResets = ApplicationRun::OnNewRun([] { RunLongCounter::matches = 0; });

TEST(ApplicationRun, EveryNewEngineStartsWithClassWideStatePutBack) {
    ASSERT_TRUE(kCounterResets);
    {
        Engine first{nullptr};
        RunLongCounter::matches = 3;
        EXPECT_EQ(Engine::Current(), &first);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
    Engine second{nullptr};
    EXPECT_EQ(RunLongCounter::matches, 0);
    EXPECT_EQ(Engine::Current(), &second);
}

}  // namespace
}  // namespace platform
