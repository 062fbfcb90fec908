#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/gl_api.hpp"
#include "platform/backend/sdl/gl_program.hpp"
#include "platform/backend/sdl/shadow_cache.hpp"
#include "platform/math/math.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

class Camera;
class Engine;
class GpuResourceCache;
class Light;
class Renderer;
struct FrameStats;
struct GpuMesh;

// The pixels a camera draws into: its viewport (fractions of the window) in the window's size.
struct ViewportPixels {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};
ViewportPixels CameraViewport(const Camera& camera, int width, int height);

// Draws one camera's view of the scene: every enabled mesh renderer it sees, lit by the main
// directional light and the ambient colour, opaque ones first (grouped by mesh and texture and drawn
// instanced), then transparent ones back to front. With shadows on (quality 1 or more and a light
// that casts them) a shadow map is drawn from the light first; the casters that stand still are
// drawn into a second map that is kept while they and the light stay put, so a frame only copies it
// and adds the moving ones.
class SceneRenderer {
  public:
    static constexpr int kShadowMapSize = 1024;

    // Null with the reason in `error` when the shaders do not build.
    static std::unique_ptr<SceneRenderer> Create(const GlApi& gl, GpuResourceCache& cache,
                                                 std::string& error);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Draws into `target`'s `width` x `height` pixels (0: the window's framebuffer).
    void Render(Engine& engine, Camera& camera, int width, int height, GLuint target, FrameStats& stats);
    // The shadow pass waits for the GL and its time goes into FrameStats::shadowMs.
    void SetTimePasses(bool on) { timePasses_ = on; }
    // Off: every caster is drawn into the shadow map every frame (for comparing).
    void SetKeepStillShadows(bool on) { keepStill_ = on; }

  private:
    static constexpr int kInstanceFloats = 28;
    struct Item {
        const GpuMesh* mesh;
        GLuint texture;
        float depth;  // along the camera's view, for sorting
        BoundingBox world;
        bool visible;
        bool caster;
        bool still;  // a caster that has stood still: it goes into the kept shadow map
        bool transparent;
        Mat4 model;
        std::array<float, kInstanceFloats> instance;  // model matrix, tint, texture transform, emission
    };
    enum class Casters { All, Still, Moving };

    SceneRenderer(const GlApi& gl, GpuResourceCache& cache);
    bool Init(std::string& error);
    void Collect(Engine& engine, const Mat4& viewProjection, const Mat4& view, bool shadows);
    const Light* MainLight(Engine& engine);
    // Draws the shadow map; returns the depth texture the lit pass samples.
    GLuint DrawShadows(const Mat4& lightViewProjection, FrameStats& stats);
    void DrawShadowMap(GLuint framebuffer, Casters which, bool clear, const Mat4& lightViewProjection,
                       FrameStats& stats);
    // Reorders order_ (sorted by mesh and texture) so runs of the same mesh and texture come
    // nearest first: what is in front hides what is behind before it is shaded.
    void OrderRunsFrontToBack();
    // Draws order_'s items in runs of the same mesh and texture.
    void DrawRuns(bool bindTextures, FrameStats& stats);
    void SetInstancePointers(GLintptr offset);

    const GlApi& gl_;
    GpuResourceCache& cache_;
    struct LitProgram {
        GlProgram program;
        GLint viewProjection = -1;
        GLint lightViewProjection = -1;
        GLint lightDirection = -1;
        GLint lightColor = -1;
        GLint ambient = -1;
        GLint shadowNormalOffset = -1;
    };
    LitProgram lit_[2];  // without and with the shadow lookup
    GlProgram depth_;
    GLint depthLightViewProjection_ = -1;
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint shadowFramebuffer_ = 0;
    GLuint shadowMap_ = 0;
    GLuint keptFramebuffer_ = 0;
    GLuint keptMap_ = 0;  // depths of the still casters
    bool shadowsAvailable_ = false;
    bool keepAvailable_ = false;
    bool keepStill_ = true;
    bool timePasses_ = false;
    ShadowCasterCache shadowCache_;

    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> reordered_;
    struct Run {
        std::size_t start;
        std::size_t end;
        float nearest;
    };
    std::vector<Run> runs_;
    std::vector<float> instances_;
};

}  // namespace platform
