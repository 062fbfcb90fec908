#include "scenery/pisca_projector.hpp"

#include "platform/core/engine.hpp"

namespace tolvane {

namespace {
void Mostrar(platform::GameObject* projector, bool aceso) {
    if (projector != nullptr) projector->SetActive(aceso);
}
}  // namespace

void PiscaProjector::Start() {
    primeiroPar_ = true;
    Acender(primeiroPar_);
}

// The pair lit at start is drawn in the first two frames; from then on the other pair takes over
// as every third, fifth, seventh... frame begins, so each pair is drawn in two frames running.
void PiscaProjector::Update() {
    ++quadros_;
    if (quadros_ > 1 && quadros_ % 2 == 1) {
        primeiroPar_ = !primeiroPar_;
        Acender(primeiroPar_);
    }
}

void PiscaProjector::Acender(bool primeiroPar) {
    Mostrar(projectorA, primeiroPar);
    Mostrar(projectorB, primeiroPar);
    Mostrar(projectorC, !primeiroPar);
    Mostrar(projectorD, !primeiroPar);
}

}  // namespace tolvane
