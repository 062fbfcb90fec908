#include "match/veiculo.hpp"

#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {
namespace {

constexpr float kAtrasoOcultarDrop = 0.25f;

}  // namespace

Veiculo::Veiculo() {
    velocidade = 20.0f;
}

void Veiculo::Start() {
    if (icoDrop != nullptr) dropAnim = icoDrop->GetComponent<platform::Animation>();
}

void Veiculo::OnEnable() {
    Reiniciar();
}

void Veiculo::Reiniciar() {
    // A hide still pending from the last pass must not take the new roll's icon with it.
    if (ocultarDrop_ != 0) {
        StopSequence(ocultarDrop_);
        ocultarDrop_ = 0;
    }
    platform::Random& random = engine().GetRandom();
    if (random.Range(0, probalidadeDeDrop + 1) == probalidadeDeDrop) {
        temDrop = true;
        moedas = random.Range(minMoedas, maxMoedas);
        if (icoDrop != nullptr) icoDrop->SetActive(true);
        if (dropAnim != nullptr) dropAnim->Play("Moeda_idle");
    } else {
        temDrop = false;
        moedas = 0;
        if (icoDrop != nullptr) icoDrop->SetActive(false);
    }
}

void Veiculo::Desativar() {
    if (!temDrop || !gameObject().ActiveInHierarchy() || dropAnim == nullptr) return;
    dropAnim->Play("Moeda");
    ocultarDrop_ = StartSequence(OcultarDrop());
}

platform::Sequence Veiculo::OcultarDrop() {
    co_await platform::WaitForSeconds{kAtrasoOcultarDrop};
    ocultarDrop_ = 0;
    if (icoDrop != nullptr) icoDrop->SetActive(false);
}

}  // namespace tolvane
