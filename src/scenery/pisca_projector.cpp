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

// The pair lit at start is drawn in its first two frames; the turn comes at the end of every
// second frame, so each new pair is drawn from the frame after.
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
