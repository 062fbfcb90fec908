#include "content/safe_area_margin.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace content {

void MargemSegura::Update() {
    auto* rect = GetComponent<platform::RectTransform>();
    const platform::Canvas* canvas = platform::Canvas::RootOf(gameObject());
    if (rect == nullptr || canvas == nullptr) return;
    if (!posicaoDaCena_) posicaoDaCena_ = rect->anchoredPosition;
    const platform::Screen& screen = engine().GetScreen();
    const float escala = canvas->ScaleFactor(screen);
    if (escala <= 0.0f) return;
    const platform::Screen::Insets& margem = screen.safeArea;
    platform::Vec2 afastamento{0.0f};
    if (rect->anchorMin.x == 0.0f && rect->anchorMax.x == 0.0f) afastamento.x = margem.left;
    if (rect->anchorMin.x == 1.0f && rect->anchorMax.x == 1.0f) afastamento.x = -margem.right;
    if (rect->anchorMin.y == 0.0f && rect->anchorMax.y == 0.0f) afastamento.y = margem.bottom;
    if (rect->anchorMin.y == 1.0f && rect->anchorMax.y == 1.0f) afastamento.y = -margem.top;
    rect->anchoredPosition = *posicaoDaCena_ + afastamento / escala;
}

void ManterNaAreaSegura(platform::GameObject& widget) {
    if (widget.GetComponent<MargemSegura>() == nullptr) widget.AddComponent<MargemSegura>();
}

}  // namespace content
