#include "content/carousel_swipe.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_raycast.hpp"

namespace content {
namespace {

// Whether a tap at the arrow's middle would reach it: shown, pressable and not covered.
bool AoAlcance(const platform::Engine& engine, platform::Button* seta) {
    if (seta == nullptr || !seta->gameObject().ActiveInHierarchy()) return false;
    const auto rect = platform::ComputeScreenRect(seta->gameObject(), engine.GetScreen());
    if (!rect) return false;
    return platform::SelectableAt(engine, engine.GetScreen(), rect->windowPixels.Center()) == seta;
}

}  // namespace

void DeslizarCarrossel::Update() {
    const platform::Screen& screen = engine().GetScreen();
    const float distancia = kDistanciaCss * (screen.dpi > 0.0f ? screen.dpi / 96.0f : 1.0f);
    for (const platform::PointerEvent& evento : engine().GetInput().PointerEvents()) {
        if (evento.phase == platform::PointerPhase::Down) {
            // The first finger down is the one that may swipe; others are taps of their own.
            if (!inicio_) {
                inicio_ = evento.position;
                dedo_ = evento.pointerId;
            }
            continue;
        }
        if (!inicio_ || evento.pointerId != dedo_) continue;
        const platform::Vec2 percurso = evento.position - *inicio_;
        inicio_.reset();
        if (std::abs(percurso.x) < distancia || std::abs(percurso.x) < 2.0f * std::abs(percurso.y)) continue;
        // A finger moving left brings the next level in from the right.
        platform::Button* seta = percurso.x < 0.0f ? setaDireita : setaEsquerda;
        if (AoAlcance(engine(), seta)) seta->Click();
    }
}

}  // namespace content
