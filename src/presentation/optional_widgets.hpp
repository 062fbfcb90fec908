#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"

namespace tolvane::widgets {

// The screens' widgets come from the scene, which may leave any of them out: these do nothing
// for a missing one.

inline void Mostrar(platform::GameObject* objeto, bool mostrar) {
    if (objeto != nullptr) objeto->SetActive(mostrar);
}

inline void Mostrar(const platform::Component* widget, bool mostrar) {
    if (widget != nullptr) widget->gameObject().SetActive(mostrar);
}

inline bool Visivel(const platform::GameObject* objeto) {
    return objeto != nullptr && objeto->ActiveSelf();
}

inline bool Visivel(const platform::Component* widget) {
    return widget != nullptr && widget->gameObject().ActiveSelf();
}

inline void Escrever(platform::Text* label, const std::string& texto) {
    if (label != nullptr) label->text = texto;
}

}  // namespace tolvane::widgets
