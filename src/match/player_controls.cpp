#include "match/player_controls.hpp"

#include "base/game_info.hpp"
#include "match/game_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {

bool PlayerControls::controlesInvertidos = false;
platform::ClassEvent<bool> PlayerControls::ControlesAtivados;
platform::ClassEvent<PlayerControls&> PlayerControls::ControlesIniciados;
platform::ClassEvent<PlayerControls&> PlayerControls::ControlesRemovidos;
namespace {
const bool kResetRegistrado =
    platform::ApplicationRun::OnNewRun([] { PlayerControls::controlesInvertidos = false; });
constexpr std::string_view kHorizontal = "Horizontal";
}  // namespace

void PlayerControls::OnCreate() {
    controlesInvertidos = !inverterControles;
}

void PlayerControls::OnEnable() {
    ControlesAtivados.Raise(true);
}

void PlayerControls::OnDisable() {
    ControlesAtivados.Raise(false);
}

void PlayerControls::OnDestroy() {
    ControlesRemovidos.Raise(*this);
}

void PlayerControls::Start() {
    gm = GameManager::GetInstance();
    ControlesIniciados.Raise(*this);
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
    // Told first: a wrong side ends the match inside ProcessarInput.
    if (gm != nullptr && Enabled()) gm->RespostaDoJogador(dir);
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
