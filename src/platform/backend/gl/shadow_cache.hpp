#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/math.hpp"

namespace platform {

// Decides when the shadow map of the casters that stand still can be kept from frame to frame, so
// only the moving ones (vehicles) are drawn again. A caster counts as still once it has kept its
// mesh and place for kStillFrames frames; the kept map holds while the light's matrix and the list
// of still casters (mesh and place each) are exactly those it was drawn with. Depths are combined by
// the nearest one winning, so the kept map plus the moving casters is the map of all of them.
//
// No GL here: the scene renderer asks, and draws.
class ShadowCasterCache {
  public:
    // About half a second: a vehicle waiting briefly at the gate stays a moving caster.
    static constexpr int kStillFrames = 30;

    enum class Plan {
        DrawAll,     // the light moved, or nothing stands still: every caster into the map, nothing kept
        RedrawKept,  // draw the still casters into the kept map first, then as UseKept
        UseKept,     // the kept map holds: start from it and draw only the moving casters
    };

    // Tracking, once a frame for every caster (`key`: its renderer, `mesh`: the geometry's upload id):
    // true when it has stood still long enough.
    bool Track(const void* key, std::uint64_t mesh, const Mat4& model);
    // Forgets casters not tracked since the last call.
    void EndTracking();

    // This frame's still casters that reach the map, then the plan for drawing it.
    void BeginStillSet();
    void AddStill(std::uint64_t mesh, const Mat4& model);
    Plan Decide(const Mat4& lightViewProjection);

    // The kept map no longer holds (e.g. the shadows went off).
    void Forget() { keptValid_ = false; }

  private:
    struct Tracked {
        const void* key;
        std::uint64_t mesh;
        Mat4 model;
        int stillFrames;
    };
    struct Still {
        std::uint64_t mesh;
        Mat4 model;
        bool operator==(const Still&) const = default;
    };

    std::vector<Tracked> tracks_;  // last frame's, by key
    std::vector<Tracked> next_;
    std::vector<Still> still_;
    std::vector<Still> kept_;
    Mat4 keptLight_{0.0f};
    Mat4 lastLight_{0.0f};
    bool keptValid_ = false;
};

}  // namespace platform
