#pragma once

#include "platform/math/math.hpp"

namespace platform {

// Scene-wide look and quality: what the game may set, what the renderer reads.
struct RenderSettings {
    Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
    // 0 no shadows, 1 hard shadows only, 2 hard and soft shadows.
    int shadowQuality = 1;
    // Samples per pixel the cameras' 3D picture is drawn with, for smooth edges (0 or 1: none;
    // the GL may give fewer). The UI is drawn over it without.
    int antiAliasing = 0;
    // Shadow edges: four filtered lookups blended (a soft ramp), or one (a narrower ramp, cheaper
    // on every lit pixel).
    bool softShadows = true;
    // Mirrored cameras draw with inverted back-face culling for their pass.
    bool invertCulling = false;
};

}  // namespace platform
