#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "content/services_overlay.hpp"
#include "content/services_overlay_view.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_raycast.hpp"
#include "progress/player_status.hpp"
#include "progress/player_status_game.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kClose = "btFecharServicos";

platform::ServicesView Achievements() {
    return platform::ServicesView{
        "Achievements",
        {{"Harbour: 1 star", "Unlocked 2026-12-22", true}, {"Harbour: 3 stars", "Locked", false}},
        "No achievements"};
}

class ServicesOverlayTest : public ::testing::Test {
  protected:
    ServicesOverlayTest() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(21);
        RegisterContent(engine);
    }

    void Steps(int frames, float frame = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(frame);
    }

    void OpenMenu() {
        ASSERT_TRUE(engine.LoadSceneImmediately("Menu"));
        Steps(3);
    }

    bool QuitAsked() {
        return static_cast<platform::FakeDevice&>(*engine.GetServices().device).QuitRequested();
    }

    // A level whose match has begun (the first entry answered), so Escape would pause it.
    tolvane::GameManager& StartMatch() {
        EXPECT_TRUE(engine.LoadSceneImmediately("Porto"));
        engine.Step(kFrame);
        tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
        EXPECT_NE(gm, nullptr);
        const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
        const bool rightAnswers = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
        engine.GetScriptedInput().PressKey(rightAnswers ? platform::Key::RightArrow : platform::Key::A);
        Steps(2);
        EXPECT_TRUE(gm->partidaIniciada);
        return *gm;
    }

    int Score() {
        auto* player = dynamic_cast<tolvane::PlayerStatusGame*>(tolvane::PlayerStatus::GetInstance());
        EXPECT_NE(player, nullptr);
        return player != nullptr ? player->GetPontuacao() : -1;
    }

    std::vector<ServicesOverlayView*> Views() { return engine.FindObjectsOfType<ServicesOverlayView>(true); }

    // Where a player would tap to hit the middle of the object.
    platform::Vec2 Middle(const char* name) {
        platform::GameObject* object = engine.FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) return platform::Vec2{0.0f};
        const std::optional<platform::ScreenRect> rect =
            platform::ComputeScreenRect(*object, engine.GetScreen());
        EXPECT_TRUE(rect.has_value()) << name;
        return rect ? rect->windowPixels.Center() : platform::Vec2{0.0f};
    }

    void Tap(platform::Vec2 at) {
        engine.GetScriptedInput().PointerPress(at);
        Steps(2);
    }

    std::string TextOf(platform::GameObject& under, const char* name) {
        for (platform::Text* text : under.GetComponentsInChildren<platform::Text>()) {
            if (text->gameObject().Name() == name) return text->text;
        }
        return "<missing " + std::string(name) + ">";
    }

    platform::HeadlessBackend backend;
    platform::Engine engine;
};

// Over the menu and over a level: the title, every row with an unlocked one set apart from a locked
// one, drawn over everything else and catching the taps that would reach the scene.
TEST_F(ServicesOverlayTest, AViewShowsItsRowsOverTheMenuAndOverALevel) {
    for (const char* scene : {"Menu", "Porto"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneImmediately(scene));
        Steps(2);
        ShowServicesView(engine, Achievements());
        Steps(1);
        ASSERT_EQ(Views().size(), 1u);
        platform::GameObject& root = Views().front()->gameObject();
        EXPECT_EQ(TextOf(root, "tituloServicos"), "Achievements");

        platform::GameObject* unlocked = engine.FindObject("linhaServicos0");
        platform::GameObject* locked = engine.FindObject("linhaServicos1");
        ASSERT_NE(unlocked, nullptr);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(TextOf(*unlocked, "tituloLinha"), "Harbour: 1 star");
        EXPECT_EQ(TextOf(*unlocked, "detalheLinha"), "Unlocked 2026-12-22");
        EXPECT_EQ(TextOf(*locked, "tituloLinha"), "Harbour: 3 stars");
        const auto colour = [](platform::GameObject& row) {
            return row.GetComponent<platform::Image>()->color;
        };
        EXPECT_NE(colour(*unlocked).g, colour(*locked).g);
        EXPECT_NE(colour(*unlocked).a, colour(*locked).a);

        const std::vector<platform::Canvas*> canvases = platform::Canvas::RootsInDrawOrder(engine);
        ASSERT_FALSE(canvases.empty());
        EXPECT_EQ(&canvases.back()->gameObject(), &root);
        // A tap on the close button reaches it; one on a row, the middle of the window, reaches nothing.
        platform::Selectable* atClose = platform::SelectableAt(engine, engine.GetScreen(), Middle(kClose));
        ASSERT_NE(atClose, nullptr);
        EXPECT_EQ(atClose->gameObject().Name(), kClose);
        EXPECT_EQ(platform::SelectableAt(engine, engine.GetScreen(), Middle("linhaServicos0")), nullptr);
        const platform::Graphic* hit =
            platform::RaycastGraphic(engine, engine.GetScreen(),
                                     platform::Vec2{1.0f, static_cast<float>(engine.GetScreen().height - 1)});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(platform::Canvas::RootOf(hit->gameObject()), canvases.back());

        ASSERT_EQ(platform::ClickByName(engine, kClose), platform::ClickResult::Clicked);
        Steps(1);
    }
}

TEST_F(ServicesOverlayTest, AViewWithoutRowsShowsItsEmptyText) {
    OpenMenu();
    ShowServicesView(engine, platform::ServicesView{"Harbour", {}, "No scores yet"});
    Steps(1);
    ASSERT_EQ(Views().size(), 1u);
    EXPECT_EQ(TextOf(Views().front()->gameObject(), "vazioServicos"), "No scores yet");
    EXPECT_EQ(engine.FindObject("linhaServicos0"), nullptr);
}

// The whole achievements list fits in the window: every row inside the panel, none overlapping.
TEST_F(ServicesOverlayTest, TwentyOneRowsAllFitInTheWindow) {
    OpenMenu();
    platform::ServicesView view{"Achievements", {}, ""};
    for (int i = 0; i < 21; ++i)
        view.rows.push_back({"Achievement " + std::to_string(i), "Locked", i % 3 == 0});
    ShowServicesView(engine, view);
    Steps(1);
    const platform::Rect panel =
        platform::ComputeScreenRect(*engine.FindObject("painelServicos"), engine.GetScreen())->windowPixels;
    std::vector<platform::Rect> rows;
    for (int i = 0; i < 21; ++i) {
        platform::GameObject* row = engine.FindObject("linhaServicos" + std::to_string(i));
        ASSERT_NE(row, nullptr) << i;
        const platform::Rect rect = platform::ComputeScreenRect(*row, engine.GetScreen())->windowPixels;
        EXPECT_GE(rect.min.x, panel.min.x);
        EXPECT_LE(rect.max.x, panel.max.x);
        EXPECT_GE(rect.min.y, panel.min.y);
        EXPECT_LE(rect.max.y, panel.max.y);
        for (const platform::Rect& other : rows) {
            const bool apart = rect.max.x <= other.min.x || other.max.x <= rect.min.x ||
                               rect.max.y <= other.min.y || other.max.y <= rect.min.y;
            EXPECT_TRUE(apart) << i;
        }
        rows.push_back(rect);
    }
    // Nor under the title and the close button.
    const platform::Rect close =
        platform::ComputeScreenRect(*engine.FindObject(kClose), engine.GetScreen())->windowPixels;
    for (const platform::Rect& rect : rows) EXPECT_GE(rect.min.y, close.max.y);
}

enum class Closer { Button, Tap, Escape, Pad0, Pad1 };

class ServicesOverlayCloseTest : public ServicesOverlayTest, public ::testing::WithParamInterface<Closer> {};

// Each way of closing takes the view away and gives the keys back, and the key that closed it never
// reaches the menu (whose Escape would quit the game).
TEST_P(ServicesOverlayCloseTest, EachWayClosesTheViewAndTheGameHasItsKeysAgain) {
    OpenMenu();
    ShowServicesView(engine, Achievements());
    Steps(1);
    ASSERT_EQ(Views().size(), 1u);
    ASSERT_TRUE(engine.HasModalInput());
    switch (GetParam()) {
        case Closer::Button:
            ASSERT_EQ(platform::ClickByName(engine, kClose), platform::ClickResult::Clicked);
            break;
        case Closer::Tap:
            engine.GetScriptedInput().PointerPress(Middle(kClose));
            break;
        case Closer::Escape:
            engine.GetScriptedInput().PressKey(platform::Key::Escape);
            break;
        case Closer::Pad0:
            engine.GetScriptedInput().PressKey(platform::Key::JoystickButton0);
            break;
        case Closer::Pad1:
            engine.GetScriptedInput().PressKey(platform::Key::JoystickButton1);
            break;
    }
    Steps(3);
    EXPECT_TRUE(Views().empty());
    EXPECT_EQ(engine.FindObjectIncludingInactive(kClose), nullptr);
    EXPECT_FALSE(engine.HasModalInput());
    EXPECT_FALSE(QuitAsked());

    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_TRUE(QuitAsked());
}

std::string CloserName(const ::testing::TestParamInfo<Closer>& info) {
    constexpr const char* kNames[] = {"Button", "Tap", "Escape", "Pad0", "Pad1"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Closers, ServicesOverlayCloseTest,
                         ::testing::Values(Closer::Button, Closer::Tap, Closer::Escape, Closer::Pad0,
                                           Closer::Pad1),
                         CloserName);

// While the view shows, the match below gets no keys and no taps: Escape does not pause it, the arrow
// keys and a tap on a gate button answer nothing. Once closed, the same keys and taps work again.
TEST_F(ServicesOverlayTest, WhileOpenTheMatchBelowGetsNoKeysAndNoTaps) {
    tolvane::GameManager& gm = StartMatch();
    const int score = Score();
    platform::Button* gate = platform::FindButton(engine, "btEsquerda");
    ASSERT_NE(gate, nullptr);
    const platform::Vec2 gateMiddle = Middle("btEsquerda");
    int gateClicks = 0;
    gate->AddListener([&] { ++gateClicks; });

    ShowServicesView(engine, Achievements());
    Steps(1);
    // Held back: a pressed Return would otherwise submit whatever the HUD has selected.
    for (platform::Key key : {platform::Key::Escape, platform::Key::Pause, platform::Key::RightArrow,
                              platform::Key::A, platform::Key::Return}) {
        engine.GetScriptedInput().PressKey(key);
        Steps(2);
        if (key == platform::Key::Escape) {
            // Escape closes the view; open it again for the next key.
            EXPECT_TRUE(Views().empty());
            ShowServicesView(engine, Achievements());
            Steps(1);
        }
    }
    engine.GetScriptedInput().PushHorizontalAxis(-1.0f);
    Steps(2);
    Tap(gateMiddle);
    EXPECT_FALSE(tolvane::GameManager::JogoEmPausa());
    EXPECT_EQ(gateClicks, 0);
    EXPECT_EQ(Score(), score);
    EXPECT_FALSE(gm.gameOver);

    ASSERT_EQ(platform::ClickByName(engine, kClose), platform::ClickResult::Clicked);
    Steps(1);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_TRUE(tolvane::GameManager::JogoEmPausa());
    engine.GetScriptedInput().PressKey(platform::Key::Escape);  // the pause panel covers the gates
    Steps(2);
    ASSERT_FALSE(tolvane::GameManager::JogoEmPausa());
    Tap(gateMiddle);
    EXPECT_EQ(gateClicks, 1);
}

// The view stays through a scene load (the player may have opened it as a level ends) until it is
// closed, and it keeps the keys on the new scene; once closed, the next load brings nothing back.
TEST_F(ServicesOverlayTest, ASceneLoadKeepsAnOpenViewUntilItIsClosed) {
    OpenMenu();
    ShowServicesView(engine, Achievements());
    Steps(1);
    ASSERT_TRUE(engine.LoadScene("Porto"));
    Steps(2);
    ASSERT_EQ(engine.ActiveSceneName(), "Porto");
    ASSERT_EQ(Views().size(), 1u);
    EXPECT_NE(engine.FindObject("linhaServicos1"), nullptr);
    EXPECT_TRUE(engine.HasModalInput());
    EXPECT_EQ(platform::Canvas::RootsInDrawOrder(engine).back(),
              Views().front()->GetComponent<platform::Canvas>());

    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_TRUE(Views().empty());
    ASSERT_TRUE(engine.LoadScene("Menu"));
    Steps(2);
    EXPECT_TRUE(Views().empty());
    EXPECT_FALSE(engine.HasModalInput());
}

// A second view replaces the first, in the same frame or later: one view, one close button, and one
// close leaves nothing behind.
TEST_F(ServicesOverlayTest, OpeningAnotherViewReplacesTheShownOne) {
    OpenMenu();
    ShowServicesView(engine, Achievements());
    ShowServicesView(engine, platform::ServicesView{"Harbour", {{"Player", "120  2026-12-22", false}}, ""});
    Steps(1);
    ShowServicesView(engine, platform::ServicesView{"Mall", {{"Player", "80  2026-12-21", false}}, ""});
    Steps(1);
    ASSERT_EQ(Views().size(), 1u);
    EXPECT_EQ(TextOf(Views().front()->gameObject(), "tituloServicos"), "Mall");
    std::size_t closeButtons = 0;
    for (platform::Button* button : engine.FindObjectsOfType<platform::Button>(true)) {
        if (button->gameObject().Name() == kClose) ++closeButtons;
    }
    EXPECT_EQ(closeButtons, 1u);

    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_TRUE(Views().empty());
    EXPECT_FALSE(engine.HasModalInput());
    EXPECT_FALSE(QuitAsked());
}

class HostAdvertTest : public ServicesOverlayTest,
                       public ::testing::WithParamInterface<platform::HostAdvertKind> {};

// A full-screen advert covers the menu for its seconds of unscaled time (a paused game does not hold
// it up), swallows the keys meanwhile, and then goes by itself.
TEST_P(HostAdvertTest, AFullScreenAdvertGoesAfterItsSeconds) {
    OpenMenu();
    engine.GetTime().SetTimeScale(0.0f);
    ShowHostAdvert(engine, GetParam(), 3.0);
    constexpr float kStep = 0.1f;
    Steps(1, kStep);
    platform::GameObject* advert = engine.FindObject("anuncioSimulado");
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(platform::Canvas::RootsInDrawOrder(engine).back(), advert->GetComponent<platform::Canvas>());
    EXPECT_EQ(platform::SelectableAt(engine, engine.GetScreen(), platform::Vec2{640.0f, 360.0f}), nullptr);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(27, kStep);  // 2.8 s in
    EXPECT_NE(engine.FindObject("anuncioSimulado"), nullptr);
    EXPECT_FALSE(QuitAsked());
    EXPECT_TRUE(engine.HasModalInput());
    Steps(4, kStep);  // 3.2 s in
    EXPECT_EQ(engine.FindObjectIncludingInactive("anuncioSimulado"), nullptr);
    EXPECT_FALSE(engine.HasModalInput());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostAdvertTest,
                         ::testing::Values(platform::HostAdvertKind::Interstitial,
                                           platform::HostAdvertKind::Video),
                         [](const ::testing::TestParamInfo<platform::HostAdvertKind>& info) {
                             return std::string(
                                 info.param == platform::HostAdvertKind::Video ? "Video" : "Interstitial");
                         });

// An advert over an open view: while it shows, Escape closes nothing; when it goes, the view has the
// keys again.
TEST_F(ServicesOverlayTest, AnAdvertOverAViewGivesTheKeysBackToTheView) {
    OpenMenu();
    ShowServicesView(engine, Achievements());
    Steps(1);
    ShowHostAdvert(engine, platform::HostAdvertKind::Interstitial, 0.5);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_EQ(Views().size(), 1u);
    Steps(60);
    ASSERT_EQ(engine.FindObject("anuncioSimulado"), nullptr);
    ASSERT_EQ(Views().size(), 1u);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_TRUE(Views().empty());
    EXPECT_FALSE(QuitAsked());
}

// A length that cannot be waited out (NaN, negative) would cover the screen for good.
TEST_F(ServicesOverlayTest, AnAdvertWithAnUnreadableLengthGoesAtOnce) {
    OpenMenu();
    for (double seconds : {std::nan(""), -1.0, 0.0}) {
        ShowHostAdvert(engine, platform::HostAdvertKind::Interstitial, seconds);
        Steps(2);
        EXPECT_EQ(engine.FindObjectIncludingInactive("anuncioSimulado"), nullptr) << seconds;
        EXPECT_FALSE(engine.HasModalInput());
    }
}

// The banner is a strip along the bottom that never goes by itself, takes no keys and no taps, and
// goes when hidden; showing it again leaves one.
TEST_F(ServicesOverlayTest, TheBannerStaysUntilHiddenAndTakesNoInput) {
    OpenMenu();
    ShowHostAdvert(engine, platform::HostAdvertKind::Banner, 1.0);
    ShowHostAdvert(engine, platform::HostAdvertKind::Banner, 1.0);
    Steps(300);
    std::size_t banners = 0;
    for (HostAdvertView* advert : engine.FindObjectsOfType<HostAdvertView>(true)) {
        if (advert->gameObject().Name() == "bannerSimulado") ++banners;
    }
    EXPECT_EQ(banners, 1u);
    EXPECT_FALSE(engine.HasModalInput());
    const platform::Rect strip =
        platform::ComputeScreenRect(*engine.FindObject("faixaBanner"), engine.GetScreen())->windowPixels;
    EXPECT_FLOAT_EQ(strip.max.y, static_cast<float>(engine.GetScreen().height));
    EXPECT_NEAR(strip.Center().x, static_cast<float>(engine.GetScreen().width) / 2.0f, 1.0f) << "centred";
    EXPECT_GT(strip.Size().x, 0.0f);
    const platform::Graphic* hit = platform::RaycastGraphic(engine, engine.GetScreen(), strip.Center());
    EXPECT_TRUE(hit == nullptr || hit->gameObject().Name() != "faixaBanner");

    // A services view covers the banner: it is the game's screen that the view goes over.
    ShowServicesView(engine, platform::ServicesView{"Achievements", {}, "Nothing yet"});
    Steps(1);
    const auto roots = platform::Canvas::RootsInDrawOrder(engine);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back()->gameObject().Name(), "servicosOverlay");
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(1);

    HideHostBanner(engine);
    Steps(1);
    EXPECT_EQ(engine.FindObjectIncludingInactive("bannerSimulado"), nullptr);
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Steps(2);
    EXPECT_TRUE(QuitAsked());
}

}  // namespace
}  // namespace content
