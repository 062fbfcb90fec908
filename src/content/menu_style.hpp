#pragma once

#include "platform/math/math.hpp"

namespace content::style {

// The menu's and the shop's colours: dark glass panels, bright rounded-looking buttons.
inline constexpr platform::Color kVeu{0.0f, 0.0f, 0.0f, 0.7f};        // dims the screen behind a window
inline constexpr platform::Color kPainel{0.09f, 0.12f, 0.22f, 1.0f};  // a window
inline constexpr platform::Color kFaixa{0.05f, 0.07f, 0.14f, 0.75f};  // a bar behind counters
inline constexpr platform::Color kVerde{0.25f, 0.78f, 0.35f, 1.0f};
inline constexpr platform::Color kAmarelo{0.98f, 0.78f, 0.18f, 1.0f};
inline constexpr platform::Color kVermelho{0.9f, 0.3f, 0.28f, 1.0f};
inline constexpr platform::Color kAzul{0.25f, 0.55f, 0.95f, 1.0f};
inline constexpr platform::Color kClaro{0.94f, 0.94f, 0.97f, 1.0f};
inline constexpr platform::Color kEscuro{0.1f, 0.1f, 0.14f, 1.0f};
inline constexpr platform::Color kOuro{1.0f, 0.82f, 0.15f, 1.0f};
inline constexpr platform::Color kTexto{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr platform::Color kTextoSuave{0.8f, 0.85f, 0.95f, 1.0f};

}  // namespace content::style
