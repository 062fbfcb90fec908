/*
 * Draws one camera's 3D scene: a directional light's shadow map first, then opaque items, then
 * transparent ones back to front. Collect turns the scene's renderers into items, and DescribeView
 * records them so that an unchanged picture can be left as it is. Each pass puts item indices into
 * order_, PlanDraws turns these into draws_ and instances_, and DrawPlanned uploads and issues
 * them; the lists are shared by the passes, so each plan must be drawn before the next is made.
 */
#include "platform/backend/gl/scene_renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/backend/gl/frame_inputs.hpp"
#include "platform/backend/gl/gpu_resource_cache.hpp"
#include "platform/backend/gl/frame_stats.hpp"
#include "platform/backend/gl/shadow_fit.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/renderer.hpp"

namespace platform {
namespace {

constexpr float kShadowDistance = 60.0f;
// How far, in shadow-map texels, a receiver's lookup point moves off its surface (half of it
// facing the light, all of it where the light grazes).
constexpr float kShadowNormalOffsetTexels = 2.5f;
// The two flags are summed into one float that travels in the emission's w: 0 neither, 1 lit, 2
// receives shadows, 3 both. The fragment shader adds 0.5 and takes the remainder by 2, so 3 gives
// 1.5 and counts as lit, while 2 gives 0.5 and does not.
constexpr float kFlagLit = 1.0f;
constexpr float kFlagReceivesShadows = 2.0f;

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aTextureTransform;
layout(location = 10) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadowPosition;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv * aTextureTransform.xy + aTextureTransform.zw;
    vColor = aColor * aTint;
    vEmission = aEmission;
    // The shadow map is looked up from a point pushed off the surface along its normal, the more
    // the more the surface turns from the light: a surface never shades itself (no acne on walls
    // the light grazes), and edges stay where they are.
    vec3 n = normalize(vNormal);
    float grazing = 1.0 - clamp(dot(n, uLightDirection), 0.0, 1.0);
    vShadowPosition = uLightViewProjection * vec4(world.xyz + n * (uShadowNormalOffset * (0.5 + grazing)), 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Built three times: with SHADOWS 0 the shadow lookup is left out, since llvmpipe runs both sides
// of a branch and would pay for the lookup on every pixel even with shadows off; with shadows, soft
// (four lookups) or not (one).
const char* const kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadowPosition;
uniform sampler2D uTexture;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
#endif
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 rgb = base.rgb;
    float flags = vEmission.w;
    if (mod(flags + 0.5, 2.0) >= 1.0) {
        vec3 normal = normalize(vNormal);
        float diffuse = max(dot(normal, uLightDirection), 0.0);
        float lightAmount = 1.0;
#if SHADOWS
        if (flags > 1.5 && diffuse > 0.0) {
            vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
            if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
                float z = p.z - 0.0004;
#if SOFT_SHADOWS
                // Four filtered lookups half a texel apart: each compares four texels and blends
                // them, so the edge is a soft ramp three texels wide instead of a staircase.
                float h = 0.5 / float(SHADOW_MAP_SIZE);
                lightAmount = 0.25 * (texture(uShadowMap, vec3(p.x - h, p.y - h, z)) +
                                      texture(uShadowMap, vec3(p.x + h, p.y - h, z)) +
                                      texture(uShadowMap, vec3(p.x - h, p.y + h, z)) +
                                      texture(uShadowMap, vec3(p.x + h, p.y + h, z)));
#else
                // One filtered lookup: four texels compared and blended, a ramp of one texel.
                lightAmount = texture(uShadowMap, vec3(p.xy, z));
#endif
            }
        }
#endif
        rgb = base.rgb * (uAmbient + uLightColor * diffuse * lightAmount);
    }
    fragColor = vec4(rgb + vEmission.rgb, base.a);
}
)";

// Takes position and model matrix from the same locations as the lit shader, so one vertex array
// per mesh serves both programs.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

const void* Offset(GLintptr bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A depth texture of kShadowMapSize squared, read by a shadow sampler, and a framebuffer drawing
// into it; false when this GL cannot draw it.
bool MakeShadowMap(const GlApi& gl, GLuint& texture, GLuint& framebuffer) {
    constexpr int size = SceneRenderer::kShadowMapSize;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    // Linear: a lookup compares the four nearest texels and blends the results (soft edges).
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what lets a sampler2DShadow read this texture: a lookup gives 1 (lit)
    // where the reference depth is at most the stored one, and 0 where a caster lies nearer the
    // light.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // These settings belong to the bound framebuffer. It has no colour attachment, and some GL
    // versions call it incomplete unless drawing and reading of colour are both off.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

const Material& DefaultMaterial() {
    static const Material material("Default");
    return material;
}

}  // namespace

SceneRenderer::SceneRenderer(const GlApi& gl, GpuResourceCache& cache) : gl_(gl), cache_(cache) {}

// Init does the GL work that can fail, so a caller never holds a half-built renderer: on failure
// it is destroyed here and null is returned, with the message in `error`.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(const GlApi& gl, GpuResourceCache& cache,
                                                     std::string& error) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(gl, cache));
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

SceneRenderer::~SceneRenderer() {
    gl_.DeleteBuffers(1, &instanceBuffer_);
    gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    gl_.DeleteTextures(1, &shadowMap_);
    gl_.DeleteFramebuffers(1, &keptFramebuffer_);
    gl_.DeleteTextures(1, &keptMap_);
}

// `variant` is both the slot in lit_ and the choice of defines, which go before the source because
// #if tests them at compile time. `built` is set only at the end, and Lit goes by it.
bool SceneRenderer::BuildLit(int variant, std::string& error) {
    LitProgram& lit = lit_[variant];
    const bool shadowed = variant != kUnshadowed;
    const std::string fragment = std::string("#define SHADOWS ") + (shadowed ? "1" : "0") +
                                 "\n#define SOFT_SHADOWS " + (variant == kSoftShadows ? "1" : "0") +
                                 "\n#define SHADOW_MAP_SIZE " + std::to_string(kShadowMapSize) + "\n" +
                                 kLitFragment;
    if (!lit.program.Build(gl_, kLitVertex, fragment.c_str(), error)) return false;
    lit.viewProjection = lit.program.Uniform("uViewProjection");
    lit.lightViewProjection = lit.program.Uniform("uLightViewProjection");
    lit.lightDirection = lit.program.Uniform("uLightDirection");
    lit.lightColor = lit.program.Uniform("uLightColor");
    lit.ambient = lit.program.Uniform("uAmbient");
    lit.shadowNormalOffset = lit.program.Uniform("uShadowNormalOffset");
    // A sampler uniform is set while its program is in use. Unit 0 holds the item's texture and
    // unit 1 the shadow map, matching the binds in Render; the units stay the same, so setting
    // them once is enough.
    gl_.UseProgram(lit.program.Id());
    gl_.Uniform1i(lit.program.Uniform("uTexture"), 0);
    if (shadowed) gl_.Uniform1i(lit.program.Uniform("uShadowMap"), 1);
    lit.built = true;
    return true;
}

// The unshadowed and the soft program come from Init, so they can be returned unchecked. A failed
// hard one is remembered in hardFailed_; without that it would be compiled and logged again on
// every frame.
const SceneRenderer::LitProgram& SceneRenderer::Lit(bool shadows, bool soft) {
    if (!shadows) return lit_[kUnshadowed];
    if (soft) return lit_[kSoftShadows];
    // Made on first use: most runs never turn soft shadows off.
    if (!lit_[kHardShadows].built && !hardFailed_) {
        std::string error;
        if (!BuildLit(kHardShadows, error)) {
            hardFailed_ = true;
            Log::Write("Renderer: the shader for hard shadows does not build (" + error +
                       "); soft ones stand in");
        }
    }
    return lit_[kHardShadows].built ? lit_[kHardShadows] : lit_[kSoftShadows];
}

bool SceneRenderer::Init(std::string& error) {
    if (!BuildLit(kUnshadowed, error) || !BuildLit(kSoftShadows, error)) return false;
    if (!depth_.Build(gl_, kDepthVertex, kDepthFragment, error)) return false;
    depthLightViewProjection_ = depth_.Uniform("uLightViewProjection");
    gl_.UseProgram(0);
    gl_.GenBuffers(1, &instanceBuffer_);

    // The shadow map always exists: a shadow sampler must have a depth texture bound even when
    // shadows are off.
    shadowsAvailable_ = MakeShadowMap(gl_, shadowMap_, shadowFramebuffer_);
    // The second map is tried only after the first worked. If it fails, the renderer still has
    // shadows, but DrawShadows draws all casters anew each time.
    keepAvailable_ = shadowsAvailable_ && MakeShadowMap(gl_, keptMap_, keptFramebuffer_);
    if (!shadowsAvailable_)
        Log::Write("Renderer: the shadow map cannot be drawn on this GL; shadows are off");
    return true;
}

// The strongest directional light wins, and the first listed wins a tie: intensities 1, 2, 2 give
// the second. With no directional light the result is null, and lit surfaces then get ambient
// light only.
const Light* SceneRenderer::MainLight(Engine& engine) {
    engine.FindObjectsOfType<Light>(lights_);
    const Light* main = nullptr;
    for (const Light* light : lights_) {
        if (light->type != LightType::Directional) continue;
        if (main == nullptr || light->intensity > main->intensity) main = light;
    }
    return main;
}

// Fills items_ with the visible items and with casters out of view, whose shadows may still fall
// into it. Items point at the cache's meshes, so these must stay in place until the last pass is
// drawn. items_ keeps the order in which the scene lists its renderers, which still groups rely
// on.
void SceneRenderer::Collect(Engine& engine, const Mat4& viewProjection, const Mat4& view, bool shadows) {
    engine.FindObjectsOfType<Renderer>(renderers_);
    items_.clear();
    const std::uint64_t frame = engine.GetTime().FrameCount();
    const Frustum frustum(viewProjection);
    for (const Renderer* renderer : renderers_) {
        const GpuMesh* mesh = cache_.Get(renderer->DrawnMesh(), frame);
        if (mesh == nullptr) continue;
        const auto& materials = renderer->SharedMaterials();
        const Material& material =
            !materials.empty() && materials.front() ? *materials.front() : DefaultMaterial();
        const Mat4 model = renderer->transform().LocalToWorldMatrix();
        const BoundingBox world = TransformBounds(model, mesh->bounds);
        const bool transparent = material.IsTransparent();
        const bool visible = frustum.Intersects(world);
        // Transparent items cast no shadow. With shadows off nothing is a caster, so items out of
        // view are dropped at once.
        const bool caster = shadows && renderer->castShadows && !transparent;
        if (!visible && !caster) continue;

        Item& item = items_.emplace_back();
        // Tracked for every item: still ones are also grouped apart, so their merged meshes keep.
        item.still = shadowCache_.Track(renderer, mesh->id, model);
        item.model = model;
        item.mesh = mesh;
        item.texture = cache_.Get(material.mainTexture, frame);
        item.textureSource = material.mainTexture.get();
        item.textureVersion = material.mainTexture ? material.mainTexture->Version() : 0;
        // View space looks down its negative z, so the sign is turned: a centre at z = -5 has
        // depth 5, and larger is farther.
        item.depth = -(view * Vec4{world.center, 1.0f}).z;
        item.world = world;
        item.visible = visible;
        item.caster = caster;
        item.transparent = transparent;
        // The instance record is 28 floats: 16 of the matrix by columns, 4 colour, 4 texture
        // transform, 3 emission and the flags. SetInstancePointers and kLookStart depend on this
        // order, so they change together with it.
        float* out = item.instance.data();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) *out++ = model[column][row];
        }
        const Color& c = material.color;
        const Vec2& scale = material.mainTextureScale;
        const Vec2& offset = material.mainTextureOffset;
        const Color& e = material.emission;
        const float flags =
            (material.lit ? kFlagLit : 0.0f) + (renderer->receiveShadows ? kFlagReceivesShadows : 0.0f);
        const float rest[12] = {c.r,      c.g,      c.b, c.a, scale.x, scale.y,
                                offset.x, offset.y, e.r, e.g, e.b,     flags};
        std::copy(std::begin(rest), std::end(rest), out);
    }
    shadowCache_.EndTracking();
}

ViewportPixels CameraViewport(const Camera& camera, int width, int height) {
    // The viewport is in fractions of the window, and its size is also limited to what is left
    // beside its position: x = 0.75 with width 0.5 in a window of 1000 pixels gives x = 750 and
    // width 250. The width and height come out as at least one pixel.
    const Vec4 v = glm::clamp(camera.viewport, Vec4{0.0f}, Vec4{1.0f});
    ViewportPixels area;
    area.x = static_cast<int>(std::lround(v.x * static_cast<float>(width)));
    area.y = static_cast<int>(std::lround(v.y * static_cast<float>(height)));
    area.width =
        std::max(1, static_cast<int>(std::lround(std::min(v.z, 1.0f - v.x) * static_cast<float>(width))));
    area.height =
        std::max(1, static_cast<int>(std::lround(std::min(v.w, 1.0f - v.y) * static_cast<float>(height))));
    return area;
}

// Returns true after drawing, false when the picture in `target` still holds and was left alone.
// `targetKept` is the caller's word that `target` still has the last picture; without it an
// unchanged view is drawn again.
bool SceneRenderer::Render(Engine& engine, Camera& camera, int width, int height, GLuint target,
                           FrameStats& stats, bool targetKept) {
    const RenderSettings& settings = engine.GetRenderSettings();
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    frame_ = engine.GetTime().FrameCount();
    camera_ = &camera;
    const Light* light = MainLight(engine);
    const bool shadows = shadowsAvailable_ && settings.shadowQuality >= 1 && light != nullptr &&
                         light->shadows != LightShadows::None;
    Collect(engine, viewProjection, view, shadows);
    DescribeView(camera, viewProjection, light, shadows, settings, width, height);
    // Compared before the casters are narrowed down below, so both records hold the caster flags
    // as Collect set them. The swap makes this view the last one, also when nothing is drawn.
    const bool same = view_ == lastView_;
    lastViewUnchanged_ = same;
    view_.swap(lastView_);
    if (same && targetKept) {
        ++stats.scenesKept;
        return false;
    }

    Mat4 lightViewProjection{1.0f};
    GLuint shadowSource = shadowMap_;
    if (shadows) {
        Vec3 low{0.0f};
        Vec3 high{0.0f};
        bool any = false;
        // The first caster sets the box; growing it from zero would stretch it to the origin.
        // Corners (0,0,0) and (4,2,6) give centre (2,1,3) and half extents (2,1,3).
        for (const Item& item : items_) {
            if (!item.caster) continue;
            low = any ? glm::min(low, item.world.Min()) : item.world.Min();
            high = any ? glm::max(high, item.world.Max()) : item.world.Max();
            any = true;
        }
        const BoundingBox casters{(low + high) * 0.5f, (high - low) * 0.5f};
        const ShadowFit fit{light->transform().Forward(), kShadowDistance, kShadowMapSize};
        lightViewProjection = FitDirectionalShadow(fit, glm::inverse(viewProjection), casters);
        // Casters beside the shadow map's square cast nothing onto the view, nor do those out of
        // view whose shadow, down to the lowest surface in view, stays out of it.
        const Frustum lightFrustum(lightViewProjection);
        const Frustum viewFrustum(viewProjection);
        // The lowest point of the visible items, again set by the first one, so that a scene
        // wholly above height 0 does not get 0. With nothing visible, no caster is kept.
        float floor = 0.0f;
        bool anyVisible = false;
        for (const Item& item : items_) {
            if (!item.visible) continue;
            floor = anyVisible ? std::min(floor, item.world.Min().y) : item.world.Min().y;
            anyVisible = true;
        }
        const Vec3 lightDirection = light->transform().Forward();
        for (Item& item : items_) {
            if (!item.caster) continue;
            item.caster =
                lightFrustum.Intersects(item.world) &&
                (item.visible ||
                 (anyVisible && viewFrustum.Intersects(ShadowReach(item.world, lightDirection, floor))));
        }
        // GL calls may only queue work. Finishing before the clock starts keeps earlier work out
        // of the figure, and finishing before it is read gets the shadow pass in. Both stall the
        // CPU, hence the switch.
        if (timePasses_) gl_.Finish();
        const auto started = std::chrono::steady_clock::now();
        shadowSource = DrawShadows(lightViewProjection, stats);
        if (timePasses_) {
            gl_.Finish();
            stats.shadowMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        }
    } else {
        shadowCache_.Forget();
    }

    // Bound only now, because DrawShadowMap leaves framebuffer 0 bound and the viewport at the
    // shadow map's size.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    const ViewportPixels area = CameraViewport(camera, width, height);
    gl_.Viewport(area.x, area.y, area.width, area.height);
    // glClear obeys the colour mask, the depth mask and the scissor box, but not the viewport. So
    // both masks are opened before it, and a partial view needs the scissor.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    // A camera that draws into part of the window clears only that part.
    const bool partial = area.x != 0 || area.y != 0 || area.width != width || area.height != height;
    if (partial) {
        gl_.Enable(GL_SCISSOR_TEST);
        gl_.Scissor(area.x, area.y, area.width, area.height);
    }
    if (camera.clearColor) {
        const Color& bg = camera.backgroundColor;
        gl_.ClearColor(bg.r, bg.g, bg.b, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearDepth) {
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
    }
    if (partial) gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    // Our faces wind clockwise on screen; a mirrored camera's pass turns that around.
    gl_.FrontFace(settings.invertCulling ? GL_CCW : GL_CW);

    // Lit may build a program and leave it in use, so UseProgram comes after it. Uniforms live in
    // their program, so they are set again for whichever variant was picked.
    const LitProgram& lit = Lit(shadows, settings.softShadows);
    gl_.UseProgram(lit.program.Id());
    gl_.UniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    if (shadows) {
        gl_.UniformMatrix4fv(lit.lightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
        // A texel of the map in world units: the light's box is 2 / |row 0| wide.
        const Vec3 row0{lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0]};
        // Matrices are stored by columns, so row 0 is the first number of each. A row of length
        // 0.05 means a box 40 units across, and a texel is 40 divided by kShadowMapSize. The 1e-6
        // keeps a zero row from dividing by zero.
        const float texel = 2.0f / (std::max(glm::length(row0), 1e-6f) * static_cast<float>(kShadowMapSize));
        gl_.Uniform1f(lit.shadowNormalOffset, texel * kShadowNormalOffsetTexels);
    }
    // The shader wants the direction towards the light, the opposite of where it shines. Without a
    // light the colour is zero, so the upward direction adds nothing.
    const Vec3 toLight = light != nullptr ? -light->transform().Forward() : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 lightColor = light != nullptr ? Vec3{light->color} * light->intensity : Vec3{0.0f};
    gl_.Uniform3f(lit.lightDirection, toLight.x, toLight.y, toLight.z);
    gl_.Uniform3f(lit.lightColor, lightColor.r, lightColor.g, lightColor.b);
    const Color& ambient = settings.ambientSkyColor;
    gl_.Uniform3f(lit.ambient, ambient.r, ambient.g, ambient.b);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, shadowSource);
    // DrawPlanned binds item textures to whichever unit is active, so unit 0 has to be active
    // again before it runs.
    gl_.ActiveTexture(GL_TEXTURE0);

    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (items_[i].visible && !items_[i].transparent) order_.push_back(i);
    }
    // Counted before PlanDraws, which leaves only the unmerged items in order_.
    stats.renderersDrawn += static_cast<int>(order_.size());
    PlanDraws(Pass::Opaque, &camera, frame_);
    DrawPlanned(true, stats);

    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (items_[i].visible && items_[i].transparent) order_.push_back(i);
    }
    if (!order_.empty()) {
        std::sort(order_.begin(), order_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return items_[a].depth > items_[b].depth; });
        stats.renderersDrawn += static_cast<int>(order_.size());
        gl_.Enable(GL_BLEND);
        // Alpha takes factor one instead of the source alpha, so an opaque target stays opaque:
        // 0.25 over 1 gives 0.25 + 1 * 0.75 = 1.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are tested against the opaque depths but write none, so they cannot
        // hide each other. The mask is opened again below, since a later glClear would obey it.
        gl_.DepthMask(GL_FALSE);
        PlanDraws(Pass::Transparent, &camera, frame_);
        DrawPlanned(true, stats);
        gl_.DepthMask(GL_TRUE);
        gl_.Disable(GL_BLEND);
    }
    // Comes last: draws_ points at merged meshes until they are drawn, and the groups used in this
    // frame have had their lastUse renewed by now.
    DropIdleMerges(frame_);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.FrontFace(GL_CCW);
    gl_.UseProgram(0);
    return true;
}

// A field added to what DescribeView reads changes these sizes and stops the build here: whoever
// adds it decides whether it changes the picture (then DescribeView records it) or not, and then
// writes the new size down. Checked where pointers have 8 bytes (the desktop builds); Camera and
// Light are components, so a field of Component moves them too.
static_assert(sizeof(void*) != 8 || sizeof(Camera) == 248, "Camera changed: does DescribeView record it?");
static_assert(sizeof(void*) != 8 || sizeof(Light) == 80, "Light changed: does DescribeView record it?");
// No pointer condition here, unlike the two above: this size is checked on 32-bit builds too.
static_assert(sizeof(RenderSettings) == 28, "RenderSettings changed: does DescribeView record it?");

// Writes the values that shape the picture in a fixed order, for Render to compare with the last
// record; a value left out could change and leave an old picture standing. The light's type is
// left out because MainLight returns only directional ones.
void SceneRenderer::DescribeView(const Camera& camera, const Mat4& viewProjection, const Light* light,
                                 bool shadows, const RenderSettings& settings, int width, int height) {
    view_.clear();
    Record(view_, width);
    Record(view_, height);
    Record(view_, viewProjection);
    Record(view_, camera.viewport);
    Record(view_, camera.backgroundColor);
    Record(view_, camera.clearColor);
    Record(view_, camera.clearDepth);
    Record(view_, shadows);
    Record(view_, settings.ambientSkyColor);
    Record(view_, settings.shadowQuality);
    Record(view_, settings.softShadows);
    Record(view_, settings.invertCulling);
    if (light != nullptr) {
        Record(view_, light->transform().Forward());
        Record(view_, light->color);
        Record(view_, light->intensity);
        Record(view_, light->shadows);
    }
    // The order of the items counts too: the same items listed differently make a new record. The
    // instance covers matrix, colour, texture transform, emission and flags.
    for (const Item& item : items_) {
        Record(view_, item.mesh->id);
        Record(view_, item.texture);
        Record(view_, item.textureSource);
        Record(view_, item.textureVersion);
        Record(view_, item.visible);
        Record(view_, item.caster);
        Record(view_, item.still);
        Record(view_, item.transparent);
        Record(view_, item.instance);
    }
}

// Returns the depth texture the lit pass is to read. Either all casters are drawn into shadowMap_;
// or, with nothing moving, keptMap_ is returned, redrawn first if the plan says so; or the kept
// map is copied into shadowMap_ and the moving casters are drawn over it.
GLuint SceneRenderer::DrawShadows(const Mat4& lightViewProjection, FrameStats& stats) {
    using Plan = ShadowCasterCache::Plan;
    Plan plan = Plan::DrawAll;
    bool anyMoving = false;
    if (keepStill_ && keepAvailable_) {
        shadowCache_.BeginStillSet();
        for (const Item& item : items_) {
            if (!item.caster) continue;
            if (item.still) {
                shadowCache_.AddStill(item.mesh->id, item.model);
            } else {
                anyMoving = true;
            }
        }
        plan = shadowCache_.Decide(lightViewProjection);
    } else {
        shadowCache_.Forget();
    }
    if (plan == Plan::DrawAll) {
        DrawShadowMap(shadowFramebuffer_, Casters::All, true, lightViewProjection, stats);
        ++stats.shadowMapsDrawn;
        // shadowMap_ now holds still and moving casters alike, so the next frame that builds on
        // the kept map has to copy it whole.
        mapMatchesKept_ = false;
        return shadowMap_;
    }
    if (plan == Plan::RedrawKept) {
        DrawShadowMap(keptFramebuffer_, Casters::Still, true, lightViewProjection, stats);
        ++stats.shadowMapsDrawn;
        mapMatchesKept_ = false;
    } else {
        ++stats.shadowMapsKept;
    }
    // Nothing moves: the kept map is the whole map.
    if (!anyMoving) return keptMap_;
    // The map is the kept one plus the moving casters: only where those fall now, or fell in the
    // frame before, is the kept map copied again (a whole map is megabytes for a software GL).
    TexelRect moving;
    for (const Item& item : items_) {
        if (item.caster && !item.still) {
            moving = moving.Union(ShadowMapArea(lightViewProjection, item.world, kShadowMapSize, 2));
        }
    }
    // A caster that covered columns 100 to 120 and now covers 110 to 130 gets 100 to 130 copied:
    // this wipes its old shadow and lays the still depths under the new one.
    const TexelRect copy =
        mapMatchesKept_ ? moving.Union(movingArea_) : TexelRect{0, 0, kShadowMapSize, kShadowMapSize};
    if (!copy.Empty()) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
        // GL allows a depth blit only between equal formats and with GL_NEAREST; both maps come
        // from MakeShadowMap, so they match.
        gl_.BlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                            GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    // Not cleared, or the depths just copied would be lost. The depth test keeps whichever caster
    // is nearer the light.
    DrawShadowMap(shadowFramebuffer_, Casters::Moving, false, lightViewProjection, stats);
    mapMatchesKept_ = true;
    // A frame with nothing moving returns before this and leaves the area as it was: shadowMap_
    // still holds those casters, and they must be wiped when something moves again.
    movingArea_ = moving;
    return shadowMap_;
}

// Draws one subset of the casters into one depth framebuffer. It overwrites order_, draws_ and
// instances_ and changes the viewport, face culling and depth state, so Render sets up its own
// state afterwards.
void SceneRenderer::DrawShadowMap(GLuint framebuffer, Casters which, bool clear,
                                  const Mat4& lightViewProjection, FrameStats& stats) {
    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.caster) continue;
        if (which == Casters::All || item.still == (which == Casters::Still)) order_.push_back(i);
    }
    PlanDraws(Pass::Shadow, camera_, frame_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    gl_.DepthMask(GL_TRUE);
    if (clear) gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    // Both sides cast, so a single-sided plane still shades what is under it.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the written depths away from the light, more on steep slopes, so that rounding is
    // less likely to make a surface shade itself.
    gl_.PolygonOffset(1.5f, 4.0f);
    gl_.UseProgram(depth_.Id());
    gl_.UniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, &lightViewProjection[0][0]);
    DrawPlanned(false, stats);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// What a group shares besides the colour, which merging bakes into the vertices: the texture
// transform, the emission and the flags of the instance record.
constexpr int kLookStart = 20;
constexpr int kLookFloats = 8;

int CompareLook(const float* a, const float* b) {
    return std::memcmp(a + kLookStart, b + kLookStart, sizeof(float) * kLookFloats);
}

}  // namespace

// Turns the indices in order_ into draws_, with their records in instances_. Opaque and shadow
// items are sorted into groups: one with several meshes is merged by AddGroup when merge_ is set,
// the others gather in rest_ and are drawn instanced. Transparent items skip all this, because
// their order must hold.
void SceneRenderer::PlanDraws(Pass pass, const Camera* camera, std::uint64_t frame) {
    draws_.clear();
    instances_.clear();
    if (pass == Pass::Transparent) {
        // Back to front as sorted: only neighbours of the same mesh and texture share a call.
        for (std::size_t start = 0; start < order_.size();) {
            // Meshes A A B A, farthest first, make three runs: A twice, B, A. Joining the last A
            // to the first two would draw it before B, which lies behind it.
            std::size_t end = start + 1;
            while (end < order_.size() && items_[order_[end]].mesh == items_[order_[start]].mesh &&
                   items_[order_[end]].texture == items_[order_[start]].texture) {
                ++end;
            }
            AddRun(start, end);
            start = end;
        }
        return;
    }
    const bool shadow = pass == Pass::Shadow;
    // Groups of the same look (for the shadow map, any look), still ones apart; within a group by
    // mesh, then nearest first.
    const auto sameGroup = [shadow](const Item& x, const Item& y) {
        if (x.still != y.still) return false;
        return shadow || (x.texture == y.texture && CompareLook(x.instance.data(), y.instance.data()) == 0);
    };
    // Sorts by the same keys that sameGroup compares, so the members of a group end up side by
    // side and one scan finds them. Mesh addresses give an arbitrary order, but that is enough to
    // bring equal ones together.
    std::sort(order_.begin(), order_.end(), [this, shadow](std::uint32_t a, std::uint32_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        if (x.still != y.still) return x.still;
        if (!shadow) {
            if (x.texture != y.texture) return x.texture < y.texture;
            if (const int look = CompareLook(x.instance.data(), y.instance.data()); look != 0)
                return look < 0;
        }
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return shadow ? a < b : x.depth < y.depth;
    });
    rest_.clear();
    for (std::size_t start = 0; start < order_.size();) {
        std::size_t end = start + 1;
        while (end < order_.size() && sameGroup(items_[order_[start]], items_[order_[end]])) ++end;
        // A group is sorted by mesh, so its first and last differ exactly when it has more than
        // one: A A A is left to instancing, A A B can be merged.
        const bool severalMeshes = items_[order_[start]].mesh != items_[order_[end - 1]].mesh;
        if (merge_ && severalMeshes) {
            AddGroup(pass, camera, start, end, frame);
        } else {
            rest_.insert(rest_.end(), order_.begin() + static_cast<std::ptrdiff_t>(start),
                         order_.begin() + static_cast<std::ptrdiff_t>(end));
        }
        start = end;
    }
    // What merges with nothing is drawn instanced, a run per mesh and texture whatever its look.
    std::sort(rest_.begin(), rest_.end(), [this, shadow](std::uint32_t a, std::uint32_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (!shadow && x.texture != y.texture) return x.texture < y.texture;
        return x.depth < y.depth;
    });
    // AddRun reads positions in order_, so the leftovers are moved there. The merged groups
    // already have their draws and no longer need it.
    order_.swap(rest_);
    for (std::size_t start = 0; start < order_.size();) {
        std::size_t end = start + 1;
        while (end < order_.size() && items_[order_[end]].mesh == items_[order_[start]].mesh &&
               (shadow || items_[order_[end]].texture == items_[order_[start]].texture)) {
            ++end;
        }
        AddRun(start, end);
        start = end;
    }
    // Nearest first: what is in front hides what is behind before it is shaded.
    if (!shadow) {
        // The draws can change places freely, as each carries the index of its first instance.
        std::sort(draws_.begin(), draws_.end(),
                  [](const Draw& a, const Draw& b) { return a.nearest < b.nearest; });
    }
}

// Adds one instanced draw for the positions from `start` up to, not including, `end`, which must
// share a mesh. The first instance is the number of records already there: 56 floats at 28 each
// make it 2.
void SceneRenderer::AddRun(std::size_t start, std::size_t end) {
    const Item& first = items_[order_[start]];
    Draw draw{first.mesh, first.texture, instances_.size() / kInstanceFloats, end - start, first.depth};
    for (std::size_t i = start; i < end; ++i) {
        const Item& item = items_[order_[i]];
        draw.nearest = std::min(draw.nearest, item.depth);
        instances_.insert(instances_.end(), item.instance.begin(), item.instance.end());
    }
    draws_.push_back(draw);
}

// Bakes a group into one mesh, drawn as a single instance. Sorting touches only this part of
// order_, so the caller's scan goes on undisturbed, and `lead` refers into items_, so it stays the
// same item. Shadow members may differ in look, but the depth shader reads only position and
// matrix.
void SceneRenderer::AddGroup(Pass pass, const Camera* camera, std::size_t start, std::size_t end,
                             std::uint64_t frame) {
    const auto first = order_.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = order_.begin() + static_cast<std::ptrdiff_t>(end);
    const Item& lead = items_[*first];
    // A still group keeps the order the scene lists its items in, so its bake holds from frame to
    // frame; a moving one is baked every frame anyway and goes nearest first.
    if (lead.still || pass == Pass::Shadow) {
        std::sort(first, last);
    } else {
        std::sort(first, last,
                  [this](std::uint32_t a, std::uint32_t b) { return items_[a].depth < items_[b].depth; });
    }
    members_.clear();
    float nearest = lead.depth;
    for (auto it = first; it != last; ++it) {
        const Item& item = items_[*it];
        members_.push_back(MergedMesh::Member{item.mesh, item.instance.data()});
        nearest = std::min(nearest, item.depth);
    }
    MergedMesh& merged = MergeFor(pass, camera, lead, frame);
    if (merged.Update(members_)) ++mergeBakes_;
    draws_.push_back(Draw{&merged.Gpu(), lead.texture, instances_.size() / kInstanceFloats, 1, nearest});
    // Placed where baked, white: only the look is left for the instance.
    static constexpr float kIdentityWhite[kLookStart] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
                                                         1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    instances_.insert(instances_.end(), std::begin(kIdentityWhite), std::end(kIdentityWhite));
    instances_.insert(instances_.end(), lead.instance.begin() + kLookStart, lead.instance.end());
}

// Finds the mesh that served the same group before, or makes one. For shadows texture and look are
// zeroed, so one merge takes members of any look. No two groups of one plan share a key; if they
// did, the second bake would replace the first before it was drawn.
MergedMesh& SceneRenderer::MergeFor(Pass pass, const Camera* camera, const Item& first, std::uint64_t frame) {
    const bool shadow = pass == Pass::Shadow;
    const GLuint texture = shadow ? 0 : first.texture;
    std::array<float, kLookFloats> look{};
    if (!shadow) std::copy_n(first.instance.begin() + kLookStart, kLookFloats, look.begin());
    for (Merge& merge : merges_) {
        if (merge.camera == camera && merge.pass == pass && merge.still == first.still &&
            merge.texture == texture && std::memcmp(merge.look.data(), look.data(), sizeof(look)) == 0) {
            merge.lastUse = frame;
            return *merge.mesh;
        }
    }
    // The meshes sit behind unique_ptr, so those draws_ already points at stay in place when
    // merges_ grows.
    merges_.push_back(
        Merge{camera, pass, texture, look, first.still, frame, std::make_unique<MergedMesh>(gl_)});
    return *merges_.back().mesh;
}

void SceneRenderer::DropIdleMerges(std::uint64_t frame) {
    // A group gone for a couple of seconds (a level left, night fallen) frees its buffers.
    constexpr std::uint64_t kIdleFrames = 120;
    // A group last used in frame 100 goes in frame 221. Adding on the left avoids a subtraction
    // that would wrap below zero in the first 120 frames. Still shadow groups are not used while
    // their map is kept, so they can go too and are baked again at the next redraw.
    std::erase_if(merges_, [frame](const Merge& merge) { return merge.lastUse + kIdleFrames < frame; });
}

void SceneRenderer::DrawPlanned(bool bindTextures, FrameStats& stats) {
    if (draws_.empty()) return;
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(float));
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        // Grows at least twofold, so a slowly growing scene does not reallocate every frame: from
        // 1000 bytes, a need of 1100 gives 2000 and a need of 5000 gives 5000.
        instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    GLuint boundTexture = 0;
    for (const Draw& draw : draws_) {
        gl_.BindVertexArray(draw.mesh->vao);
        // Attribute pointers are stored in the bound vertex array, so that is bound first. They
        // are moved to the run's first record because the draw call itself counts instances from
        // 0.
        SetInstancePointers(static_cast<GLintptr>(draw.firstInstance * GpuResourceCache::kInstanceStride));
        if (bindTextures && draw.texture != boundTexture) {
            gl_.BindTexture(GL_TEXTURE_2D, draw.texture);
            boundTexture = draw.texture;
        }
        const auto count = static_cast<GLsizei>(draw.instances);
        gl_.DrawElementsInstanced(GL_TRIANGLES, draw.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        ++stats.sceneDrawCalls;
        // Widened to 64 bits before multiplying: 36 indices are 12 triangles, and 10 instances
        // make 120. Shadow triangles count in both totals.
        const auto triangles = static_cast<std::int64_t>(draw.mesh->indexCount / 3) * count;
        stats.triangles += triangles;
        if (!bindTextures) stats.shadowTriangles += triangles;
    }
    gl_.BindVertexArray(0);
}

// glVertexAttribPointer takes whichever buffer is bound to GL_ARRAY_BUFFER at the call, so the
// instance buffer is bound here. The matrix fills four locations, one per column, 16 bytes apart;
// colour follows at byte 64, texture transform at 80, emission and flags at 96.
void SceneRenderer::SetInstancePointers(GLintptr offset) {
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr GLsizei stride = GpuResourceCache::kInstanceStride;
    for (GLuint column = 0; column < 4; ++column) {
        gl_.VertexAttribPointer(GpuResourceCache::kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                                Offset(offset + static_cast<GLintptr>(column * 4 * sizeof(float))));
    }
    gl_.VertexAttribPointer(GpuResourceCache::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(offset + 16 * sizeof(float)));
    gl_.VertexAttribPointer(GpuResourceCache::kInstanceTexture, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(offset + 20 * sizeof(float)));
    gl_.VertexAttribPointer(GpuResourceCache::kInstanceEmission, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(offset + 24 * sizeof(float)));
}

}  // namespace platform
