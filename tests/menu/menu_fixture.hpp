#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "presentation/texts/textos_menu_opcoes.hpp"
#include "presentation/ui_audio_helper.hpp"
#include "progress/chaves_de_preferencia.hpp"
#include "progress/player_info.hpp"
#include "progress/player_status_menu.hpp"
#include "support/test_support.hpp"

namespace tolvane::menu_test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kEspacoEntreTemas = 30.0f;

inline std::shared_ptr<const platform::AudioClip> Clip(const std::string& name) {
    // Long enough that nothing ends while a test looks.
    return std::make_shared<const platform::AudioClip>(platform::AudioClip::Silent(name, 60.0f, 1000));
}

// One theme of the test carousel.
struct TemaDeTeste {
    std::string nome;
    bool gratuito = false;
};

// What the test menu scene holds; tests change it before Abrir().
struct CenaDeMenu {
    std::vector<TemaDeTeste> temas{{"Shopping"}, {"Porto"}, {"Militar"}, {"Halloween"}, {"Natal"}};
    std::vector<std::string> idiomas{"English", "Português", "Español"};
    bool comLoja = true;
    float cameraX = 0.0f;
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

// A menu scene built in code with the widgets the controller drives, on a headless engine with the
// test services. The preference store is kept across "application runs" (Reiniciar).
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
        RegistrarSons();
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

    void UsarGamepad() { backend.ConnectGamepad("Gamepad"); }
    void Tecla(platform::Key key) {
        backend.PressKey(key);
        Passos(1);
    }
    void Empurrar(float valor) {
        backend.SetHorizontalAxis(valor);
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
    void RegistrarSons() {
        engine->RegisterTemplate(UIAudioHelper::kTemplatePath,
                                 platform::Template("UIAudioHelper", [](platform::GameObject& root) {
                                     auto& helper = root.AddComponent<UIAudioHelper>();
                                     helper.clickBotao = Clip("click");
                                     helper.alternarBotoesUI = Clip("move");
                                     helper.sequenciaMoedas = Clip("coins");
                                     auto& src = root.engine()
                                                     .CreateObject("audioSrc", &root.transform())
                                                     .AddComponent<platform::AudioSource>();
                                     src.playOnAwake = false;
                                     helper.audioSrc = &src;
                                 }));
    }

    static platform::Button& Botao(platform::GameObject& pai, const std::string& nome) {
        platform::Button& b = platform::UiFactory::CreateButton(pai, nome, nome);
        return b;
    }
    static platform::Text& Texto(platform::GameObject& pai, const std::string& nome) {
        return platform::UiFactory::CreateText(pai, nome, "");
    }
    static platform::GameObject& Painel(platform::Engine& e, platform::GameObject& pai,
                                        const std::string& nome, bool ativo) {
        platform::GameObject& p = e.CreateObject(nome, &pai.transform());
        p.SetActive(ativo);
        return p;
    }

    void Montar(platform::Engine& e) {
        temas.clear();
        platform::GameObject& camObj = e.CreateObject("Main Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition(platform::Vec3{cena.cameraX, 3.0f, -10.0f});
        camera = &camObj.AddComponent<platform::Camera>();

        for (std::size_t i = 0; i < cena.temas.size(); ++i) {
            platform::GameObject& obj = e.CreateObject("Tema" + cena.temas[i].nome);
            obj.transform().SetPosition(
                platform::Vec3{kEspacoEntreTemas * static_cast<float>(i), 0.0f, 0.0f});
            Tema& t = obj.AddComponent<Tema>();
            t.nome = cena.temas[i].nome;
            t.gratuito = cena.temas[i].gratuito;
            t.imagemFundo = std::make_shared<platform::Texture>(2, 2, "fundo" + t.nome);
            temas.push_back(&t);
        }
        platform::GameObject& proxy = e.CreateObject("proxyAvaliar");

        platform::GameObject& canvas = platform::UiFactory::CreateCanvas(e, "Canvas");
        platform::GameObject& hudObj = e.CreateObject("HUD", &canvas.transform());
        hud = &hudObj.AddComponent<HUDHelperMenu>();
        platform::GameObject& grupo = Painel(e, hudObj, "grupoSelecao", true);
        hud->grupoSelecao = &grupo;
        hud->selecionarNivel = &Botao(grupo, "btConfirmar");
        hud->desbloquear = &Botao(grupo, "btDesbloquear");
        hud->textoBtDesbloquear = &Texto(hud->desbloquear->gameObject(), "textoBtDesbloquear");
        hud->recordeNivel = &Texto(grupo, "recordeNivel");
        hud->lbNomeMapa = &Texto(grupo, "lbNomeMapa");
        for (int i = 0; i < 5; ++i) {
            hud->estrelasIcos.push_back(
                &platform::UiFactory::CreateImage(grupo, "estrela" + std::to_string(i)));
        }
        hud->estrelaSprt = "estrela";
        hud->estrelaVaziaSprt = "estrelaVazia";
        hud->btEsquerda = &Botao(grupo, "btEsquerda");
        hud->btDireita = &Botao(grupo, "btDireita");
        hud->btAvaliarJogo = &Botao(grupo, "btAvaliarJogo");
        hud->botaoPresente = &Botao(grupo, "botaoPresente");
        hud->botaoPresente->gameObject().SetActive(false);
        btSelecaoProxy = &Botao(grupo, "btSelecaoProxy");
        btSelecaoProxy->gameObject().SetActive(false);
        // As in the shipped menu: the carousel's buttons are left and right by the menu itself, not
        // by key navigation.
        for (platform::Button* b : {hud->selecionarNivel, hud->desbloquear, btSelecaoProxy})
            b->navigation = platform::NavigationMode::None;

        platform::GameObject& fundoObj = e.CreateObject("fundo");
        hud->fundo = &fundoObj.AddComponent<platform::MeshRenderer>();

        platform::GameObject& menuOpcoes = Painel(e, hudObj, "menuOpcoes", false);
        hud->menuOpcoes = &menuOpcoes;
        hud->checkboxSom = &platform::UiFactory::CreateToggle(menuOpcoes, "checkboxSom", "som");
        hud->checkboxVibrar = &platform::UiFactory::CreateToggle(menuOpcoes, "checkboxVibrar", "vibrar");
        hud->checkboxModoEconomico =
            &platform::UiFactory::CreateToggle(menuOpcoes, "checkboxModoEconomico", "economia");
        hud->checkboxSombras = &platform::UiFactory::CreateToggle(menuOpcoes, "checkboxSombras", "sombras");
        hud->btEsqIdioma = &Botao(menuOpcoes, "btEsqIdioma");
        hud->btSobre = &Botao(menuOpcoes, "btSobre");
        hud->telaSobre = &Painel(e, menuOpcoes, "telaSobre", false);
        opcoes = &menuOpcoes.AddComponent<TextosMenuOpcoes>();
        opcoes->idiomaEscolhido = &Texto(menuOpcoes, "idiomaEscolhido");

        platform::GameObject& janela = Painel(e, hudObj, "janelaPresente", false);
        hud->janelaPresente = &janela;
        hud->quantidadePresente = &Texto(janela, "quantidadePresente");
        hud->cabecalhoPresente = &Texto(janela, "cabecalhoPresente");
        hud->msgDobrarPresente = &Texto(janela, "msgDobrarPresente");
        hud->lbBotaoFecharPresente = &Texto(janela, "lbBotaoFecharPresente");
        hud->botaoDobrarPresente = &Botao(janela, "botaoDobrarPresente");
        hud->btFecharPresente = &Botao(janela, "btFecharPresente");

        platform::GameObject& social = Painel(e, hudObj, "msgSocialPanel", false);
        hud->msgSocialPanel = &social;
        hud->lbTituloPlatSocial = &Texto(social, "lbTituloPlatSocial");
        hud->msgSocial = &Texto(social, "msgSocial");
        platform::GameObject& conectando = Painel(e, hudObj, "conectandoSocialPanel", false);
        hud->conectandoSocialPanel = &conectando;
        hud->msgConectandoSocial = &Texto(conectando, "msgConectandoSocial");

        platform::GameObject& card = Painel(e, hudObj, "avaliarPanel", false);
        hud->avaliarPanel = &card;
        avaliar = &card.AddComponent<TextosUIAvaliar>();
        avaliar->btPreAvaliarSim = &Botao(card, "btPreAvaliarSim");
        avaliar->btPreAvaliarNao = &Botao(card, "btPreAvaliarNao");
        avaliar->btAvaliarSim = &Botao(card, "btAvaliarSim");
        avaliar->btAvaliarMaisTarde = &Botao(card, "btAvaliarMaisTarde");
        avaliar->btDispensarAvaliacao = &Botao(card, "btDispensarAvaliacao");
        for (platform::Button* b :
             {avaliar->btAvaliarSim, avaliar->btAvaliarMaisTarde, avaliar->btDispensarAvaliacao})
            b->gameObject().SetActive(false);
        avaliar->lbAvaliarPanel = &Texto(card, "lbAvaliarPanel");

        loja = nullptr;
        lojaUI = nullptr;
        if (cena.comLoja) {
            platform::GameObject& lojaObj = e.CreateObject("LojaManager");
            loja = &lojaObj.AddComponent<LojaManager>();
            lojaUI = &Painel(e, lojaObj, "lojaUI", false);
            loja->lojaUI.Reset(lojaUI);
        }

        platform::GameObject& menuObj = e.CreateObject("MainMenuManager");
        MainMenuManager& m = menuObj.AddComponent<MainMenuManager>();
        m.mCamera = camera;
        m.temasNiveis = temas;
        m.hud = hud;
        m.idiomasDisponiveis = cena.idiomas;
        m.textosMenuOpcoes = opcoes;
        m.textosUIAvaliar = avaliar;
        m.uiAvaliar = avaliar;
        m.proxyAvaliar = &proxy;
        m.btSelecaoProxy = &btSelecaoProxy->gameObject();
        auto& tema = menuObj.AddComponent<platform::AudioSource>();
        tema.playOnAwake = false;
        tema.clip = Clip("alterarTema");
        m.alterarTema = &tema;
        m.ganharPresente = Clip("ganharPresente");
        m.checkboxTrueAc = Clip("checkboxTrue");
        m.checkboxFalseAc = Clip("checkboxFalse");
        m.selecionarNivelAc = Clip("selecionarNivel");
        m.desbloquearNivelAc = Clip("desbloquearNivel");

        // After the controller, so that its gamepad handling sees the selection of this frame.
        platform::UiFactory::CreateEventSystem(e);
    }
};

}  // namespace tolvane::menu_test
