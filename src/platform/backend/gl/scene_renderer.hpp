#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/gl/frame_inputs.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/gl_program.hpp"
#include "platform/backend/gl/merged_mesh.hpp"
#include "platform/backend/gl/shadow_cache.hpp"
#include "platform/backend/gl/shadow_fit.hpp"
#include "platform/math/math.hpp"
#include "platform/render/mesh.hpp"

namespace platform {

class Camera;
class Engine;
class GpuResourceCache;
class Light;
class Renderer;
struct FrameStats;
struct RenderSettings;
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
// directional light and the ambient colour, opaque ones first, then transparent ones back to front.
// Opaque ones are grouped by what their material gives the shader besides its colour (texture,
// texture transform, emission, flags) and by whether they stand still; a group of one mesh is drawn
// instanced, a group of several meshes is merged into one (see MergedMesh) - kept from frame to
// frame while the group stands still - and groups are drawn nearest first. With shadows on (quality
// 1 or more and a light that casts them) a shadow map is drawn from the light first; the casters
// that stand still are drawn into a second map that is kept while they and the light stay put, so a
// frame only copies it and adds the moving ones.
class SceneRenderer {
  public:
    static constexpr int kShadowMapSize = 1024;

    // Null with the reason in `error` when the shaders do not build.
    static std::unique_ptr<SceneRenderer> Create(const GlApi& gl, GpuResourceCache& cache,
                                                 std::string& error);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Draws into `target`'s `width` x `height` pixels (0: the window's framebuffer). With
    // `targetKept` (the target still holds the picture this renderer drew last, untouched), a view
    // whose every input - each drawn mesh and texture and its instance data, the camera, the light,
    // the settings, the size - is byte for byte the last one's is not drawn again; false then.
    bool Render(Engine& engine, Camera& camera, int width, int height, GLuint target, FrameStats& stats,
                bool targetKept = false);
    // The shadow pass waits for the GL and its time goes into FrameStats::shadowMs.
    void SetTimePasses(bool on) { timePasses_ = on; }
    // Off: every caster is drawn into the shadow map every frame (for comparing).
    void SetKeepStillShadows(bool on) { keepStill_ = on; }
    // Off: no meshes are merged, every group of the same mesh and texture is its own call (for comparing).
    void SetMergeMeshes(bool on) { merge_ = on; }
    // Whether the last view rendered had every input of the one before it.
    bool LastViewUnchanged() const { return lastViewUnchanged_; }
    // Merged meshes baked since the start (a steady scene bakes none).
    std::uint64_t MergeBakes() const { return mergeBakes_; }

  private:
    static constexpr int kInstanceFloats = MergedMesh::kInstanceFloats;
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
        const void* textureSource;                    // the texture's model and its version: its pixels, for
        std::uint64_t textureVersion;                 // telling a view from the last one
        std::array<float, kInstanceFloats> instance;  // model matrix, tint, texture transform, emission
    };
    enum class Casters { All, Still, Moving };
    enum class Pass { Opaque, Transparent, Shadow };
    // One draw call: a run of instances of one mesh, or a merged mesh with one instance.
    struct Draw {
        const GpuMesh* mesh;
        GLuint texture;
        std::size_t firstInstance;
        std::size_t instances;
        float nearest;
    };
    // A merged mesh kept for one group of one camera's pass.
    struct Merge {
        const Camera* camera;
        Pass pass;
        GLuint texture;
        std::array<float, 8> look;  // texture transform, emission and flags
        bool still;
        std::uint64_t lastUse;
        std::unique_ptr<MergedMesh> mesh;
    };

    SceneRenderer(const GlApi& gl, GpuResourceCache& cache);
    bool Init(std::string& error);
    // Writes into view_ everything the picture of this view depends on.
    void DescribeView(const Camera& camera, const Mat4& viewProjection, const Light* light, bool shadows,
                      const RenderSettings& settings, int width, int height);
    void Collect(Engine& engine, const Mat4& viewProjection, const Mat4& view, bool shadows);
    const Light* MainLight(Engine& engine);
    // Draws the shadow map; returns the depth texture the lit pass samples.
    GLuint DrawShadows(const Mat4& lightViewProjection, FrameStats& stats);
    void DrawShadowMap(GLuint framebuffer, Casters which, bool clear, const Mat4& lightViewProjection,
                       FrameStats& stats);
    // Turns order_'s items into draws_ and their instances: grouped (and merged) for the opaque and
    // shadow passes, nearest first for the opaque one; in order_'s order, runs of the same mesh and
    // texture only, for the transparent one.
    void PlanDraws(Pass pass, const Camera* camera, std::uint64_t frame);
    void AddGroup(Pass pass, const Camera* camera, std::size_t start, std::size_t end, std::uint64_t frame);
    MergedMesh& MergeFor(Pass pass, const Camera* camera, const Item& first, std::uint64_t frame);
    void AddRun(std::size_t start, std::size_t end);
    // Draws draws_, binding textures unless for the shadow map.
    void DrawPlanned(bool bindTextures, FrameStats& stats);
    void SetInstancePointers(GLintptr offset);
    // Frees merged meshes no group has used for a while.
    void DropIdleMerges(std::uint64_t frame);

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
        bool built = false;
    };
    bool BuildLit(int variant, std::string& error);
    const LitProgram& Lit(bool shadows, bool soft);
    static constexpr int kUnshadowed = 0;
    static constexpr int kSoftShadows = 1;
    static constexpr int kHardShadows = 2;
    static constexpr int kLitVariants = 3;
    LitProgram lit_[kLitVariants];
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
    bool merge_ = true;
    bool hardFailed_ = false;
    std::uint64_t mergeBakes_ = 0;
    std::uint64_t frame_ = 0;
    // The camera being drawn, only as a key: each camera keeps its own merged meshes.
    const Camera* camera_ = nullptr;
    ShadowCasterCache shadowCache_;
    // The shadow map holds the kept map everywhere but movingArea_, where the moving casters were
    // drawn over it.
    bool mapMatchesKept_ = false;
    TexelRect movingArea_;

    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> reordered_;
    std::vector<std::uint32_t> rest_;
    std::vector<Draw> draws_;
    std::vector<float> instances_;
    std::vector<MergedMesh::Member> members_;
    std::vector<Merge> merges_;
    // This view's inputs and those of the last one drawn.
    FrameInputs view_;
    FrameInputs lastView_;
    bool lastViewUnchanged_ = false;
};

}  // namespace platform
