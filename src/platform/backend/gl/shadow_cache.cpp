/*
 * Counts how long casters keep the same mesh and matrix, and compares the still ones with the set
 * last drawn. Each frame's tracks are looked up in the previous frame's sorted list. Decide may
 * swap the still list away, so BeginStillSet must come before the next frame's AddStill calls.
 */
#include "platform/backend/gl/shadow_cache.hpp"

#include <algorithm>

namespace platform {

// A new key or any change restarts the count at 0, so the 31st identical frame in a row is the
// first to return true.
bool ShadowCasterCache::Track(const void* key, std::uint64_t mesh, const Mat4& model) {
    const auto found = std::lower_bound(tracks_.begin(), tracks_.end(), key,
                                        [](const Tracked& t, const void* k) { return t.key < k; });
    int stillFrames = 0;
    if (found != tracks_.end() && found->key == key && found->mesh == mesh && found->model == model) {
        stillFrames = std::min(found->stillFrames + 1, kStillFrames);
    }
    next_.push_back(Tracked{key, mesh, model, stillFrames});
    return stillFrames >= kStillFrames;
}

void ShadowCasterCache::EndTracking() {
    std::sort(next_.begin(), next_.end(), [](const Tracked& a, const Tracked& b) { return a.key < b.key; });
    tracks_.swap(next_);
    next_.clear();
}

void ShadowCasterCache::BeginStillSet() {
    still_.clear();
}

void ShadowCasterCache::AddStill(std::uint64_t mesh, const Mat4& model) {
    still_.push_back(Still{mesh, model});
}

ShadowCasterCache::Plan ShadowCasterCache::Decide(const Mat4& lightViewProjection) {
    // A light (or camera) that moves every frame would redraw the kept map every frame: no gain.
    const bool lightSteady = lightViewProjection == lastLight_;
    lastLight_ = lightViewProjection;
    if (!lightSteady || still_.empty()) {
        keptValid_ = false;
        return Plan::DrawAll;
    }
    // Vector equality is ordered: the same casters added in another order force a redraw.
    if (keptValid_ && keptLight_ == lightViewProjection && kept_ == still_) return Plan::UseKept;
    kept_.swap(still_);
    keptLight_ = lightViewProjection;
    keptValid_ = true;
    return Plan::RedrawKept;
}

}  // namespace platform
