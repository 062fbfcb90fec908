#pragma once

#include "base/match_types.hpp"
#include "platform/core/class_event.hpp"
#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class Animator;
class AudioSource;
class Button;
class GameObject;
}  // namespace platform

namespace tolvane {

class GameManager;

// On the checkpoint: turns on-screen buttons, the gamepad and the pause keys into answers, and
// opens the gate of the answered side.
class PlayerControls : public platform::Component {
  public:
    // True when a button answers the opposite side: the reverse of inverterControles, set at creation.
    static bool controlesInvertidos;

    platform::Animator* cancelaDireitaAnim = nullptr;
    platform::Animator* cancelaEsquerdaAnim = nullptr;
    // false: each button answers the opposite side; true: each button answers its own side.
    bool inverterControles = false;
    platform::AudioSource* audioSrc = nullptr;
    GameManager* gm = nullptr;

    // The one path of every press.
    void EfetivarInput(Direcao dir);
    void AtualizarCancelas(Direcao dir);
    void SomAbrirCancela();
    void BtGUIEsquerda();
    void BtGUIDireita();
    void InputViaGUI(Direcao dir);
    void BtPause();
    void BtGUIPause();

    // What the gate controls tell the match's HUD, at once; the HUD listens while it is enabled.
    // Enabled (true) or disabled (false): the on-screen controls follow.
    static platform::ClassEvent<bool> ControlesAtivados;
    // Started: the HUD binds its gate and pause buttons to these controls.
    static platform::ClassEvent<PlayerControls&> ControlesIniciados;
    // Going: the HUD unbinds its buttons and drops the on-screen controls.
    static platform::ClassEvent<PlayerControls&> ControlesRemovidos;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
};

}  // namespace tolvane
