#include "scenery/fantasma.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

namespace {
constexpr float kPrimeiraEspera = 5.0f;
constexpr float kArea = 10.0f;      // spots lie within this many units of the origin on x and z
constexpr float kRitmoFade = 0.5f;  // opacity per second, in and out

bool Escondido(const void* fantasma) {
    return !static_cast<const Fantasma*>(fantasma)->vagar;
}
}  // namespace

void Fantasma::Start() {
    DefinirAlfa(0.0f);
    StartSequence(Aparicoes());
}

platform::Sequence Fantasma::Aparicoes() {
    co_await platform::WaitForSeconds{kPrimeiraEspera};
    for (;;) {
        Reposicionar();
        co_await platform::WaitUntil{&Escondido, this};
        co_await platform::WaitForSeconds{intervaloAparicoes};
    }
}

void Fantasma::Reposicionar() {
    platform::Random& random = engine().GetRandom();
    float x = 0.0f;
    float z = 0.0f;
    // On an axis there is no quadrant to choose a heading from.
    do {
        x = random.Range(-kArea, kArea);
        z = random.Range(-kArea, kArea);
    } while (x == 0.0f || z == 0.0f);
    posInicial = platform::Vec3{x, 0.0f, z};

    // Either along z (forward on the right half, backward on the left) or along x, towards the
    // z axis' side it is not on.
    float rumo = 0.0f;
    if (random.Range(0, 2) == 1) {
        rumo = x > 0.0f ? 0.0f : 180.0f;
    } else {
        rumo = z > 0.0f ? -90.0f : 90.0f;
    }
    transform().SetEulerAngles(platform::Vec3{0.0f, rumo, 0.0f});
    transform().SetPosition(posInicial);
    DefinirAlfa(0.0f);
    vagar = true;
}

void Fantasma::Update() {
    if (!vagar) return;
    const float dt = engine().GetTime().DeltaTime();
    if (!fadeOut) {
        if (alfa_ < 1.0f) {
            DefinirAlfa(alfa_ + kRitmoFade * dt);
        } else {
            fadeOut = true;
        }
    } else if (alfa_ > 0.0f) {
        DefinirAlfa(alfa_ - kRitmoFade * dt);
    } else {
        Aguardar();
    }
    transform().Translate(transform().Forward() * (velocidade * dt));
}

void Fantasma::Aguardar() {
    // The appearance sequence sees the ghost hidden and waits out the interval.
    vagar = false;
    fadeOut = false;
}

void Fantasma::DefinirAlfa(float alfa) {
    alfa_ = alfa;
    // Always white: only the opacity changes.
    if (meshRenderer != nullptr) meshRenderer->material().color = platform::Color{1.0f, 1.0f, 1.0f, alfa};
}

}  // namespace tolvane
