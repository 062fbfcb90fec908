#include "scenery/pisca_projector.hpp"

#include "platform/core/engine.hpp"

namespace tolvane {

namespace {
void Mostrar(platform::GameObject* projector, bool aceso) {
    if (projector != nullptr) projector->SetActive(aceso);
}
}  // namespace

void PiscaProjector::Start() {
    StartSequence(Piscar());
}

platform::Sequence PiscaProjector::Piscar() {
    for (;;) {
        Acender(true);
        co_await platform::WaitForEndOfFrame{};
        co_await platform::WaitForEndOfFrame{};
        Acender(false);
        co_await platform::WaitForEndOfFrame{};
        co_await platform::WaitForEndOfFrame{};
    }
}

void PiscaProjector::Acender(bool primeiroPar) {
    Mostrar(projectorA, primeiroPar);
    Mostrar(projectorB, primeiroPar);
    Mostrar(projectorC, !primeiroPar);
    Mostrar(projectorD, !primeiroPar);
}

}  // namespace tolvane
