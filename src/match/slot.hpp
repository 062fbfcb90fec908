#pragma once

#include "base/match_types.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/math/math.hpp"

namespace tolvane {

// Base of every queue entry: knows the side it faces and glides towards the destination the
// match controller gives it.
class Slot : public platform::Component {
  public:
    float velocidade = 20.0f;
    Direcao direcao = Direcao::ESQUERDA;
    platform::Vec3 posicaoDestino{0.0f};
    bool movimentar = false;
    // Raised on every SetDirecao.
    platform::Event<> definiuDirecao;
    // Raised whenever movimentar changes.
    platform::Event<> alterouMovimentar;

    bool GetMovimentar() const { return movimentar; }
    void SetDirecao(Direcao dir);
    Direcao GetDirecao() const { return direcao; }
    void SetPosicaoDestino(const platform::Vec3& pos);
    const platform::Vec3& GetPosicaoDestino() const { return posicaoDestino; }

  protected:
    void LateUpdate() override;
};

}  // namespace tolvane
