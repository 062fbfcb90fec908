#include "scenery/fantasma.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"

namespace tolvane {

namespace {
constexpr float kPrimeiraEspera = 5.0f;
constexpr float kArea = 10.0f;      // spots lie within this many units of the origin on x and z
constexpr float kRitmoFade = 0.5f;  // opacity per second, in and out
// Float frame times summed in a double can land a hair short of the wanted moment.
constexpr double kFolga = 1e-6;
}  // namespace

void Fantasma::Start() {
    DefinirAlfa(0.0f);
    Esperar(kPrimeiraEspera);
}

void Fantasma::Reposicionar() {
    platform::Random& random = engine().GetSceneryRandom();
    float x = 0.0f;
    float z = 0.0f;
    // On an axis there is no quadrant to choose a heading from.
    do {
        x = random.Range(-kArea, kArea);
        z = random.Range(-kArea, kArea);
    } while (x == 0.0f || z == 0.0f);
    posInicial = platform::Vec3{x, 0.0f, z};

    // Along z (forward on the right half, backward on the left) or along x (leftwards in front of
    // the x axis, rightwards behind it), even chances.
    float rumo = 0.0f;
    if (random.Range(0, 2) == 1) {
        rumo = x > 0.0f ? 0.0f : 180.0f;
    } else {
        rumo = z > 0.0f ? -90.0f : 90.0f;
    }
    transform().SetEulerAngles(platform::Vec3{0.0f, rumo, 0.0f});
    transform().SetPosition(posInicial);
    DefinirAlfa(0.0f);
    esperando_ = false;
    vagar = true;
}

void Fantasma::Update() {
    const platform::Time& time = engine().GetTime();
    if (!vagar) {
        if (esperando_ && time.FrameCount() > quadroDaEspera_ && time.GameTime() + kFolga >= ate_)
            Reposicionar();
        return;
    }
    const float dt = time.DeltaTime();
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
    vagar = false;
    fadeOut = false;
    Esperar(intervaloAparicoes);
}

void Fantasma::Esperar(float segundos) {
    const platform::Time& time = engine().GetTime();
    ate_ = time.GameTime() + static_cast<double>(segundos);
    quadroDaEspera_ = time.FrameCount();
    esperando_ = true;
}

void Fantasma::DefinirAlfa(float alfa) {
    alfa_ = alfa;
    // Always white: only the opacity changes.
    if (meshRenderer != nullptr) meshRenderer->material().color = platform::Color{1.0f, 1.0f, 1.0f, alfa};
}

}  // namespace tolvane
