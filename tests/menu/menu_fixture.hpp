#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/chaves_de_preferencia.hpp"
#include "base/texts/textos_menu_opcoes.hpp"
#include "base/ui_audio_helper.hpp"
#include "content/level_catalog.hpp"
#include "content/menu_scene.hpp"
#include "content/menu_scenery.hpp"
#include "content/pictures.hpp"
#include "content/ui_audio_helper_template.hpp"
#include "menu/main_menu_manager.hpp"
#include "menu/tema.hpp"
#include "monetization/loja_manager.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/json.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/textos_ui_avaliar.hpp"
#include "progress/player_info.hpp"
#include "progress/player_status_menu.hpp"
#include "support/test_support.hpp"

namespace tolvane::menu_test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kEspacoEntreTemas = content::kMenuThemeSpacing;

// One theme of the carousel: the catalog's level of that name.
struct TemaDeTeste {
    std::string nome;
    bool gratuito = false;
};

// What a test changes in the shipped menu scene before Abrir().
struct CenaDeMenu {
    std::vector<TemaDeTeste> temas{{"Shopping"}, {"Porto"}, {"Militar"}, {"Halloween"}, {"Natal"}};
    bool comLoja = true;
    float cameraX = 0.0f;  // added to the shipped camera's x
};

// The test record, written under "Save" before the menu opens.
struct Registro {
    int moedas = 0;
    // Levels owned with their best scores and stars; the first run owns "Shopping".
    struct Nivel {
        std::string nome;
        int recorde = 0;
        int estrelas = 0;
    };
    std::vector<Nivel> niveis{{"Shopping"}};
    std::optional<std::string> ultimoDiaJogado;
};

// The shipped menu scene on a headless engine with the test services; the level scenes it starts
// are stand-ins that only note their loading. The preference store is kept across "application
// runs" (NovaExecucao).
class MenuFixture : public ::testing::Test {
  protected:
    platform::test_support::LogCapture log;
    std::shared_ptr<platform::MemoryPreferenceStore> prefs =
        std::make_shared<platform::MemoryPreferenceStore>();
    platform::HeadlessBackend backend;
    std::unique_ptr<platform::Engine> engine;
    CenaDeMenu cena;

    MainMenuManager* menu = nullptr;
    HUDHelperMenu* hud = nullptr;
    TextosUIAvaliar* avaliar = nullptr;
    TextosMenuOpcoes* opcoes = nullptr;
    LojaManager* loja = nullptr;
    platform::GameObject* lojaUI = nullptr;
    platform::Button* btSelecaoProxy = nullptr;
    platform::Camera* camera = nullptr;
    std::vector<Tema*> temas;
    std::vector<std::string> cenasCarregadas;

    MenuFixture() { NovaExecucao(); }

    // A new application run on the same preference store: class-wide state starts afresh.
    void NovaExecucao() {
        engine.reset();
        platform::Services services = platform::MakeTestServices();
        services.prefs = prefs;
        engine =
            std::make_unique<platform::Engine>(std::make_unique<platform::Services>(std::move(services)));
        engine->SetBackend(&backend);
        engine->GetRandom().Seed(77);
        content::RegisterPictures(*engine);
        content::RegisterUiAudioHelper(*engine);
        for (const std::string nivel : {"Shopping", "Porto", "Militar", "Halloween", "Natal"}) {
            engine->RegisterScene(nivel,
                                  [this, nivel](platform::Engine&) { cenasCarregadas.push_back(nivel); });
        }
        engine->RegisterScene("Menu", [this](platform::Engine& e) { Montar(e); });
    }

    platform::FakeDevice& Device() {
        return static_cast<platform::FakeDevice&>(*engine->GetServices().device);
    }
    platform::FakeGameServices& Games() {
        return static_cast<platform::FakeGameServices&>(*engine->GetServices().gameServices);
    }
    platform::GameConfig& Config() { return *engine->GetServices().config; }

    void Gravar(int moedas, std::vector<Registro::Nivel> niveis = {{"Shopping"}},
                std::optional<std::string> dia = std::nullopt) {
        Registro r;
        r.moedas = moedas;
        r.niveis = std::move(niveis);
        r.ultimoDiaJogado = std::move(dia);
        Gravar(r);
    }
    // Writes the record the way the game stores it, before the run has read it.
    void Gravar(const Registro& r) {
        PlayerInfo& info = PlayerInfo::GetInstance();
        info.niveisJogados.clear();
        for (const Registro::Nivel& n : r.niveis) {
            info.niveisJogados.push_back(NivelInfo{n.nome, n.estrelas, n.recorde, true});
        }
        info.moedas = r.moedas;
        info.ultimoDiaJogado = r.ultimoDiaJogado;
        info.Salvar();
    }

    // Loads the menu scene and runs its first frame (the scene start).
    void Abrir() {
        ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
        Passos(1);
        menu = MainMenuManager::GetInstance();
        ASSERT_NE(menu, nullptr);
    }

    void Passos(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    void Segundos(float s) { Passos(static_cast<int>(s / kFrame + 0.5f)); }

    void UsarGamepad() { engine->GetScriptedInput().ConnectGamepad("Gamepad"); }
    void Tecla(platform::Key key) {
        engine->GetScriptedInput().PressKey(key);
        Passos(1);
    }
    void Empurrar(float valor) {
        engine->GetScriptedInput().PushHorizontalAxis(valor);
        Passos(1);
    }

    platform::GameObject* Selecionado() {
        platform::EventSystem* eventos = platform::EventSystem::Current(*engine);
        return eventos != nullptr ? eventos->CurrentSelectedGameObject() : nullptr;
    }
    void Selecionar(const platform::Component* widget) {
        platform::EventSystem::Current(*engine)->SetSelectedGameObject(
            widget != nullptr ? &widget->gameObject() : nullptr);
    }

    static bool Visivel(const platform::Component* widget) {
        return widget != nullptr && widget->gameObject().ActiveSelf();
    }
    static bool Visivel(const platform::GameObject* objeto) {
        return objeto != nullptr && objeto->ActiveSelf();
    }

    PlayerStatusMenu& Status() { return *menu->playerStatus; }
    // The record as stored under "Save" (what the next run would read).
    platform::Json Salvo() const {
        const std::optional<platform::Json> json =
            platform::ParseJson(prefs->GetString(ChavesDePreferencia::Save));
        return json.value_or(platform::Json::object());
    }
    std::optional<int> AvaliouJogo() const {
        if (!prefs->HasKey(ChavesDePreferencia::AvaliouJogo)) return std::nullopt;
        return prefs->GetInt(ChavesDePreferencia::AvaliouJogo);
    }

    // The clip the shared interface source played last, by name; empty when none.
    std::string UltimoSomDaUI() {
        UIAudioHelper* sons = UIAudioHelper::GetInstance();
        if (sons == nullptr || sons->audioSrc == nullptr || sons->audioSrc->clip == nullptr) return {};
        return sons->audioSrc->IsPlaying() ? sons->audioSrc->clip->Name() : std::string{};
    }
    void SilenciarUI() {
        if (UIAudioHelper* sons = UIAudioHelper::GetInstance(); sons != nullptr && sons->audioSrc != nullptr)
            sons->audioSrc->Stop();
        if (menu->alterarTema != nullptr) menu->alterarTema->Stop();
    }
    bool TocouAlterarTema() const { return menu->alterarTema->IsPlaying(); }

  private:
    void Montar(platform::Engine& e) {
        temasDoCatalogo.clear();
        for (const TemaDeTeste& t : cena.temas) {
            const content::LevelTheme* tema = content::FindLevelTheme(t.nome);
            ASSERT_NE(tema, nullptr) << t.nome;
            temasDoCatalogo.push_back(*tema);
        }
        content::BuildMenu(e, temasDoCatalogo);
        MainMenuManager* m = e.FindObjectOfType<MainMenuManager>(true);
        ASSERT_NE(m, nullptr);
        hud = m->hud;
        avaliar = m->textosUIAvaliar;
        opcoes = m->textosMenuOpcoes;
        camera = m->mCamera;
        temas = m->temasNiveis;
        btSelecaoProxy = m->btSelecaoProxy->GetComponent<platform::Button>();
        for (std::size_t i = 0; i < temas.size(); ++i) temas[i]->gratuito = cena.temas[i].gratuito;
        platform::Vec3 posicao = camera->transform().Position();
        posicao.x += cena.cameraX;
        camera->transform().SetPosition(posicao);
        loja = e.FindObjectOfType<LojaManager>(true);
        lojaUI = loja != nullptr ? loja->lojaUI.Get() : nullptr;
        if (!cena.comLoja && loja != nullptr) {
            e.Destroy(loja->gameObject());
            loja = nullptr;
            lojaUI = nullptr;
        }
    }

    std::vector<content::LevelTheme> temasDoCatalogo;
};

}  // namespace tolvane::menu_test
