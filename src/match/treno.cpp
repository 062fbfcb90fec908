#include "match/treno.hpp"

#include "match/veiculo_variavel.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

void Treno::OnCreate() {
    if (VeiculoVariavel* v = veiculo.Get()) {
        Listen(v->definiuDirecao, [this] { AtualizarSaco(); });
    }
}

void Treno::OnEnable() {
    if (duendeAnimator != nullptr) duendeAnimator->SetBool("no_treno", true);
}

void Treno::AtualizarSaco() {
    VeiculoVariavel* v = veiculo.Get();
    if (v == nullptr) return;
    const bool comSaco = v->GetDirecao() == Direcao::DIREITA;
    if (posMoeda != nullptr)
        posMoeda->transform().SetLocalPosition(comSaco ? posMoedaComSaco : posMoedaSemSaco);
    if (sacoPresente != nullptr) sacoPresente->SetActive(comSaco);
    v->AtualizarPosMoeda();
    AtualizarRena();
}

void Treno::AtualizarRena() {
    if (renaMeshRenderer == nullptr || texturas.empty()) return;
    const int i = engine().GetRandom().Range(0, static_cast<int>(texturas.size()));
    renaMeshRenderer->material().mainTexture = texturas[static_cast<std::size_t>(i)];
}

}  // namespace tolvane
