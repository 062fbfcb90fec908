#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "monetization/anuncios_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using platform::Engine;
using platform::MemoryPreferenceStore;

constexpr float kFrame = 0.1f;

std::unique_ptr<Engine> MakeEngine(std::shared_ptr<MemoryPreferenceStore> prefs) {
    auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
    services->prefs = std::move(prefs);
    return std::make_unique<Engine>(std::move(services));
}

// An engine whose scene holds the advert controller, as the boot scene does.
struct AdvertScene {
    explicit AdvertScene(
        std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>())
        : prefs(std::move(store)), engine(MakeEngine(prefs)) {
        engine->Build([&] { helper = &engine->CreateObject("Anuncios").AddComponent<AnunciosHelper>(); });
        helper->AoFechar.Subscribe([this] { ++closes; });
        helper->AoRetornarRewarded.Subscribe([this](ResultadoRewarded res) { results.push_back(res); });
    }

    void Run(float seconds) {
        const auto frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    float Now() const { return static_cast<float>(engine->GetTime().GameTime()); }

    std::shared_ptr<MemoryPreferenceStore> prefs;
    std::unique_ptr<Engine> engine;
    AnunciosHelper* helper = nullptr;
    int closes = 0;
    std::vector<ResultadoRewarded> results;
};

std::shared_ptr<MemoryPreferenceStore> StoreWith(std::optional<int> rmvAds) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    if (rmvAds) store->SetInt("RmvAds", *rmvAds);
    return store;
}

struct StoredFlagCase {
    const char* name;
    std::optional<int> stored;
    bool removed;
};

void PrintTo(const StoredFlagCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertsRemovedFlag : public ::testing::TestWithParam<StoredFlagCase> {};

TEST_P(AdvertsRemovedFlag, IsReadOnceAtCreationAndDecidesTheInterstitial) {
    AdvertScene scene(StoreWith(GetParam().stored));
    EXPECT_EQ(AnunciosHelper::RemoveuAds(), GetParam().removed);
    EXPECT_EQ(AnunciosHelper::amazonHelper != nullptr, !GetParam().removed);

    scene.helper->MostrarAnuncio();
    scene.Run(3.0f);
    EXPECT_EQ(scene.closes, GetParam().removed ? 0 : 1);
    // No advert network: nothing is ever available, whatever the flag.
    EXPECT_FALSE(scene.helper->TemAnuncio());
    EXPECT_FALSE(scene.helper->TemRewardedAd());
}

INSTANTIATE_TEST_SUITE_P(Stored, AdvertsRemovedFlag,
                         ::testing::Values(StoredFlagCase{"Absent", std::nullopt, false},
                                           StoredFlagCase{"Zero", 0, false}, StoredFlagCase{"Two", 2, false},
                                           StoredFlagCase{"One", 1, true}),
                         [](const auto& info) { return info.param.name; });

TEST(AdvertsRemoved, RemovingDuringARunTakesEffectAtOnceAndSurvivesARestart) {
    auto flushed = std::make_shared<MemoryPreferenceStore>();
    {
        AdvertScene scene(flushed);
        ASSERT_NE(AnunciosHelper::amazonHelper, nullptr);
        AnunciosHelper::RemoverAds();
        EXPECT_TRUE(AnunciosHelper::RemoveuAds());
        EXPECT_NE(AnunciosHelper::amazonHelper, nullptr);  // the adapter made earlier stays
        scene.helper->MostrarAnuncio();
        scene.Run(3.0f);
        EXPECT_EQ(scene.closes, 0);
        EXPECT_EQ(scene.prefs->FlushCount(), 1);
        flushed = std::shared_ptr<MemoryPreferenceStore>(scene.prefs->Reopened());
    }
    // Only what was flushed reaches the next run.
    {
        AdvertScene restarted(flushed);
        EXPECT_TRUE(AnunciosHelper::RemoveuAds());
        EXPECT_EQ(AnunciosHelper::amazonHelper, nullptr);
    }
    // The flag comes from the store, not from the last run's memory.
    AdvertScene otherPlayer;
    EXPECT_FALSE(AnunciosHelper::RemoveuAds());
    EXPECT_NE(AnunciosHelper::amazonHelper, nullptr);
}

TEST(AdvertsInterstitial, ClosesTwoSecondsOfGameTimeLaterAndHoldsTheNextOneBack) {
    AdvertScene scene;
    scene.Run(1.0f);
    scene.helper->MostrarAnuncio();
    const float shownAt = scene.Now();

    scene.engine->GetTime().SetTimeScale(0.0f);  // a paused match freezes the wait
    scene.Run(5.0f);
    EXPECT_EQ(scene.closes, 0);

    scene.engine->GetTime().SetTimeScale(1.0f);
    scene.Run(1.9f);
    EXPECT_EQ(scene.closes, 0);
    scene.Run(0.2f);
    EXPECT_EQ(scene.closes, 1);
    EXPECT_NEAR(AnunciosHelper::tmpUltimoAdVisto, shownAt + 2.0f + 35.0f, kFrame + 1e-3f);
    scene.Run(5.0f);
    EXPECT_EQ(scene.closes, 1);
}

TEST(AdvertsInterstitial, ACloseFromTheNetworkRaisesTheEventAtOnce) {
    AdvertScene scene;
    scene.Run(2.0f);
    scene.helper->HandleOnAdClosed();
    EXPECT_EQ(scene.closes, 1);
    EXPECT_FLOAT_EQ(AnunciosHelper::tmpUltimoAdVisto, scene.Now() + 35.0f);
}

struct RewardCase {
    const char* name;
    bool granted;
    ResultadoRewarded expected;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertsRewarded : public ::testing::TestWithParam<RewardCase> {};

TEST_P(AdvertsRewarded, TheOutcomeReachesListenersOnceAFifthOfASecondAfterTheClose) {
    AdvertScene scene;
    scene.Run(1.0f);
    const float adBefore = AnunciosHelper::tmpUltimoAdVisto;
    scene.helper->recebeuRewared = GetParam().granted;
    scene.helper->HandleRewardBasedVideoClosed();
    const float closedAt = scene.Now();
    EXPECT_TRUE(scene.results.empty());

    // The frame check takes the result up even while paused, but its 0.2 s wait stays frozen.
    scene.engine->GetTime().SetTimeScale(0.0f);
    scene.Run(2.0f);
    EXPECT_TRUE(scene.results.empty());
    scene.engine->GetTime().SetTimeScale(1.0f);

    scene.engine->Step(kFrame);
    EXPECT_TRUE(scene.results.empty());
    scene.Run(0.3f);
    ASSERT_EQ(scene.results.size(), 1u);
    EXPECT_EQ(scene.results[0], GetParam().expected);
    if (GetParam().granted) {
        EXPECT_FLOAT_EQ(AnunciosHelper::tmpUltimoRewardedVisto, closedAt);
        EXPECT_NEAR(AnunciosHelper::tmpUltimoAdVisto, closedAt + 0.2f + 70.0f, 2 * kFrame + 1e-3f);
    } else {
        EXPECT_FLOAT_EQ(AnunciosHelper::tmpUltimoRewardedVisto, 0.0f);
        EXPECT_FLOAT_EQ(AnunciosHelper::tmpUltimoAdVisto, adBefore);
    }

    // The result is not reset, yet it is delivered only once; the next close re-arms the hand-off.
    scene.Run(3.0f);
    EXPECT_EQ(scene.results.size(), 1u);
    EXPECT_EQ(AnunciosHelper::resultadoRewarded, GetParam().expected);
    scene.helper->HandleRewardBasedVideoClosed();
    scene.Run(1.0f);
    EXPECT_EQ(scene.results.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Close, AdvertsRewarded,
                         ::testing::Values(RewardCase{"Granted", true, ResultadoRewarded::CONCLUIDO},
                                           RewardCase{"NotGranted", false, ResultadoRewarded::CANCELADO}),
                         [](const auto& info) { return info.param.name; });

TEST(AdvertsLifecycle, SurvivesSceneLoadsAsTheRunsOneController) {
    AdvertScene scene;
    scene.engine->RegisterScene("Menu", [](Engine& e) { e.CreateObject("MenuThing"); });
    scene.engine->Step(kFrame);  // the scene start marks it to stay
    scene.engine->LoadScene("Menu");
    scene.engine->Step(kFrame);
    EXPECT_EQ(AnunciosHelper::GetInstance(), scene.helper);
    EXPECT_NE(scene.engine->FindObject("Anuncios"), nullptr);
}

TEST(AdvertsLifecycle, LowMemoryIsNotedAndAGoneControllerIsNoLongerCalled) {
    platform::test_support::LogCapture log;
    AdvertScene scene;
    auto& device = static_cast<platform::FakeDevice&>(*scene.engine->GetServices().device);
    device.RaiseLowMemory();
    EXPECT_TRUE(AnunciosHelper::poucaMemoria);
    EXPECT_TRUE(log.Contains("OnLowMemory"));

    scene.engine->Destroy(scene.helper->gameObject());
    scene.engine->Step(kFrame);
    EXPECT_EQ(AnunciosHelper::GetInstance(), nullptr);
    log.Clear();
    device.RaiseLowMemory();
    EXPECT_FALSE(log.Contains("OnLowMemory"));
}

TEST(AdvertsAmazonAdapter, AsksAtMostOnceEveryThirtySecondsOfGameClock) {
    AdvertScene scene;
    AmazonAdsHelper adapter;
    scene.Run(1.0f);
    adapter.RequisitarAd();
    const float first = adapter.momentoUltimaRequisicao;
    EXPECT_FLOAT_EQ(first, scene.Now() + 30.0f);
    scene.Run(10.0f);
    adapter.RequisitarAd();
    EXPECT_FLOAT_EQ(adapter.momentoUltimaRequisicao, first);
    scene.Run(25.0f);
    adapter.RequisitarAd();
    EXPECT_FLOAT_EQ(adapter.momentoUltimaRequisicao, scene.Now() + 30.0f);
    EXPECT_FALSE(adapter.AdPronto());
}

}  // namespace
}  // namespace tolvane
