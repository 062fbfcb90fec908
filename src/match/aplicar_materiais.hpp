#pragma once

#include <memory>
#include <vector>

#include "platform/render/material.hpp"

namespace tolvane {

// Material i to renderer i, only when both lists are given in full: lists of other lengths are
// left alone rather than applied in part.
template <typename R>
void AplicarPorIndice(const std::vector<R*>& renderers,
                      const std::vector<std::shared_ptr<platform::Material>>& materiais) {
    if (renderers.empty() || renderers.size() != materiais.size()) return;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (renderers[i] != nullptr) renderers[i]->SetSharedMaterial(materiais[i]);
    }
}

}  // namespace tolvane
