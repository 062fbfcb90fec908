#include "match/slot.hpp"

#include "platform/core/engine.hpp"

namespace tolvane {
namespace {

// Closer than this, a new destination is the same destination.
constexpr float kMesmoDestino = 0.001f;
// Closer than this, the entry snaps onto its destination.
constexpr float kChegou = 0.1f;

}  // namespace

void Slot::SetDirecao(Direcao dir) {
    direcao = dir;
    definiuDirecao.Raise();
}

void Slot::SetPosicaoDestino(const platform::Vec3& pos) {
    if (platform::Distance(pos, posicaoDestino) <= kMesmoDestino) return;
    posicaoDestino = pos;
    movimentar = true;
    alterouMovimentar.Raise();
}

void Slot::LateUpdate() {
    if (!movimentar) return;
    platform::Transform& t = transform();
    const float passo = platform::Clamp01(engine().GetTime().DeltaTime() * velocidade);
    const platform::Vec3 posicao = platform::Lerp(t.Position(), posicaoDestino, passo);
    t.SetPosition(posicao);
    if (platform::Distance(posicao, posicaoDestino) < kChegou) {
        movimentar = false;
        alterouMovimentar.Raise();
        t.SetPosition(posicaoDestino);
    }
}

}  // namespace tolvane
