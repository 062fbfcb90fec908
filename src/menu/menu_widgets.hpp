#pragma once

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/game_config.hpp"

namespace tolvane::menu_ui {

// Show or hide a widget the scene may lack.
inline void Mostrar(platform::Component* widget, bool mostrar) {
    if (widget != nullptr) widget->gameObject().SetActive(mostrar);
}

inline void Mostrar(platform::GameObject* objeto, bool mostrar) {
    if (objeto != nullptr) objeto->SetActive(mostrar);
}

inline bool Visivel(const platform::Component* widget) {
    return widget != nullptr && widget->gameObject().ActiveSelf();
}

inline bool Visivel(const platform::GameObject* objeto) {
    return objeto != nullptr && objeto->ActiveSelf();
}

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
