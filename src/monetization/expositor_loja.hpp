#pragma once

#include "base/tipo_item_inventario.hpp"
#include "platform/core/component.hpp"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tolvane {

// One product display slot of the shop. Nothing fills it until a store service lists products.
class ExpositorLoja : public platform::Component {
  public:
    platform::Text* textoNomeProduto = nullptr;
    platform::Text* textoPrecoProduto = nullptr;
    platform::Button* botaoComprar = nullptr;
    TipoItemInventario tipo = TipoItemInventario::INDEFINIDO;

    ExpositorLoja* GetInstance() { return this; }
};

}  // namespace tolvane
