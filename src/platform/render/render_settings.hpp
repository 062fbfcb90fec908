#pragma once

#include "platform/math/math.hpp"

namespace platform {

// Scene-wide look and quality as the game asks for it. The quality is a request: the backend grants
// what its renderer affords (RenderAllowance in the backend) and the renderer draws with that.
struct RenderSettings {
    Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1.0f};
    // 0 no shadows, 1 hard shadows only, 2 hard and soft shadows.
    int shadowQuality = 1;
    // Samples per pixel asked for the cameras' 3D picture, for smooth edges (0 or 1: none). The
    // backend may grant fewer (a software renderer: none), the GL fewer still. The UI is drawn
    // over it without.
    int antiAliasing = 0;
    // Soft shadow edges asked for: four filtered lookups of the shadow map blended (a soft ramp);
    // without, one (a narrower ramp, cheaper on every lit pixel).
    bool softShadows = true;
    // Mirrored cameras draw with inverted back-face culling for their pass.
    bool invertCulling = false;
};

}  // namespace platform
