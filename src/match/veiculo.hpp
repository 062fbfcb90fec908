#pragma once

#include <cstdint>

#include "match/slot.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class Animation;
class GameObject;
}  // namespace platform

namespace tolvane {

// A vehicle in the queue: may carry coins, and has a waiting and a passed look.
class Veiculo : public Slot {
  public:
    Veiculo();

    // Coin drop chance: 1 in probalidadeDeDrop + 1.
    std::int32_t probalidadeDeDrop = 10;
    std::int32_t minMoedas = 5;
    // One more than the most coins in a drop.
    std::int32_t maxMoedas = 20;
    // The coin icon, with an Animation holding "Moeda_idle" and "Moeda".
    platform::GameObject* icoDrop = nullptr;
    bool temDrop = false;
    std::int32_t moedas = 0;
    platform::Animation* dropAnim = nullptr;

    bool TemDrop() const { return temDrop; }
    int GetMoedas() const { return moedas; }
    // New coin roll and the waiting look.
    virtual void Reiniciar();
    // The passed look, horn and coin animation.
    virtual void Desativar();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    platform::Sequence OcultarDrop();

    platform::SequenceId ocultarDrop_ = 0;
};

}  // namespace tolvane
