#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/tipo_item_inventario.hpp"

namespace tolvane {

// One product of the store: the game's own code (the key of a delivery), what it gives, and its id
// on each store.
struct ProdutoIAP {
    std::string codigo;
    std::int32_t quantidade = 0;
    // Filled by a store service; none exists in this edition, so they stay unset.
    std::optional<std::string> custo;
    std::optional<std::string> nome;
    std::optional<std::string> descricao;
    std::string codGooglePlay;
    std::string codAppStore;
    std::string codWindowsStore;
    std::string codAmazonStore;
    std::string codSamsungApps;
    TipoItemInventario tipoNoInventario = TipoItemInventario::INDEFINIDO;

    // The product's id on the store of this build; the game's code for any other store.
    const std::string& GetCodigoLoja() const;
};

}  // namespace tolvane
