#include "platform/backend/sdl/scene_renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/backend/sdl/gpu_resource_cache.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/backend/sdl/shadow_fit.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"

namespace platform {
namespace {

constexpr float kShadowDistance = 60.0f;
// How far, in shadow-map texels, a receiver's lookup point moves off its surface (half of it
// facing the light, all of it where the light grazes).
constexpr float kShadowNormalOffsetTexels = 2.5f;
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

// Built twice: with SHADOWS 0 the shadow lookup is left out, since llvmpipe runs both sides of a
// branch and would pay for the lookup on every pixel even with shadows off.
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
                // Four filtered lookups half a texel apart: each compares four texels and blends
                // them, so the edge is a soft ramp three texels wide instead of a staircase.
                float z = p.z - 0.0004;
                float h = 0.5 / float(SHADOW_MAP_SIZE);
                lightAmount = 0.25 * (texture(uShadowMap, vec3(p.x - h, p.y - h, z)) +
                                      texture(uShadowMap, vec3(p.x + h, p.y - h, z)) +
                                      texture(uShadowMap, vec3(p.x - h, p.y + h, z)) +
                                      texture(uShadowMap, vec3(p.x + h, p.y + h, z)));
            }
        }
#endif
        rgb = base.rgb * (uAmbient + uLightColor * diffuse * lightAmount);
    }
    fragColor = vec4(rgb + vEmission.rgb, base.a);
}
)";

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
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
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

bool SceneRenderer::Init(std::string& error) {
    for (int shadowed = 0; shadowed < 2; ++shadowed) {
        LitProgram& lit = lit_[shadowed];
        const std::string fragment = std::string("#define SHADOWS ") + (shadowed ? "1" : "0") +
                                     "\n#define SHADOW_MAP_SIZE " + std::to_string(kShadowMapSize) + "\n" +
                                     kLitFragment;
        if (!lit.program.Build(gl_, kLitVertex, fragment.c_str(), error)) return false;
        lit.viewProjection = lit.program.Uniform("uViewProjection");
        lit.lightViewProjection = lit.program.Uniform("uLightViewProjection");
        lit.lightDirection = lit.program.Uniform("uLightDirection");
        lit.lightColor = lit.program.Uniform("uLightColor");
        lit.ambient = lit.program.Uniform("uAmbient");
        lit.shadowNormalOffset = lit.program.Uniform("uShadowNormalOffset");
        gl_.UseProgram(lit.program.Id());
        gl_.Uniform1i(lit.program.Uniform("uTexture"), 0);
        if (shadowed) gl_.Uniform1i(lit.program.Uniform("uShadowMap"), 1);
    }
    if (!depth_.Build(gl_, kDepthVertex, kDepthFragment, error)) return false;
    depthLightViewProjection_ = depth_.Uniform("uLightViewProjection");
    gl_.UseProgram(0);
    gl_.GenBuffers(1, &instanceBuffer_);

    // The shadow map always exists: a shadow sampler must have a depth texture bound even when
    // shadows are off.
    shadowsAvailable_ = MakeShadowMap(gl_, shadowMap_, shadowFramebuffer_);
    keepAvailable_ = shadowsAvailable_ && MakeShadowMap(gl_, keptMap_, keptFramebuffer_);
    if (!shadowsAvailable_)
        Log::Write("Renderer: the shadow map cannot be drawn on this GL; shadows are off");
    return true;
}

const Light* SceneRenderer::MainLight(Engine& engine) {
    engine.FindObjectsOfType<Light>(lights_);
    const Light* main = nullptr;
    for (const Light* light : lights_) {
        if (light->type != LightType::Directional) continue;
        if (main == nullptr || light->intensity > main->intensity) main = light;
    }
    return main;
}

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
        const bool caster = shadows && renderer->castShadows && !transparent;
        if (!visible && !caster) continue;

        Item& item = items_.emplace_back();
        item.still = caster && keepStill_ && shadowCache_.Track(renderer, mesh->id, model);
        item.model = model;
        item.mesh = mesh;
        item.texture = cache_.Get(material.mainTexture, frame);
        item.depth = -(view * Vec4{world.center, 1.0f}).z;
        item.world = world;
        item.visible = visible;
        item.caster = caster;
        item.transparent = transparent;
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
    if (shadows && keepStill_) shadowCache_.EndTracking();
}

ViewportPixels CameraViewport(const Camera& camera, int width, int height) {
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

void SceneRenderer::Render(Engine& engine, Camera& camera, int width, int height, GLuint target,
                           FrameStats& stats) {
    const RenderSettings& settings = engine.GetRenderSettings();
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProjection = camera.ProjectionMatrix() * view;
    const Light* light = MainLight(engine);
    const bool shadows = shadowsAvailable_ && settings.shadowQuality >= 1 && light != nullptr &&
                         light->shadows != LightShadows::None;
    Collect(engine, viewProjection, view, shadows);

    Mat4 lightViewProjection{1.0f};
    GLuint shadowSource = shadowMap_;
    if (shadows) {
        Vec3 low{0.0f};
        Vec3 high{0.0f};
        bool any = false;
        for (const Item& item : items_) {
            if (!item.caster) continue;
            low = any ? glm::min(low, item.world.Min()) : item.world.Min();
            high = any ? glm::max(high, item.world.Max()) : item.world.Max();
            any = true;
        }
        const BoundingBox casters{(low + high) * 0.5f, (high - low) * 0.5f};
        const ShadowFit fit{light->transform().Forward(), kShadowDistance, kShadowMapSize};
        lightViewProjection = FitDirectionalShadow(fit, glm::inverse(viewProjection), casters);
        // Casters beside the shadow map's square cast nothing onto the view.
        const Frustum lightFrustum(lightViewProjection);
        for (Item& item : items_) item.caster = item.caster && lightFrustum.Intersects(item.world);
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

    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
    const ViewportPixels area = CameraViewport(camera, width, height);
    gl_.Viewport(area.x, area.y, area.width, area.height);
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

    const LitProgram& lit = lit_[shadows ? 1 : 0];
    gl_.UseProgram(lit.program.Id());
    gl_.UniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    if (shadows) {
        gl_.UniformMatrix4fv(lit.lightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
        // A texel of the map in world units: the light's box is 2 / |row 0| wide.
        const Vec3 row0{lightViewProjection[0][0], lightViewProjection[1][0], lightViewProjection[2][0]};
        const float texel = 2.0f / (std::max(glm::length(row0), 1e-6f) * static_cast<float>(kShadowMapSize));
        gl_.Uniform1f(lit.shadowNormalOffset, texel * kShadowNormalOffsetTexels);
    }
    const Vec3 toLight = light != nullptr ? -light->transform().Forward() : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 lightColor = light != nullptr ? Vec3{light->color} * light->intensity : Vec3{0.0f};
    gl_.Uniform3f(lit.lightDirection, toLight.x, toLight.y, toLight.z);
    gl_.Uniform3f(lit.lightColor, lightColor.r, lightColor.g, lightColor.b);
    const Color& ambient = settings.ambientSkyColor;
    gl_.Uniform3f(lit.ambient, ambient.r, ambient.g, ambient.b);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, shadowSource);
    gl_.ActiveTexture(GL_TEXTURE0);

    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (items_[i].visible && !items_[i].transparent) order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        return x.mesh != y.mesh ? x.mesh < y.mesh : x.texture < y.texture;
    });
    stats.renderersDrawn += static_cast<int>(order_.size());
    OrderRunsFrontToBack();
    DrawRuns(true, stats);

    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (items_[i].visible && items_[i].transparent) order_.push_back(i);
    }
    if (!order_.empty()) {
        std::sort(order_.begin(), order_.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return items_[a].depth > items_[b].depth; });
        stats.renderersDrawn += static_cast<int>(order_.size());
        gl_.Enable(GL_BLEND);
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl_.DepthMask(GL_FALSE);
        DrawRuns(true, stats);
        gl_.DepthMask(GL_TRUE);
        gl_.Disable(GL_BLEND);
    }
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.FrontFace(GL_CCW);
    gl_.UseProgram(0);
}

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
        return shadowMap_;
    }
    if (plan == Plan::RedrawKept) {
        DrawShadowMap(keptFramebuffer_, Casters::Still, true, lightViewProjection, stats);
        ++stats.shadowMapsDrawn;
    } else {
        ++stats.shadowMapsKept;
    }
    // Nothing moves: the kept map is the whole map.
    if (!anyMoving) return keptMap_;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
    gl_.BlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    DrawShadowMap(shadowFramebuffer_, Casters::Moving, false, lightViewProjection, stats);
    return shadowMap_;
}

void SceneRenderer::DrawShadowMap(GLuint framebuffer, Casters which, bool clear,
                                  const Mat4& lightViewProjection, FrameStats& stats) {
    order_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!item.caster) continue;
        if (which == Casters::All || item.still == (which == Casters::Still)) order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return items_[a].mesh < items_[b].mesh; });
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    gl_.DepthMask(GL_TRUE);
    if (clear) gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
    // Both sides cast, so a single-sided plane still shades what is under it.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 4.0f);
    gl_.UseProgram(depth_.Id());
    gl_.UniformMatrix4fv(depthLightViewProjection_, 1, GL_FALSE, &lightViewProjection[0][0]);
    DrawRuns(false, stats);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::OrderRunsFrontToBack() {
    runs_.clear();
    for (std::size_t start = 0; start < order_.size();) {
        const Item& first = items_[order_[start]];
        Run run{start, start, first.depth};
        while (run.end < order_.size() && items_[order_[run.end]].mesh == first.mesh &&
               items_[order_[run.end]].texture == first.texture) {
            run.nearest = std::min(run.nearest, items_[order_[run.end]].depth);
            ++run.end;
        }
        runs_.push_back(run);
        start = run.end;
    }
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    reordered_.clear();
    for (const Run& run : runs_) {
        reordered_.insert(reordered_.end(), order_.begin() + static_cast<std::ptrdiff_t>(run.start),
                          order_.begin() + static_cast<std::ptrdiff_t>(run.end));
    }
    order_.swap(reordered_);
}

void SceneRenderer::DrawRuns(bool bindTextures, FrameStats& stats) {
    if (order_.empty()) return;
    instances_.resize(order_.size() * kInstanceFloats);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const auto& data = items_[order_[i]].instance;
        std::copy(data.begin(), data.end(),
                  instances_.begin() + static_cast<std::ptrdiff_t>(i * kInstanceFloats));
    }
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(float));
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    GLuint boundTexture = 0;
    std::size_t start = 0;
    while (start < order_.size()) {
        const Item& first = items_[order_[start]];
        std::size_t end = start + 1;
        while (end < order_.size() && items_[order_[end]].mesh == first.mesh &&
               (!bindTextures || items_[order_[end]].texture == first.texture)) {
            ++end;
        }
        gl_.BindVertexArray(first.mesh->vao);
        SetInstancePointers(static_cast<GLintptr>(start * GpuResourceCache::kInstanceStride));
        if (bindTextures && first.texture != boundTexture) {
            gl_.BindTexture(GL_TEXTURE_2D, first.texture);
            boundTexture = first.texture;
        }
        gl_.DrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                  static_cast<GLsizei>(end - start));
        ++stats.drawCalls;
        const auto triangles =
            static_cast<std::int64_t>(first.mesh->indexCount / 3) * static_cast<std::int64_t>(end - start);
        stats.triangles += triangles;
        if (!bindTextures) stats.shadowTriangles += triangles;
        start = end;
    }
    gl_.BindVertexArray(0);
}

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
