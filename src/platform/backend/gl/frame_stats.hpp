#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// What the last presented frame drew.
struct FrameStats {
    int cameras = 0;
    int samples = 0;          // per pixel of the 3D picture, as granted (0: no multisampling)
    int renderersDrawn = 0;   // after culling, all cameras
    int drawCalls = 0;        // scene and UI, shadow passes included
    int sceneDrawCalls = 0;   // of them, the scene's (shadow passes included)
    int scenesKept = 0;       // cameras whose picture of the frame before was shown again, not drawn
    bool shownAgain = false;  // nothing changed: the frame before stays on the window, not drawn again
    int uiQuads = 0;
    std::size_t cachedTexts = 0;
    std::size_t cachedMeshes = 0;
    std::size_t cachedGeometries = 0;  // distinct mesh contents: identical meshes share one upload
    std::size_t cachedTextures = 0;
    int channelsPlaying = 0;     // sound channels busy when the frame was shown
    std::int64_t triangles = 0;  // scene triangles sent, shadow passes included
    std::int64_t shadowTriangles = 0;
    int shadowMapsDrawn = 0;  // shadow maps drawn from scratch (all casters, or the still ones)
    int shadowMapsKept = 0;   // frames that reused the still casters' map and drew only the moving ones
    // With timed passes, milliseconds of each pass up to its GL finish.
    double shadowMs = 0.0;
    double sceneMs = 0.0;  // the lit pass, the shadow map's part excluded
    double uiMs = 0.0;
    double presentMs = 0.0;  // sound, screenshot and the buffer swap
};

}  // namespace platform
