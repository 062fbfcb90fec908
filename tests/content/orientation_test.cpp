#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "presentation/hud_helper.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class OrientationTest : public ::testing::Test {
  protected:
    OrientationTest() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(5);
        RegisterContent(engine);
    }

    void Turn(int width, int height, int frames = 2) {
        backend.SetScreenSize(width, height);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    bool Shown(const char* name) const {
        const platform::GameObject* object = engine.FindObject(name);
        return object != nullptr && object->ActiveInHierarchy() && platform::Canvas::AllEnabledAbove(*object);
    }
    platform::ScreenRect Rect(const char* name) const {
        const platform::GameObject* object = engine.FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        const auto rect = platform::ComputeScreenRect(*object, engine.GetScreen());
        EXPECT_TRUE(rect.has_value()) << name;
        return rect.value_or(platform::ScreenRect{});
    }
    // Answers the front entry rightly, which also starts the match.
    void AnswerRightly() {
        tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
        ASSERT_NE(gm, nullptr);
        const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
        const bool right = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
        engine.GetScriptedInput().PressKey(right ? platform::Key::RightArrow : platform::Key::A);
        engine.Step(kFrame);
    }

    platform::HeadlessBackend backend;
    platform::Engine engine;
};

// The HUD judges its scaler against the view it has now, not the one its scene started with.
TEST_F(OrientationTest, TheHudScalerFollowsEverySizeChangeOnTheRealScenes) {
    struct Step {
        int width;
        int height;
        float weight;
    };
    // Started sideways on a phone (twice as wide as tall), then turned and turned back, then a
    // window made ordinary and very wide again.
    const Step steps[] = {{844, 390, 0.5f},  {390, 844, 1.0f},   {844, 390, 0.5f},
                          {1280, 720, 1.0f}, {2400, 1080, 0.5f}, {1024, 768, 1.0f}};
    for (const char* scene : {"Menu", "Porto"}) {
        SCOPED_TRACE(scene);
        backend.SetScreenSize(steps[0].width, steps[0].height);
        ASSERT_TRUE(engine.LoadSceneImmediately(scene));
        for (const Step& step : steps) {
            Turn(step.width, step.height);
            platform::CanvasScaler* scaler = tolvane::HUDHelper::GetCanvasScaler();
            ASSERT_NE(scaler, nullptr);
            EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, step.weight) << step.width << "x" << step.height;
        }
    }
}

// Started upright and then turned sideways, the gate buttons lie side by side, each in its own
// half, and each answers its own side.
TEST_F(OrientationTest, TurnedSidewaysTheGateButtonsAnswerTheirOwnSide) {
    backend.SetScreenSize(390, 844);
    ASSERT_TRUE(engine.LoadSceneImmediately("Porto"));
    engine.Step(kFrame);
    Turn(844, 390);
    Turn(390, 844);
    Turn(844, 390);
    const platform::ScreenRect esquerda = Rect("btEsquerda");
    const platform::ScreenRect direita = Rect("btDireita");
    EXPECT_LE(esquerda.pixels.max.x, 844.0f / 2.0f);
    EXPECT_GE(direita.pixels.min.x, 844.0f / 2.0f);
    EXPECT_GE(esquerda.pixels.min.x, 0.0f);
    EXPECT_LE(direita.pixels.max.x, 844.0f);

    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    for (int answer = 0; answer < 6; ++answer) {
        const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
        const bool right = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
        const platform::ScreenRect gate = right ? direita : esquerda;
        engine.GetScriptedInput().PointerPress((gate.windowPixels.min + gate.windowPixels.max) * 0.5f);
        for (int i = 0; i < 20; ++i) engine.Step(kFrame);
        ASSERT_FALSE(gm->gameOver) << "answer " << answer;
    }
    EXPECT_TRUE(gm->partidaIniciada);
}

TEST_F(OrientationTest, UprightARunningMatchPausesUnderTheNoticeAndWaitsWhenTurnedBack) {
    backend.SetScreenSize(844, 390);
    ASSERT_TRUE(engine.LoadSceneImmediately("Militar"));
    engine.Step(kFrame);
    AnswerRightly();
    ASSERT_TRUE(tolvane::GameManager::GetInstance()->partidaIniciada);
    EXPECT_FALSE(Shown("painelGirar"));

    Turn(390, 844);
    EXPECT_TRUE(Shown("painelGirar"));
    EXPECT_EQ(engine.FindObject("textoGirar")->GetComponent<platform::Text>()->text, "请将设备横过来游戏");
    EXPECT_TRUE(tolvane::GameManager::JogoEmPausa());
    EXPECT_TRUE(Shown("grupoJogoEmPausa"));

    // A key that resumes the match under the notice does not let it run upright.
    engine.GetScriptedInput().PressKey(platform::Key::Escape);
    Turn(390, 844, 3);
    EXPECT_TRUE(tolvane::GameManager::JogoEmPausa());
    // A tap anywhere reaches the notice, not the match under it.
    engine.GetScriptedInput().PointerPress(platform::Vec2{30.0f, 800.0f});
    Turn(390, 844, 3);
    EXPECT_TRUE(tolvane::GameManager::JogoEmPausa());
    EXPECT_FALSE(tolvane::GameManager::GetInstance()->gameOver);

    Turn(844, 390, 30);
    EXPECT_FALSE(Shown("painelGirar"));
    EXPECT_TRUE(tolvane::GameManager::JogoEmPausa()) << "it waits for the player";
    EXPECT_TRUE(Shown("grupoJogoEmPausa"));
}

TEST_F(OrientationTest, TheMenuUprightIsCoveredAndSquareOrSidewaysViewsAreNot) {
    struct Case {
        int width;
        int height;
        bool covered;
    };
    const Case cases[] = {{844, 390, false}, {390, 844, true}, {600, 600, false},
                          {768, 1024, true}, {1280, 0, false}, {1280, 720, false}};
    ASSERT_TRUE(engine.LoadSceneImmediately("Menu"));
    for (const Case& c : cases) {
        Turn(c.width, c.height);
        EXPECT_EQ(Shown("painelGirar"), c.covered) << c.width << "x" << c.height;
    }
}

// On a phone held sideways a checkbox answers on its whole row, its label too, not only its box.
TEST_F(OrientationTest, AnOptionsCheckboxAnswersOnItsLabel) {
    backend.SetScreenSize(844 * 3, 390 * 3);
    ASSERT_TRUE(engine.LoadSceneImmediately("Menu"));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    ASSERT_EQ(platform::ClickByName(engine, "btOpcoes"), platform::ClickResult::Clicked);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    for (const char* name : {"checkboxSom", "checkboxVibrar", "checkboxModoEconomico", "checkboxSombras"}) {
        SCOPED_TRACE(name);
        auto* toggle = engine.FindObject(name)->GetComponent<platform::Toggle>();
        const bool before = toggle->IsOn();
        // Near the row's right end: the label's side, far from the box at its left.
        const platform::ScreenRect row = Rect(name);
        const platform::Vec2 onLabel{row.windowPixels.max.x - 10.0f, row.windowPixels.Center().y};
        engine.GetScriptedInput().PointerPress(onLabel);
        for (int i = 0; i < 3; ++i) engine.Step(kFrame);
        EXPECT_NE(toggle->IsOn(), before);
    }
}

// A swipe moves the carousel one level, as its arrows do, and only where an arrow would answer.
TEST_F(OrientationTest, ASwipeMovesTheCarouselOneLevelAsItsArrowsDo) {
    backend.SetScreenSize(844, 390);
    ASSERT_TRUE(engine.LoadSceneImmediately("Menu"));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    auto* menu = tolvane::MainMenuManager::GetInstance();
    ASSERT_NE(menu, nullptr);
    const auto swipe = [&](platform::Vec2 from, platform::Vec2 to) {
        engine.GetScriptedInput().PointerSwipe(from, to);
        for (int i = 0; i < 90; ++i) engine.Step(kFrame);  // the carousel glides before the next
        return menu->indiceSelecao;
    };
    struct Case {
        const char* what;
        platform::Vec2 from;
        platform::Vec2 to;
        int index;
    };
    const Case cases[] = {
        {"rightwards on the first level: no level before it", {300, 200}, {600, 200}, 0},
        {"leftwards: the next level", {600, 200}, {300, 210}, 1},
        {"leftwards again", {600, 200}, {300, 190}, 2},
        {"too short", {600, 200}, {570, 200}, 2},
        {"mostly upwards", {600, 300}, {500, 50}, 2},
        {"rightwards: back one", {300, 200}, {600, 200}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(swipe(c.from, c.to), c.index) << c.what;

    // Under the options window the arrows cannot be tapped, so a swipe there moves nothing.
    ASSERT_EQ(platform::ClickByName(engine, "btOpcoes"), platform::ClickResult::Clicked);
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_EQ(swipe({600, 200}, {300, 200}), 1);
}

// Under a notch the HUD's edge buttons keep their distance from the safe area, not from the glass;
// without insets they stand where the scene put them.
TEST_F(OrientationTest, EdgeButtonsKeepClearOfTheNotchAndComeBackWithoutIt) {
    backend.SetScreenSize(844, 390);
    ASSERT_TRUE(engine.LoadSceneImmediately("Porto"));
    engine.Step(kFrame);
    AnswerRightly();  // the pause button shows from the first answer
    engine.Step(kFrame);
    const char* const edges[] = {"btPause", "btEsquerda", "btDireita"};
    std::map<std::string, platform::ScreenRect> plain;
    for (const char* name : edges) plain[name] = Rect(name);

    const platform::Screen::Insets notch{47.0f, 0.0f, 47.0f, 21.0f};
    backend.SetSafeArea(notch);
    engine.Step(kFrame);
    engine.Step(kFrame);
    for (const char* name : edges) {
        SCOPED_TRACE(name);
        const platform::ScreenRect now = Rect(name);
        const platform::ScreenRect& before = plain[name];
        const float distanceLeft = before.windowPixels.min.x;
        const float distanceRight = 844.0f - before.windowPixels.max.x;
        if (distanceLeft < distanceRight) {
            EXPECT_NEAR(now.windowPixels.min.x, distanceLeft + notch.left, 0.5f);
        } else {
            EXPECT_NEAR(844.0f - now.windowPixels.max.x, distanceRight + notch.right, 0.5f);
        }
        EXPECT_NEAR(now.windowPixels.Size().x, before.windowPixels.Size().x, 0.01f) << "moved, not resized";
    }
    EXPECT_NEAR(390.0f - Rect("btEsquerda").windowPixels.max.y,
                390.0f - plain["btEsquerda"].windowPixels.max.y + 21.0f, 0.5f)
        << "the gates stand above the home bar";

    backend.SetSafeArea({});
    engine.Step(kFrame);
    engine.Step(kFrame);
    for (const char* name : edges)
        EXPECT_NEAR(Rect(name).windowPixels.min.x, plain[name].windowPixels.min.x, 0.01f);
}

}  // namespace
}  // namespace content
