#include "match/player_controls.hpp"

#include "base/game_info.hpp"
#include "match/game_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "presentation/hud_helper_game.hpp"

namespace tolvane {

bool PlayerControls::controlesInvertidos = false;
namespace {
const bool kResetRegistrado =
    platform::ApplicationRun::OnNewRun([] { PlayerControls::controlesInvertidos = false; });
constexpr std::string_view kHorizontal = "Horizontal";
}  // namespace

platform::GameObject* PlayerControls::GrupoControles() {
    HUDHelperGame* hud = HUDHelperGame::GetInstance();
    return hud != nullptr ? hud->grupoControles.Get() : nullptr;
}

void PlayerControls::OnCreate() {
    controlesInvertidos = !inverterControles;
}

void PlayerControls::OnEnable() {
    if (platform::GameObject* grupo = GrupoControles()) grupo->SetActive(true);
}

void PlayerControls::OnDisable() {
    if (platform::GameObject* grupo = GrupoControles()) grupo->SetActive(false);
}

void PlayerControls::OnDestroy() {
    // The buttons outlive us on the HUD: our listeners must go with us.
    if (platform::Button* b = btEsquerda_.Get()) b->RemoveListener(esquerdaClick_);
    if (platform::Button* b = btDireita_.Get()) b->RemoveListener(direitaClick_);
    if (platform::Button* b = btPause_.Get()) b->RemoveListener(pauseClick_);
    if (platform::GameObject* grupo = GrupoControles()) engine().Destroy(*grupo);
}

void PlayerControls::Start() {
    gm = GameManager::GetInstance();
    HUDHelperGame* hud = HUDHelperGame::GetInstance();
    if (hud == nullptr) return;
    if (hud->btEsquerda != nullptr) {
        btEsquerda_.Reset(hud->btEsquerda);
        esquerdaClick_ = hud->btEsquerda->AddListener([this] { BtGUIEsquerda(); });
    }
    if (hud->btDireita != nullptr) {
        btDireita_.Reset(hud->btDireita);
        direitaClick_ = hud->btDireita->AddListener([this] { BtGUIDireita(); });
    }
    if (hud->btPause != nullptr) {
        btPause_.Reset(hud->btPause);
        pauseClick_ = hud->btPause->AddListener([this] { BtGUIPause(); });
    }
    if (gm == nullptr) return;
    gm->EventoPauseToggle.Subscribe([hud](bool emPausa) { hud->AtualizarHUDemPausa(emPausa); });
    if (hud->menuDoEmPausa != nullptr) {
        GameManager* controlador = gm;
        hud->menuDoEmPausa->AddListener([controlador] { controlador->VoltarAoMenu(); });
    }
}

void PlayerControls::Update() {
    const platform::Input& input = engine().GetInput();
    if (GameInfo::UsandoGamepad()) {
        if (input.GetButtonDown(kHorizontal) && input.GetAxis(kHorizontal) < 0.0f)
            EfetivarInput(Direcao::ESQUERDA);
        if (input.GetButtonDown(kHorizontal) && input.GetAxis(kHorizontal) > 0.0f)
            EfetivarInput(Direcao::DIREITA);
    }
    if (input.GetKeyDown(platform::Key::Pause) || input.GetKeyDown(platform::Key::Escape)) BtPause();
}

void PlayerControls::EfetivarInput(Direcao dir) {
    if (GameManager::JogoEmPausa()) return;
    Direcao lado = dir;
    if (!inverterControles) lado = dir == Direcao::ESQUERDA ? Direcao::DIREITA : Direcao::ESQUERDA;
    AtualizarCancelas(lado);
    if (gm != nullptr) gm->ProcessarInput(lado);
}

void PlayerControls::AtualizarCancelas(Direcao dir) {
    if (dir == Direcao::DIREITA) {
        if (cancelaDireitaAnim != nullptr) cancelaDireitaAnim->SetTrigger("Abrir");
    } else if (dir == Direcao::ESQUERDA) {
        if (cancelaEsquerdaAnim != nullptr) cancelaEsquerdaAnim->SetTrigger("Abrir");
    }
    SomAbrirCancela();
}

void PlayerControls::SomAbrirCancela() {
    if (audioSrc != nullptr) audioSrc->Play();
}

void PlayerControls::BtGUIEsquerda() {
    EfetivarInput(Direcao::ESQUERDA);
}

void PlayerControls::BtGUIDireita() {
    EfetivarInput(Direcao::DIREITA);
}

void PlayerControls::InputViaGUI(Direcao dir) {
    EfetivarInput(dir);
}

void PlayerControls::BtPause() {
    if (gm != nullptr) gm->PauseToggle();
}

void PlayerControls::BtGUIPause() {
    BtPause();
}

}  // namespace tolvane
