#include "scenery/personagem_cenario.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"

namespace tolvane {

namespace {
// Close enough to the destination to stand.
constexpr float kChegada = 1.0f;
}  // namespace

void PersonagemCenario::Start() {
    platform::Random& random = engine().GetRandom();
    transform().SetEulerAngles(platform::Vec3{0.0f, static_cast<float>(random.Range(0, 360)), 0.0f});
    startPos = transform().Position();
    posDestino = startPos;
    // Declared now, so the first walk in the middle of a match adds no parameter.
    if (animator != nullptr) animator->SetBool("andar", false);
    AoIniciar();
    StartSequence(Ciclo());
}

platform::Sequence PersonagemCenario::Ciclo() {
    for (;;) {
        const Parada parada = SortearParada();
        co_await platform::WaitForSeconds{parada.primeira};
        if (parada.segunda >= 0.0f) {
            MeioDaParada();
            co_await platform::WaitForSeconds{parada.segunda};
        }

        // A point too near is no walk at all: draw again, once a frame, until one is far enough.
        posDestino = ObterPorDestino();
        while (platform::Distance(transform().Position(), posDestino) < raioCaminhada * 0.5f) {
            co_await platform::WaitForEndOfFrame{};
            posDestino = ObterPorDestino();
        }

        if (animator != nullptr) animator->SetBool("andar", true);
        while (Caminhar()) co_await platform::WaitForEndOfFrame{};
        if (rb != nullptr) rb->velocity = platform::Vec3{0.0f};
        if (animator != nullptr) animator->SetBool("andar", false);
    }
}

bool PersonagemCenario::Caminhar() {
    const platform::Vec3 posicao = transform().Position();
    if (platform::Distance(posicao, posDestino) <= kChegada) return false;
    const platform::Vec3 direcao = platform::Normalize(posDestino - posicao);
    if (rb != nullptr) rb->velocity = direcao * velocidade;
    const float fator = engine().GetTime().FixedDeltaTime() * velocidade * 2.0f;
    transform().SetRotation(platform::Slerp(transform().Rotation(), platform::LookRotation(direcao), fator));
    return true;
}

}  // namespace tolvane
