#include "platform/ui/selection_rim.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace platform {
namespace {

// Four strips `width` wide whose inner edges lie `out` outside the parent's rectangle; the top and
// bottom ones run over the corners.
void Frame(Engine& engine, GameObject& parent, float out, float width, Color color) {
    struct Strip {
        Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    const float span = 2.0f * (out + width);
    const Strip strips[] = {
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, -out}, {span, width}},
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, out}, {span, width}},
        {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.5f}, {-out, 0.0f}, {width, 2.0f * out}},
        {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {out, 0.0f}, {width, 2.0f * out}},
    };
    for (const Strip& strip : strips) {
        GameObject& object = engine.CreateObject("faixaAro", &parent.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = strip.anchorMin;
        rect.anchorMax = strip.anchorMax;
        rect.pivot = strip.pivot;
        rect.anchoredPosition = strip.position;
        rect.sizeDelta = strip.size;
        auto& image = object.AddComponent<Image>();
        image.color = color;
        image.raycastTarget = false;
    }
}

}  // namespace

void SelectionRim::Prepare(Engine& engine, GameObject& parking) {
    if (rim_.Get() != nullptr) return;
    GameObject* rim = nullptr;
    engine.Build([&] {
        rim = &engine.CreateObject("aroSelecao", &parking.transform());
        rim->AddComponent<RectTransform>().FillParent();
        Frame(engine, *rim, kGap + kBand, kEdge, kDark);
        Frame(engine, *rim, kGap, kBand, kBright);
        rim->SetActive(false);
    });
    rim_.Reset(rim);
}

void SelectionRim::Show(Engine& engine, GameObject* target) {
    GameObject* rim = rim_.Get();
    if (target == nullptr) {
        if (rim != nullptr && rim->ActiveSelf()) rim->SetActive(false);
        return;
    }
    // Gone with a widget it was on: made again.
    if (rim == nullptr) {
        Prepare(engine, *target);
        rim = rim_.Get();
        if (rim == nullptr) return;
    }
    // Made the widget's last child, so it is drawn over the widget's own pictures and caption.
    if (rim->transform().Parent() != &target->transform())
        rim->transform().SetParent(&target->transform(), false);
    if (!rim->ActiveSelf()) rim->SetActive(true);
}

}  // namespace platform
