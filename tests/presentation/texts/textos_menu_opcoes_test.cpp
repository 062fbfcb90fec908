#include "base/texts/textos_menu_opcoes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/ui_factory.hpp"

namespace tolvane {
namespace {

class TextosMenuOpcoesScreen : public ::testing::Test {
  protected:
    // The options screen as the menu scene lays it out, hidden until shown.
    void BuildScreen() {
        engine.Build([&] {
            platform::GameObject& canvas = platform::UiFactory::CreateCanvas(engine, "Canvas");
            screen = &engine.CreateObject("Opcoes", &canvas.transform());
            screen->SetActive(false);
            opcoes = &screen->AddComponent<TextosMenuOpcoes>();
            opcoes->codigoVersao = "2.1.0";
            for (auto [field, name] : Labels())
                opcoes->*field = &platform::UiFactory::CreateText(*screen, name, "?");
            opcoes->btFechar = &platform::UiFactory::CreateButton(*screen, "Fechar", "X");
            opcoes->btSeguirNoTwitter = &platform::UiFactory::CreateButton(*screen, "Seguir", "");
        });
    }

    void Show() {
        screen->SetActive(true);
        engine.Step(1.0f / 60.0f);
    }

    static std::vector<std::pair<platform::Text * TextosMenuOpcoes::*, const char*>> Labels() {
        return {{&TextosMenuOpcoes::cabecalho, "Cabecalho"},
                {&TextosMenuOpcoes::idioma, "Idioma"},
                {&TextosMenuOpcoes::bateria, "Bateria"},
                {&TextosMenuOpcoes::som, "Som"},
                {&TextosMenuOpcoes::vibrar, "Vibrar"},
                {&TextosMenuOpcoes::versao, "Versao"},
                {&TextosMenuOpcoes::idiomaEscolhido, "Escolhido"},
                {&TextosMenuOpcoes::lbSombras, "Sombras"},
                {&TextosMenuOpcoes::lbCriadoPor, "CriadoPor"},
                {&TextosMenuOpcoes::lbMusicBy, "MusicBy"},
                {&TextosMenuOpcoes::lbSoundsBy, "SoundsBy"},
                {&TextosMenuOpcoes::lbSobre, "Sobre"},
                {&TextosMenuOpcoes::lbSeguirNoTwitter, "SeguirNoTwitter"}};
    }

    void Scribble() {
        for (auto [field, name] : Labels()) (opcoes->*field)->text = "stale";
    }

    // Every label the screen loads, with the Chinese text it should read.
    void ExpectChineseLabels() {
        EXPECT_EQ(opcoes->cabecalho->text, "设置");
        EXPECT_EQ(opcoes->idioma->text, "语言");
        EXPECT_EQ(opcoes->bateria->text, "省电模式");
        EXPECT_EQ(opcoes->som->text, "音效");
        EXPECT_EQ(opcoes->vibrar->text, "震动");
        EXPECT_EQ(opcoes->versao->text, "Tolvane - v2.1.0");
        EXPECT_EQ(opcoes->lbSombras->text, "阴影");
        EXPECT_EQ(opcoes->lbCriadoPor->text, "Criado por");
        EXPECT_EQ(opcoes->lbMusicBy->text, "Música");
        EXPECT_EQ(opcoes->lbSoundsBy->text, "Efectos sonoros");
        EXPECT_EQ(opcoes->lbSobre->text, "Créditos");
        EXPECT_EQ(opcoes->lbSeguirNoTwitter->text, "Síguenos en Twitter ->");
    }

    platform::Engine engine{nullptr};
    platform::GameObject* screen = nullptr;
    TextosMenuOpcoes* opcoes = nullptr;
};

TEST_F(TextosMenuOpcoesScreen, ShowingTheScreenLoadsEveryLabelFromTheTableInForce) {
    BuildScreen();
    Show();
    ExpectChineseLabels();
    EXPECT_EQ(opcoes->textos, &Textos::GetInstance());
    EXPECT_EQ(opcoes->idiomaEscolhido->text, "?") << "the chosen language comes from the menu";
    EXPECT_TRUE(opcoes->btFechar->gameObject().ActiveSelf());
    EXPECT_TRUE(opcoes->btSeguirNoTwitter->gameObject().ActiveSelf());
    EXPECT_TRUE(opcoes->lbSeguirNoTwitter->gameObject().ActiveSelf());

    Scribble();
    screen->SetActive(false);
    Show();
    ExpectChineseLabels();
}

TEST_F(TextosMenuOpcoesScreen, AChangeOfLanguageReloadsEveryLabelFromANewTable) {
    BuildScreen();
    Show();
    const Textos* antes = opcoes->textos;
    Scribble();

    opcoes->AlterouIdioma("Español");

    EXPECT_EQ(opcoes->idiomaEscolhido->text, "Español");
    EXPECT_NE(opcoes->textos, antes);
    EXPECT_EQ(opcoes->textos, &Textos::GetInstance());
    ExpectChineseLabels();
}

TEST_F(TextosMenuOpcoesScreen, TheTouchOnlyButtonsFollowTheGamepadEachTimeTheScreenIsShown) {
    BuildScreen();
    const auto expectTouchButtons = [&](bool shown, const char* when) {
        EXPECT_EQ(opcoes->btFechar->gameObject().ActiveSelf(), shown) << when;
        EXPECT_EQ(opcoes->btSeguirNoTwitter->gameObject().ActiveSelf(), shown) << when;
        EXPECT_EQ(opcoes->lbSeguirNoTwitter->gameObject().ActiveSelf(), shown) << when;
    };

    engine.GetInput().SetJoystickNames({"Pad"});
    Show();
    expectTouchButtons(false, "gamepad connected");
    EXPECT_EQ(opcoes->cabecalho->text, "设置") << "the other labels still load";

    // The pad goes away (its slot stays, empty): a touch player needs the close button back.
    screen->SetActive(false);
    engine.GetInput().SetJoystickNames({""});
    Show();
    expectTouchButtons(true, "gamepad gone");
}

TEST_F(TextosMenuOpcoesScreen, LabelsLeftUnsetAreSkipped) {
    engine.Build([&] {
        screen = &engine.CreateObject("Opcoes");
        opcoes = &screen->AddComponent<TextosMenuOpcoes>();
        opcoes->cabecalho = &platform::UiFactory::CreateText(*screen, "Cabecalho", "?");
    });
    engine.GetInput().SetJoystickNames({"Pad"});
    opcoes->AlterouIdioma("English");
    EXPECT_EQ(opcoes->cabecalho->text, "设置");
    EXPECT_NE(opcoes->textos, nullptr);
}

}  // namespace
}  // namespace tolvane
