#include "presentation/hud_helper_game.hpp"

#include <string>
#include <string_view>

#include "base/game_info.hpp"
#include "base/level_manager.hpp"
#include "base/match_types.hpp"
#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "presentation/optional_widgets.hpp"
#include "progress/player_status_game.hpp"
#include "social/placares_manager.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

using namespace widgets;
namespace {

// The new-best yellow: 255, 235, 4 in 8-bit channels.
constexpr platform::Color kAmareloRecorde{1.0f, 0.9216f, 0.0157f, 1.0f};
// Height of the gamepad arrows that replace the hands, in UI units.
constexpr float kAlturaSeta = 205.0f;

// The object `levels` steps above a widget's own, or null.
platform::GameObject* Acima(const platform::Component* widget, int levels) {
    if (widget == nullptr) return nullptr;
    platform::Transform* t = &widget->gameObject().transform();
    for (int i = 0; i < levels && t != nullptr; ++i) t = t->Parent();
    return t != nullptr ? &t->gameObject() : nullptr;
}

void Selecionar(platform::Engine& engine, const platform::Component* widget) {
    if (platform::EventSystem* events = platform::EventSystem::Current(engine)) {
        events->SetSelectedGameObject(widget != nullptr ? &widget->gameObject() : nullptr);
    }
}

// The width a widget has on the canvas now, whether it has a fixed size or stretches.
float LarguraAtual(const platform::RectTransform& rect, const platform::Screen& screen) {
    if (rect.anchorMin.x == rect.anchorMax.x) return rect.sizeDelta.x;
    const auto placed = rect.ComputeScreenRect(screen);
    return placed ? placed->canvasUnits.Size().x : rect.sizeDelta.x;
}

}  // namespace

platform::WeakRef<HUDHelperGame> HUDHelperGame::instance;
const bool HUDHelperGame::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

HUDHelperGame* HUDHelperGame::GetInstance() {
    return instance.Get();
}

const Textos& HUDHelperGame::Tabela() const {
    return textos != nullptr ? *textos : Textos::GetInstance();
}

void HUDHelperGame::OnCreate() {
    instance.Reset(this);
    textos = &Textos::GetInstance();
    Escrever(lbDobrarMoedas, textos->msg04);
    Escrever(textoPausa, textos->jogoPausado);
    Escrever(textoSemBonus, textos->msg03);
    Escrever(lbContinue, textos->continuar);
}

void HUDHelperGame::OnEnable() {
    ListenWhileEnabled(PlayerStatusGame::InventarioAlterado,
                       [this](int moedasAgora, int pontuacao, int recordeAgora) {
                           AtualizarMoedas(std::to_string(moedasAgora));
                           AtualizarAcertos(std::to_string(pontuacao));
                           AtualizarRecorde(std::to_string(recordeAgora));
                       });
    ListenWhileEnabled(PlayerStatusGame::MoedasRecebidas, [this](int moedasAntes, int recebidas) {
        AnimarAdicaoDeMoedas(moedasAntes, recebidas);
    });
    ListenWhileEnabled(PlayerStatusGame::PartidaFinalizada,
                       [this](int pts, int mc, int estrelas, MotivoGameOver motivo) {
                           PreencheTelaFinal(pts, mc, estrelas, motivo);
                       });
    ListenWhileEnabled(GameManager::PartidaPreparada, [this](GameManager& gm) { AoPrepararPartida(gm); });
    ListenWhileEnabled(GameManager::TempoDeReacaoAlterado, [this](float vl) { AtualizarTempoDeReacao(vl); });
    ListenWhileEnabled(GameManager::PartidaComecou, [this] { PartidaIniciada(); });
    ListenWhileEnabled(GameManager::BarraCongelada, [this](bool congelada) {
        if (congelada) {
            CongelarBarraDeTempo();
        } else {
            DescongelarBarraDeTempo();
        }
    });
    ListenWhileEnabled(GameManager::InstrucaoMostrada,
                       [this](bool maoDaDireita, float escala) { MostrarInstrucao(maoDaDireita, escala); });
    ListenWhileEnabled(GameManager::InstrucoesEncerradas, [this] { RemoverInstrucoes(); });
    ListenWhileEnabled(GameManager::NovoRecorde, [this] { TemNovoRecorde(); });
    ListenWhileEnabled(GameManager::PausaAlternada,
                       [this](GameManager& gm, bool emPausa) { AoAlternarPausa(gm, emPausa); });
    ListenWhileEnabled(GameManager::OpcoesDaPausaAlteradas, [this](bool som, bool vibrar) {
        somOn = som;
        vibrateOn = vibrar;
        AtualizaOpcoesUI();
    });
    ListenWhileEnabled(GameManager::SaidaIniciada, [this] { StartSequence(FechamentoFade()); });
    ListenWhileEnabled(PlayerControls::ControlesAtivados, [this](bool ativos) {
        if (platform::GameObject* grupo = grupoControles.Get()) grupo->SetActive(ativos);
    });
    ListenWhileEnabled(PlayerControls::ControlesIniciados,
                       [this](PlayerControls& controles) { AoIniciarControles(controles); });
    ListenWhileEnabled(PlayerControls::ControlesRemovidos, [this](PlayerControls&) { AoRemoverControles(); });
}

void HUDHelperGame::AoPrepararPartida(GameManager& gm) {
    if (jogarDeNovo != nullptr) jogarDeNovo->AddListener([&gm] { gm.JogarDeNovo(); });
    if (menu != nullptr) menu->AddListener([&gm] { gm.VoltarAoMenu(); });
}

void HUDHelperGame::AoAlternarPausa(GameManager& gm, bool emPausa) {
    if (emPausa) {
        if (toggleVibrate != nullptr)
            toggleVibrateClick_ = toggleVibrate->AddListener([&gm] { gm.ToggleVibrar(); });
        if (toggleAudio != nullptr) toggleAudioClick_ = toggleAudio->AddListener([&gm] { gm.ToggleAudio(); });
        somOn = gm.somNaPausa;
        vibrateOn = gm.vibrarNaPausa;
        AtualizaOpcoesUI();
        return;
    }
    if (toggleVibrate != nullptr) toggleVibrate->RemoveListener(toggleVibrateClick_);
    if (toggleAudio != nullptr) toggleAudio->RemoveListener(toggleAudioClick_);
    toggleVibrateClick_ = {};
    toggleAudioClick_ = {};
}

void HUDHelperGame::AoIniciarControles(PlayerControls& controles) {
    if (btEsquerda != nullptr) {
        btEsquerdaLigado_.Reset(btEsquerda);
        esquerdaClick_ = btEsquerda->AddListener([&controles] { controles.BtGUIEsquerda(); });
    }
    if (btDireita != nullptr) {
        btDireitaLigado_.Reset(btDireita);
        direitaClick_ = btDireita->AddListener([&controles] { controles.BtGUIDireita(); });
    }
    if (btPause != nullptr) {
        btPauseLigado_.Reset(btPause);
        pauseClick_ = btPause->AddListener([&controles] { controles.BtGUIPause(); });
    }
    GameManager* gm = controles.gm;
    if (gm == nullptr) return;
    Listen(gm->EventoPauseToggle, [this](bool emPausa) { AtualizarHUDemPausa(emPausa); });
    if (menuDoEmPausa != nullptr) menuDoEmPausa->AddListener([gm] { gm->VoltarAoMenu(); });
}

void HUDHelperGame::AoRemoverControles() {
    // The buttons outlive the controls on this HUD: the controls' listeners go with them.
    if (platform::Button* b = btEsquerdaLigado_.Get()) b->RemoveListener(esquerdaClick_);
    if (platform::Button* b = btDireitaLigado_.Get()) b->RemoveListener(direitaClick_);
    if (platform::Button* b = btPauseLigado_.Get()) b->RemoveListener(pauseClick_);
    btEsquerdaLigado_.Reset();
    btDireitaLigado_.Reset();
    btPauseLigado_.Reset();
    if (platform::GameObject* grupo = grupoControles.Get()) engine().Destroy(*grupo);
}

void HUDHelperGame::MostrarInstrucao(bool maoDaDireita, float escala) {
    const float s = escala;
    platform::Image* mostrar = maoDaDireita ? maoDireita.Get() : maoEsquerda.Get();
    platform::Image* ocultar = maoDaDireita ? maoEsquerda.Get() : maoDireita.Get();
    if (mostrar != nullptr) {
        if (!mostrar->gameObject().ActiveSelf()) mostrar->gameObject().SetActive(true);
        mostrar->transform().SetLocalScale(maoDaDireita ? platform::Vec3{s, s, s} : platform::Vec3{-s, s, s});
    }
    if (ocultar != nullptr) ocultar->gameObject().SetActive(false);
}

void HUDHelperGame::Start() {
    HUDHelper::Start();
    if (!GameInfo::UsandoGamepad()) return;

    platform::Image* direita = maoDireita.Get();
    platform::Image* esquerda = maoEsquerda.Get();
    if (direita == nullptr) return;
    direita->picture = lbSeta;
    auto* rect = direita->GetComponent<platform::RectTransform>();
    if (rect == nullptr) return;
    const platform::Vec2 tamanho{LarguraAtual(*rect, engine().GetScreen()), kAlturaSeta};
    rect->SetSize(tamanho);
    if (esquerda != nullptr) {
        esquerda->picture = lbSeta;
        if (auto* rectEsquerda = esquerda->GetComponent<platform::RectTransform>())
            rectEsquerda->SetSize(tamanho);
    }
}

void HUDHelperGame::AtualizarTempoDeReacao(float vl) {
    if (barraDeTempo != nullptr) barraDeTempo->SetFillAmount(vl);
}

void HUDHelperGame::PartidaIniciada() {
    if (!GameInfo::UsandoGamepad()) Mostrar(btPause, true);
}

void HUDHelperGame::CongelarBarraDeTempo() {
    if (barraDeTempo != nullptr && barraDeTempoCongelada != nullptr) {
        barraDeTempoCongelada->SetFillAmount(barraDeTempo->FillAmount());
    }
    Mostrar(Acima(barraDeTempo, 1), false);
    Mostrar(Acima(barraDeTempoCongelada, 1), true);
}

void HUDHelperGame::DescongelarBarraDeTempo() {
    Mostrar(Acima(barraDeTempoCongelada, 1), false);
    Mostrar(Acima(barraDeTempo, 1), true);
}

void HUDHelperGame::RemoverInstrucoes() {
    if (platform::Image* mao = maoEsquerda.Get()) engine().Destroy(mao->gameObject());
    if (platform::Image* mao = maoDireita.Get()) engine().Destroy(mao->gameObject());
}

void HUDHelperGame::AtualizarAcertos(const std::string& texto) {
    Escrever(acertos, texto);
}

void HUDHelperGame::AtualizarRecorde(const std::string& texto) {
    if (recorde == nullptr) return;
    // Called with every point while the best stays put: build the line only when it would change.
    const std::string& melhor = Tabela().melhor;
    const std::string_view atual = recorde->text;
    if (atual.size() == melhor.size() + 2 + texto.size() && atual.starts_with(melhor) &&
        atual.substr(melhor.size(), 2) == ": " && atual.ends_with(texto)) {
        return;
    }
    recorde->text = melhor + ": " + texto;
}

void HUDHelperGame::TemNovoRecorde() {
    if (recorde == nullptr) return;
    if (recordeFinal != nullptr) recordeFinal->color = kAmareloRecorde;
    recorde->text = Tabela().novoMelhor + "!!!";
}

void HUDHelperGame::AtualizarHUDemPausa(bool emPausa) {
    Mostrar(lbPause, !emPausa);
    Mostrar(lbRetomar, emPausa);
    Mostrar(grupoJogoEmPausa, emPausa);
    if (GameInfo::UsandoGamepad()) Selecionar(engine(), emPausa ? toggleAudio : nullptr);
}

void HUDHelperGame::AtualizaOpcoesUI() {
    Mostrar(lbAudioOn, somOn);
    Mostrar(lbAudioOff, !somOn);
    Mostrar(lbVibrateOn, vibrateOn);
    Mostrar(lbVibrateOff, !vibrateOn);
}

void HUDHelperGame::PreencheTelaFinal(int pts, int mc, int estrelas, MotivoGameOver causaGameOver) {
    Escrever(pontosFinal, std::to_string(pts));
    Escrever(moedasFinal, std::to_string(mc));
    if (recorde != nullptr) Escrever(recordeFinal, recorde->text);
    switch (causaGameOver) {
        case MotivoGameOver::FIM_DO_TEMPO:
            Escrever(textoResultados, Tabela().fimDoTempo);
            break;
        case MotivoGameOver::LADO_ERRADO:
            Escrever(textoResultados, Tabela().ladoErrado);
            break;
        default:
            Escrever(textoResultados, Tabela().resultados);
            break;
    }
    AtivarTelaFinal();
    // This edition never offers to double the coins.
    OcultarDobrarMoedas();
    if (estrelas > 0) {
        Mostrar(textoResultados, false);
        StartSequence(MostrarEstrelas(estrelas));
    }
}

void HUDHelperGame::AtivarTelaFinal() {
    Mostrar(btPause, false);
    Mostrar(Acima(barraDeTempo, 2), false);
    Mostrar(acertos, false);

    platform::Log::Write("GameOver===================");
    if (AdsManagerInfo* bridge = AdsManagerInfo::GetInstance()) bridge->AddInsertScreenAds([] {}, "native");

    Mostrar(grupoGameOver, true);

    const auto& games = engine().GetServices().gameServices;
    if (games != nullptr && games->IsAuthenticated()) {
        if (lbPlacares != nullptr) lbPlacares->picture = lbPlacaresGoogle;
        if (lbConquistas != nullptr) lbConquistas->picture = lbConquistasGoogle;
        if (btPlacares != nullptr) {
            Mostrar(btPlacares, true);
            // Attached once, however often the final screen is filled.
            if (!placaresClick_) placaresClick_ = btPlacares->AddListener([this] { VerPlacaresSocial(); });
        }
        if (btConquistas != nullptr) {
            Mostrar(btConquistas, true);
            if (!conquistasClick_)
                conquistasClick_ = btConquistas->AddListener([this] { VerConquistasSocial(); });
        }
    }
    // The push that ended the match is still this frame's input, and the UI reads it after the
    // controls: selected now, play again would be moved by the very answer that ended the match.
    if (GameInfo::UsandoGamepad()) StartSequence(SelecionarNoFimDoQuadro(jogarDeNovo));
}

platform::Sequence HUDHelperGame::SelecionarNoFimDoQuadro(platform::Button* botao) {
    co_await platform::WaitForEndOfFrame{};
    if (GameInfo::UsandoGamepad()) Selecionar(engine(), botao);
}

platform::Sequence HUDHelperGame::MostrarEstrelas(int qtd) {
    co_await platform::WaitForSeconds{0.3f};
    for (int i = 0; i < qtd && i < static_cast<int>(estrelasIco.size()); ++i) {
        platform::Image* estrela = estrelasIco[static_cast<std::size_t>(i)];
        if (estrela == nullptr) continue;
        estrela->gameObject().SetActive(true);
        UIAudioHelper::GanharEstrela();
        platform::Transform& t = estrela->gameObject().transform();
        float s = 3.0f;
        while (s > 1.0f) {
            t.SetLocalScale(platform::Vec3{s});
            s -= 6.0f * engine().GetTime().DeltaTime();
            co_await platform::WaitForEndOfFrame{};
        }
        t.SetLocalScale(platform::Vec3{1.0f});
    }
    co_await platform::WaitForEndOfFrame{};
}

void HUDHelperGame::MostrarPainelReviver() {
    Mostrar(grupoReviver, true);
    Mostrar(lbContagemReviver, false);
    Mostrar(lbContinue, true);
    Mostrar(Acima(barraTmpReviver, 2), true);
    Mostrar(btReviver, true);
}

void HUDHelperGame::AtualizarTempoDeReviver(float vl) {
    if (barraTmpReviver != nullptr) barraTmpReviver->SetFillAmount(vl);
}

void HUDHelperGame::Reviveu() {
    Mostrar(lbContagemReviver, true);
    Mostrar(lbContinue, false);
    Mostrar(Acima(barraTmpReviver, 2), false);
    Mostrar(btReviver, false);
}

void HUDHelperGame::CancelouReviver() {
    Mostrar(barraTmpReviver, false);
    Mostrar(btReviver, false);
}

void HUDHelperGame::OcultarPainelReviver() {
    Mostrar(grupoReviver, false);
}

void HUDHelperGame::OcultarDobrarMoedas() {
    Mostrar(lbDobrarMoedas, false);
    Mostrar(btAssistirVideo, false);
    Mostrar(textoSemBonus, true);
}

void HUDHelperGame::DobrouMoedas() {
    Escrever(moedasBonus,
             Tabela().bonus + " +" + (moedasFinal != nullptr ? moedasFinal->text : std::string{}));
    Mostrar(moedasBonus, true);
    Mostrar(lbDobrarMoedas, false);
    Mostrar(btAssistirVideo, false);
}

void HUDHelperGame::AtivarCanvas() {
    if (canvas != nullptr) canvas->SetEnabled(true);
}

void HUDHelperGame::DesativarCanvas() {
    if (canvas != nullptr) canvas->SetEnabled(false);
}

void HUDHelperGame::DesativaHUD() {
    Mostrar(painelHUD, false);
}

void HUDHelperGame::FadeOut() {
    StartSequence(FechamentoFade());
}

void HUDHelperGame::VerPlacaresSocial() {
    UIAudioHelper::ClickBotao();
    SocialHelper::MostrarPlacarEspecifico(
        PlacaresManager::GetCodDaPlataforma(LevelManager::GetNomeDoNivel()));
}

void HUDHelperGame::VerConquistasSocial() {
    UIAudioHelper::ClickBotao();
    if (const auto& games = engine().GetServices().gameServices) games->ShowAchievementsView();
}

}  // namespace tolvane
