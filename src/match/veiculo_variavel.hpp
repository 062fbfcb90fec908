#pragma once

#include <vector>

#include "match/veiculo.hpp"

namespace tolvane {

class VeiculoVariavelHelper;

// A vehicle that shows one of several looks, drawn at random.
class VeiculoVariavel : public Veiculo {
  public:
    std::vector<VeiculoVariavelHelper*> veiculos;
    VeiculoVariavelHelper* veiculoAtivo = nullptr;

    void Reiniciar() override;
    void Desativar() override;
    // Moves the coin icon to the shown look's coin point.
    void AtualizarPosMoeda();

  protected:
    void Start() override;
};

}  // namespace tolvane
