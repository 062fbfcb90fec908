#include "presentation/display/navegacao_por_teclas.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../menu_hud_fixture.hpp"
#include "../sound_fixture.hpp"
#include "base/ui_audio_helper.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/display/dev_helper.hpp"

namespace tolvane {
namespace {

class GamepadSounds : public ::testing::Test, public test::MenuEngine {
  protected:
    platform::Button* desbloquear = nullptr;
    platform::Button* confirmar = nullptr;
    platform::Button* outro = nullptr;
    platform::Button* quase = nullptr;
    NavegacaoPorTeclas* navegacao = nullptr;

    void SetUp() override {
        test::RegisterTestSounds(engine);
        engine.Build([&] {
            platform::UiFactory::CreateEventSystem(engine);
            platform::GameObject& canvas = platform::UiFactory::CreateCanvas(engine, "Canvas");
            desbloquear = &platform::UiFactory::CreateButton(canvas, "btDesbloquear", "Unlock");
            confirmar = &platform::UiFactory::CreateButton(canvas, "btConfirmar", "Play");
            outro = &platform::UiFactory::CreateButton(canvas, "btOpcoes", "Options");
            quase = &platform::UiFactory::CreateButton(canvas, "btconfirmar", "Almost");
            navegacao = &engine.CreateObject("Navegacao").AddComponent<NavegacaoPorTeclas>();
        });
        ASSERT_NE(UIAudioHelper::GetInstance(), nullptr);
        Step();
    }

    // Moves the selection, runs a frame and tells whether the selection sound played in it.
    bool MoveTo(const platform::Component* widget) {
        platform::AudioSource& source = *UIAudioHelper::GetInstance()->audioSrc;
        source.Stop();
        source.clip = nullptr;
        Select(widget);
        Step();
        return source.IsPlaying() && source.clip != nullptr && source.clip->Name() == "move";
    }
};

TEST_F(GamepadSounds, EveryMovePlaysExceptTheFirstAndThoseBetweenUnlockAndPlay) {
    UseGamepad();
    struct Case {
        const char* what;
        platform::Button* to;
        bool sound;
    };
    const Case cases[] = {
        {"first selection", desbloquear, false},  {"unlock to play", confirmar, false},
        {"play to unlock", desbloquear, false},   {"unlock to another", outro, true},
        {"another to play", confirmar, true},     {"play to another", outro, true},
        {"another to unlock", desbloquear, true}, {"unlock to a name that differs in case", quase, true},
        {"to nothing", nullptr, false},           {"first selection after nothing", confirmar, false},
        {"staying put", confirmar, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveTo(c.to), c.sound) << c.what;
}

TEST_F(GamepadSounds, WithoutAGamepadNothingPlaysAndNothingIsRemembered) {
    EXPECT_FALSE(MoveTo(outro));
    EXPECT_FALSE(MoveTo(confirmar));
    EXPECT_EQ(navegacao->ultimoUIselecionado.Get(), nullptr);
    UseGamepad();
    EXPECT_FALSE(MoveTo(desbloquear)) << "the first selection it sees";
    EXPECT_FALSE(MoveTo(confirmar));
    EXPECT_TRUE(MoveTo(outro));
}

TEST_F(GamepadSounds, ADestroyedLastSelectionCountsAsNothing) {
    UseGamepad();
    MoveTo(outro);
    engine.Destroy(outro->gameObject());
    Step();
    EXPECT_FALSE(MoveTo(confirmar));
    EXPECT_FALSE(MoveTo(desbloquear)) << "unlock after play stays silent";
    EXPECT_TRUE(MoveTo(quase));
}

TEST(DevObject, SurvivesSceneLoadsWithEverythingOnIt) {
    test::MenuEngine e;
    e.engine.RegisterScene("Splash", [](platform::Engine& engine) {
        platform::GameObject& dev = engine.CreateObject("DevHelper");
        dev.AddComponent<DevHelper>();
        engine.CreateObject("Musica", &dev.transform()).AddComponent<platform::AudioSource>();
        engine.CreateObject("Splash");
    });
    e.engine.RegisterScene("Menu", [](platform::Engine& engine) { engine.CreateObject("Menu"); });
    e.engine.LoadSceneImmediately("Splash");
    e.Step();
    e.engine.LoadScene("Menu");
    e.Step(2);
    EXPECT_NE(e.engine.FindObject("DevHelper"), nullptr);
    EXPECT_NE(e.engine.FindObject("Musica"), nullptr);
    EXPECT_EQ(e.engine.FindObject("Splash"), nullptr);
    EXPECT_NE(e.engine.FindObject("Menu"), nullptr);
}

}  // namespace
}  // namespace tolvane
