#pragma once

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/game_config.hpp"
#include "presentation/optional_widgets.hpp"

namespace tolvane::menu_ui {

using widgets::Mostrar;
using widgets::Visivel;

// The settings, or none at all (an engine without services): every reader then gets its default.
inline const platform::GameConfig& Configuracao(platform::Engine& engine) {
    static const platform::GameConfig nenhuma;
    const auto& config = engine.GetServices().config;
    return config ? *config : nenhuma;
}

// The selected UI element is this widget's object.
inline bool E(const platform::GameObject* selecionado, const platform::Component* widget) {
    return selecionado != nullptr && widget != nullptr && selecionado == &widget->gameObject();
}

}  // namespace tolvane::menu_ui
