#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "menu/splash.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/doubles/fake_push_notifications.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "platform/ui/ui_test_support.hpp"
#include "social/social_helper.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using platform::FakeDevice;
using platform::FakePushNotifications;
using platform::GameObject;
using platform::MemoryPreferenceStore;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kInterstitialLine = "Splash: requesting the first interstitial";
constexpr const char* kRewardedLine = "Splash: requesting the first rewarded advert";

struct BootOptions {
    std::optional<PlataformaAndroid> plataforma = PlataformaAndroid::AMAZON;
    std::string modelo = "Test device";
    std::optional<int> social;
    std::optional<int> sombras;
    bool comAnuncios = true;
    bool comImagem = true;
    std::vector<std::string> telas = {"splash_a", "splash_b", "splash_c"};
};

// The boot scene with its controller, bar, picture and prompt, and a "Menu" to go to.
struct BootRun {
    explicit BootRun(const BootOptions& options = {})
        : prefs(std::make_shared<MemoryPreferenceStore>()), device(std::make_shared<FakeDevice>()) {
        device->SetModelName(options.modelo);
        if (options.social) prefs->SetInt("Social", *options.social);
        if (options.sombras) prefs->SetInt("Sombras", *options.sombras);
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        services->prefs = prefs;
        services->device = device;
        push = std::static_pointer_cast<FakePushNotifications>(services->push);
        gameServices = std::static_pointer_cast<platform::FakeGameServices>(services->gameServices);
        config = services->config;
        engine = std::make_unique<platform::Engine>(std::move(services));
        engine->SetBackend(&backend);
        // After the engine: making it starts a new run, which puts the build's platform back.
        GameInfo::SubstituirPlataforma(options.plataforma);

        engine->RegisterScene("Menu", [](platform::Engine& e) { e.CreateObject("MenuRoot"); });
        engine->RegisterScene("Splash", [this, options](platform::Engine& e) {
            if (options.comAnuncios) e.CreateObject("Anuncios").AddComponent<AnunciosHelper>();
            GameObject& canvas = platform::UiFactory::CreateCanvas(e, "Canvas");
            splash = &canvas.AddComponent<Splash>();
            splash->telasSplash = options.telas;
            if (options.comImagem) {
                splash->imgSplash = &platform::UiFactory::CreateImage(canvas, "imgSplash", "placeholder");
            }
            GameObject& grupo = e.CreateObject("grupoBarra", &canvas.transform());
            splash->grupoBarra = &grupo;
            splash->barra = &platform::UiFactory::CreateImage(grupo, "barra");
            splash->barra->type = platform::ImageType::Filled;
            splash->pressionarBotao = &platform::UiFactory::CreateText(canvas, "pressionarBotao", "");
            splash->pressionarBotao->gameObject().SetActive(false);
        });
    }

    // Loads the boot scene and runs its first frame, in which the splash starts.
    void Boot() {
        engine->LoadSceneImmediately("Splash");
        engine->Step(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Step(kFrame);
    }
    const std::string& Scene() const { return engine->ActiveSceneName(); }

    platform::test_support::LogCapture log;
    platform::test::ScriptedBackend backend;
    std::shared_ptr<MemoryPreferenceStore> prefs;
    std::shared_ptr<FakeDevice> device;
    std::shared_ptr<FakePushNotifications> push;
    std::shared_ptr<platform::FakeGameServices> gameServices;
    std::shared_ptr<platform::GameConfig> config;
    std::unique_ptr<platform::Engine> engine;
    Splash* splash = nullptr;
};

TEST(SplashBar, FillsInFourSecondsAtSixtyFramesAndThenLoadsTheMenu) {
    BootRun run;
    run.Boot();
    run.Frames(119);
    ASSERT_EQ(run.Scene(), "Splash");
    EXPECT_NEAR(run.splash->barra->FillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(run.splash->pct, 0.5f, 0.01f);

    run.Frames(119);  // 239 frames
    ASSERT_EQ(run.Scene(), "Splash") << "not before the bar is full";
    EXPECT_LT(run.splash->barra->FillAmount(), 1.0f);

    run.Frames(1);  // 240 frames
    EXPECT_EQ(run.Scene(), "Menu");
    EXPECT_NE(run.engine->FindObject("MenuRoot"), nullptr);
}

TEST(SplashBar, TheBarFollowsGameTimeAndALongerDuration) {
    BootRun run;
    run.Boot();
    run.splash->duracao = 8.0f;
    run.Frames(299);  // 5 s of game time
    ASSERT_EQ(run.Scene(), "Splash");
    EXPECT_GT(run.splash->barra->FillAmount(), 0.55f);
    EXPECT_LT(run.splash->barra->FillAmount(), 0.7f);
    run.Frames(200);
    EXPECT_EQ(run.Scene(), "Menu");
}

TEST(SplashPicture, OneOfTheCandidatesIsShownOrThePictureIsLeftAlone) {
    {
        BootRun run;
        run.Boot();
        const std::string escolhida = run.splash->imgSplash->picture;
        EXPECT_TRUE(escolhida == "splash_a" || escolhida == "splash_b" || escolhida == "splash_c")
            << escolhida;
    }
    {
        BootOptions semTelas;
        semTelas.telas.clear();
        BootRun run(semTelas);
        run.Boot();
        EXPECT_EQ(run.splash->imgSplash->picture, "placeholder");
    }
    {
        BootOptions semImagem;
        semImagem.comImagem = false;
        BootRun run(semImagem);
        run.Boot();
        run.Frames(240);
        EXPECT_EQ(run.Scene(), "Menu") << "a missing picture widget changes nothing else";
    }
}

struct DeviceCase {
    const char* name;
    PlataformaAndroid plataforma;
    const char* modelo;
    bool esperaControle;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SplashDevice, OnlyAFireTvOnTheAmazonBuildWaitsForTheRemote) {
    BootOptions options;
    options.plataforma = GetParam().plataforma;
    options.modelo = GetParam().modelo;
    BootRun run(options);
    run.Boot();
    run.Frames(240);
    if (!GetParam().esperaControle) {
        EXPECT_EQ(run.Scene(), "Menu");
        return;
    }
    ASSERT_EQ(run.Scene(), "Splash");
    Splash& splash = *run.splash;
    EXPECT_TRUE(splash.amazonTV);
    EXPECT_FLOAT_EQ(splash.barra->FillAmount(), 1.0f);
    EXPECT_FALSE(splash.grupoBarra->ActiveSelf());
    EXPECT_TRUE(splash.pressionarBotao->gameObject().ActiveSelf());
    EXPECT_EQ(splash.pressionarBotao->text, Textos::GetInstance().GetMsgBotaoStart());
    EXPECT_EQ(splash.pressionarBotao->text,
              Textos::GetInstance().GetMsgBotaoStartPara(PlataformaAndroid::AMAZON));

    // The prompt blinks: its opacity follows game time up and down within a second.
    float menor = 1.0f;
    float maior = 0.0f;
    for (int i = 0; i < 120; ++i) {
        run.Frames(1);
        const float a = splash.pressionarBotao->color.a;
        menor = std::min(menor, a);
        maior = std::max(maior, a);
        EXPECT_FLOAT_EQ(splash.pressionarBotao->color.r, 1.0f);
    }
    EXPECT_LT(menor, 0.05f);
    EXPECT_GT(maior, 0.95f);

    // Other keys do not leave; the remote's select button does.
    run.backend.Tap(platform::Key::Return);
    run.backend.Tap(platform::Key::JoystickButton1);
    run.Frames(3);
    ASSERT_EQ(run.Scene(), "Splash");
    run.backend.Tap(platform::Key::JoystickButton0);
    run.Frames(1);
    EXPECT_EQ(run.Scene(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(
    Models, SplashDevice,
    ::testing::Values(DeviceCase{"FireTvStick", PlataformaAndroid::AMAZON, "AFTmm", true},
                      DeviceCase{"LowerCaseModel", PlataformaAndroid::AMAZON, "aftb", true},
                      DeviceCase{"MixedCaseInside", PlataformaAndroid::AMAZON, "Amazon aFt-T", true},
                      DeviceCase{"AmazonPhone", PlataformaAndroid::AMAZON, "KFAUWI", false},
                      DeviceCase{"EmptyModel", PlataformaAndroid::AMAZON, "", false},
                      DeviceCase{"FireTvOnGooglePlay", PlataformaAndroid::GOOGLE_PLAY, "AFTmm", false},
                      DeviceCase{"FireTvOnSamsung", PlataformaAndroid::SAMSUNG, "AFTmm", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplashDevice, NoDeviceServiceLoadsTheMenu) {
    BootRun run;
    run.engine->GetServices().device.reset();
    run.Boot();
    run.Frames(240);
    EXPECT_EQ(run.Scene(), "Menu");
}

struct SocialCase {
    const char* name;
    PlataformaAndroid plataforma;
    std::optional<int> social;
    bool entra;
};

void PrintTo(const SocialCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashSignIn : public ::testing::TestWithParam<SocialCase> {};

TEST_P(SplashSignIn, StartsAtOnceOnlyOnGooglePlayWithSocialOne) {
    BootOptions options;
    options.plataforma = GetParam().plataforma;
    options.social = GetParam().social;
    BootRun run(options);
    run.Boot();
    EXPECT_EQ(SocialHelper::Conectando(), GetParam().entra) << "at the splash's start, before any frame";
    EXPECT_EQ(run.gameServices->PendingCount() > 0, GetParam().entra);
    run.Frames(300);
    EXPECT_EQ(run.Scene(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(
    Preference, SplashSignIn,
    ::testing::Values(SocialCase{"GooglePlaySocialOne", PlataformaAndroid::GOOGLE_PLAY, 1, true},
                      SocialCase{"GooglePlaySocialZero", PlataformaAndroid::GOOGLE_PLAY, 0, false},
                      SocialCase{"GooglePlaySocialAbsent", PlataformaAndroid::GOOGLE_PLAY, std::nullopt,
                                 false},
                      SocialCase{"GooglePlaySocialTwo", PlataformaAndroid::GOOGLE_PLAY, 2, false},
                      SocialCase{"AmazonSocialOne", PlataformaAndroid::AMAZON, 1, false},
                      SocialCase{"SamsungSocialOne", PlataformaAndroid::SAMSUNG, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplashAdverts, RequestsAnInterstitialAfterOneSecondAndARewardedAfterTwo) {
    BootRun run;
    run.Boot();
    run.Frames(55);
    EXPECT_FALSE(run.log.Contains(kInterstitialLine));
    run.Frames(10);  // past 1 s
    EXPECT_TRUE(run.log.Contains(kInterstitialLine));
    EXPECT_FALSE(run.log.Contains(kRewardedLine));
    run.Frames(50);
    EXPECT_FALSE(run.log.Contains(kRewardedLine));
    run.Frames(10);  // past 2 s
    EXPECT_TRUE(run.log.Contains(kRewardedLine));
}

TEST(SplashAdverts, WithoutTheAdvertControllerTheRequestsAreSkipped) {
    BootOptions options;
    options.comAnuncios = false;
    BootRun run(options);
    run.Boot();
    run.Frames(240);
    EXPECT_EQ(run.Scene(), "Menu");
    EXPECT_FALSE(run.log.Contains(kInterstitialLine));
    EXPECT_FALSE(run.log.Contains(kRewardedLine));
}

TEST(SplashPush, SetsUpTheServiceWithTheAppIdHandlerAndSystemNotifications) {
    {
        BootRun run;
        run.Boot();
        const std::vector<std::string> esperado = {
            std::string("StartInit ") + Splash::kPushAppIdPadrao, "SetNotificationOpenedHandler", "EndInit",
            "SetInFocusDisplaying " +
                std::string(platform::InFocusDisplayName(platform::InFocusDisplay::Notification))};
        EXPECT_EQ(run.push->Calls(), esperado);
        EXPECT_EQ(run.push->DisplayMode(), platform::InFocusDisplay::Notification);
        EXPECT_TRUE(run.push->HasOpenedHandler());
        EXPECT_TRUE(run.push->OpenNotification(R"({"title":"Hi"})"));

        // The handler outlives the boot scene; opening a notification later is harmless.
        run.Frames(240);
        ASSERT_EQ(run.Scene(), "Menu");
        EXPECT_TRUE(run.push->OpenNotification(R"({"title":"Later"})"));
    }
    {
        BootRun run;
        run.config->Set(Splash::kChavePushAppId, "0f0e0d0c-0b0a-4908-8706-050403020100");
        run.Boot();
        EXPECT_EQ(run.push->AppId(), "0f0e0d0c-0b0a-4908-8706-050403020100");
    }
}

TEST(SplashShadows, AFirstRunRecordsOffAndALaterRunAppliesTheStoredValue) {
    struct Case {
        std::optional<int> guardado;
        int esperadoGuardado;
        int qualidade;  // -1: the project's own setting is kept
    };
    const Case casos[] = {{std::nullopt, 0, -1}, {1, 1, 1}, {0, 0, 0}, {5, 5, 0}};
    for (const Case& caso : casos) {
        SCOPED_TRACE(caso.guardado ? std::to_string(*caso.guardado) : std::string("absent"));
        BootOptions options;
        options.sombras = caso.guardado;
        BootRun run(options);
        const int projeto = run.engine->GetRenderSettings().shadowQuality;
        run.Boot();
        ASSERT_TRUE(run.prefs->HasKey("Sombras"));
        EXPECT_EQ(run.prefs->GetInt("Sombras"), caso.esperadoGuardado);
        EXPECT_EQ(run.engine->GetRenderSettings().shadowQuality,
                  caso.qualidade < 0 ? projeto : caso.qualidade);
    }
}

}  // namespace
}  // namespace tolvane
