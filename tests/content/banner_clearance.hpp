#pragma once

#include <set>
#include <string>

#include "content/services_overlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"

namespace content::testing {

// The active buttons under `root`, split into those a press reaches and those the host's banner strip
// covers (any part of them), on the screen as it is now. The banner must be shown.
struct BannerClearance {
    std::set<std::string> shown;
    std::set<std::string> covered;
};

inline BannerClearance ButtonsUnderTheBanner(platform::Engine& engine, const platform::GameObject& root) {
    BannerClearance result;
    const platform::GameObject* faixa = engine.FindObject("faixaBanner");
    if (faixa == nullptr) return result;
    const auto banner = platform::ComputeScreenRect(*faixa, engine.GetScreen());
    if (!banner) return result;
    for (const platform::Button* button : engine.FindObjectsOfType<platform::Button>()) {
        const platform::GameObject& object = button->gameObject();
        if (!object.ActiveInHierarchy() || !object.transform().IsChildOf(root.transform())) continue;
        const auto rect = platform::ComputeScreenRect(object, engine.GetScreen());
        if (!rect) continue;
        result.shown.insert(object.Name());
        const bool apart = rect->pixels.min.y >= banner->pixels.max.y ||
                           rect->pixels.max.x <= banner->pixels.min.x ||
                           rect->pixels.min.x >= banner->pixels.max.x;
        if (!apart) result.covered.insert(object.Name());
    }
    return result;
}

}  // namespace content::testing
