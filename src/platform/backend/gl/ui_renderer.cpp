/*
 * Turns the UI's graphics into one list of coloured, textured triangles and draws it over the
 * window. Prepare walks the graphics in draw order; the image, text and selection helpers all end
 * in Append, which grows the vertex list and opens a batch when the texture changes. Prepare then
 * compares a record of the result with the one from its previous call, so a caller can tell
 * whether the UI looks different. Draw uploads and draws whatever lists the latest Prepare left
 * behind.
 */
#include "platform/backend/gl/ui_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/backend/gl/frame_inputs.hpp"
#include "platform/backend/gl/gpu_resource_cache.hpp"
#include "platform/backend/gl/frame_stats.hpp"
#include "platform/backend/gl/text_images.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_raycast.hpp"

namespace platform {
namespace {

// The usual tints of a selectable's states, multiplied into its target graphic's colour.
constexpr Color kNormalTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kHighlightedTint{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr Color kSelectedTint{0.96f, 0.96f, 0.96f, 1.0f};
// Half alpha on top of the grey, so a disabled graphic also turns see-through.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

constexpr Color kSelectionFrame{1.0f, 0.82f, 0.2f, 0.95f};
// Width and gap are screen pixels and aren't multiplied by the widget's scale factor.
constexpr float kSelectionWidth = 3.0f;
constexpr float kSelectionGap = 2.0f;

// Positions arrive in pixels with y pointing up. On a 1280 pixel wide screen x = 320 becomes 320 /
// 1280 * 2 - 1 = -0.5 in clip space.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// With a buffer bound, GL reads the pointer argument of VertexAttribPointer as a byte offset into
// that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The largest rectangle of the picture's proportions centred inside `area`.
Rect FitAspect(const Rect& area, float aspect) {
    const Vec2 size = area.Size();
    // An empty area or a useless aspect would end in a division by zero or a flipped rectangle, so
    // the area comes back unchanged.
    if (size.x <= 0.0f || size.y <= 0.0f || aspect <= 0.0f) return area;
    Vec2 fitted = size;
    // The side with room to spare shrinks: a 200x100 area gives 100x100 for aspect 1 and 200x50
    // for aspect 4.
    if (size.x / size.y > aspect) {
        fitted.x = size.y * aspect;
    } else {
        fitted.y = size.x / aspect;
    }
    const Vec2 low = area.Center() - fitted * 0.5f;
    return Rect{low, low + fitted};
}

Color StateTint(SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return kNormalTint;
        case SelectionState::Highlighted:
            return kHighlightedTint;
        case SelectionState::Pressed:
            return kPressedTint;
        case SelectionState::Selected:
            return kSelectedTint;
        case SelectionState::Disabled:
            return kDisabledTint;
    }
    // A value that matches no case draws untinted.
    return kNormalTint;
}

}  // namespace

// The API, the resource cache and the string cache are held by reference and must outlive the
// renderer.
UiRenderer::UiRenderer(const GlApi& gl, GpuResourceCache& cache, TextImages& texts, PictureLookup pictures)
    : gl_(gl), cache_(cache), texts_(texts), pictures_(std::move(pictures)) {}

std::unique_ptr<UiRenderer> UiRenderer::Create(const GlApi& gl, GpuResourceCache& cache, TextImages& texts,
                                               PictureLookup pictures, std::string& error) {
    std::unique_ptr<UiRenderer> renderer(new UiRenderer(gl, cache, texts, std::move(pictures)));
    // On failure the half-built renderer is destroyed here, and its destructor runs with vao_ and
    // vbo_ still 0, which GL's delete calls ignore.
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

UiRenderer::~UiRenderer() {
    gl_.DeleteBuffers(1, &vbo_);
    gl_.DeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(std::string& error) {
    if (!program_.Build(gl_, kVertex, kFragment, error)) return false;
    screenSize_ = program_.Uniform("uScreen");
    // Uniform1i writes to the program in use, so it has to be bound first. The program remembers
    // the value: unit 0, the one Draw makes active.
    gl_.UseProgram(program_.Id());
    gl_.Uniform1i(program_.Uniform("uTexture"), 0);
    gl_.UseProgram(0);
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    // VertexAttribPointer stores the currently bound array buffer in the vertex array, so both
    // must be bound before the attributes are described. The attribute numbers match the layout
    // locations in kVertex.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr GLsizei stride = sizeof(Vertex);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
    gl_.BindVertexArray(0);
    return true;
}

void UiRenderer::CollectTints(Engine& engine) {
    // The state worked out here rather than through CurrentState, which looks the event system up
    // again for every widget.
    const EventSystem* events = EventSystem::Current(engine);
    const GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    engine.FindObjectsOfType<Selectable>(selectables_);
    tints_.clear();
    for (const Selectable* selectable : selectables_) {
        const Graphic* target = selectable->targetGraphic.Get();
        if (target == nullptr) continue;
        SelectionState state = SelectionState::Normal;
        // The order of the tests is the priority: disabled beats pressed, pressed beats selected,
        // selected beats highlighted. A selected widget under the pointer therefore keeps the
        // selected tint.
        if (!selectable->IsPressable()) {
            state = SelectionState::Disabled;
        } else if (events != nullptr && events->IsPressed(*selectable)) {
            state = SelectionState::Pressed;
        } else if (selected == &selectable->gameObject()) {
            state = SelectionState::Selected;
        } else if (events != nullptr && events->IsHovered(*selectable)) {
            state = SelectionState::Highlighted;
        }
        tints_.push_back(Tint{target, StateTint(state)});
    }
}

// The first match wins, so when two selectables share a target graphic, the one found earlier sets
// its tint. A graphic that is no selectable's target keeps its own colour.
Color UiRenderer::TintOf(const Graphic& graphic) const {
    for (const Tint& tint : tints_) {
        if (tint.graphic == &graphic) return tint.multiplier;
    }
    return kNormalTint;
}

bool UiRenderer::Prepare(Engine& engine, int width, int height, bool showSelection) {
    const Screen& screen = engine.GetScreen();
    const std::uint64_t frame = engine.GetTime().FrameCount();
    GraphicsInDrawOrder(engine, graphics_, canvases_);
    // Clearing keeps the vectors' storage, so a steady UI settles into frames without new
    // allocations for them.
    vertices_.clear();
    batches_.clear();
    sources_.clear();
    if (!graphics_.empty()) CollectTints(engine);
    for (const Graphic* graphic : graphics_) {
        const std::optional<ScreenRect> rect = ComputeScreenRect(graphic->gameObject(), screen);
        if (!rect) continue;
        const Color color = graphic->color * TintOf(*graphic);
        // An invisible graphic stops here, before its texture is asked for. For text this skips
        // the outline as well, and the unused string ages in the cache.
        if (color.a <= 0.0f) continue;
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            AddImage(*image, *rect, color, frame);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            AddText(*text, *rect, color, frame);
        }
    }
    // Added last so that the frame lies on top of every graphic.
    if (showSelection) AddSelection(engine);

    // The size is part of the record because the same vertices land elsewhere on a window of
    // another size.
    look_.clear();
    Record(look_, width);
    Record(look_, height);
    RecordAll(look_, vertices_);
    for (const Batch& batch : batches_) {
        Record(look_, batch.texture);
        Record(look_, batch.first);
        Record(look_, batch.count);
    }
    // Vertices and batches can match while the pixels behind a texture name have changed, for
    // instance when a picture's version moves on. The sources make that count as a change.
    RecordAll(look_, sources_);
    const bool changed = look_ != lastLook_;
    // This call's record becomes the next call's reference, and the old one's storage is reused.
    look_.swap(lastLook_);
    return changed;
}

// Blending is off and the program and vertex array are unbound on return, but the depth test and
// face culling stay disabled for whatever draws next.
void UiRenderer::Draw(int width, int height, FrameStats& stats) {
    if (vertices_.empty()) return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_DEPTH_TEST);
    // Mirroring a widget reverses the winding of its triangles, so culling could drop them.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(program_.Id());
    gl_.Uniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    // The buffer only grows, and at least doubles when it does: with a capacity of 1000 bytes, a
    // need of 1200 allocates 2000 and a need of 5000 allocates 5000. BufferData with a null
    // pointer just reserves the space; BufferSubData fills it.
    if (bytes > capacity_) {
        capacity_ = std::max<GLsizeiptr>(bytes, capacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    // Batches are drawn in the order they were added, since later quads must blend over earlier
    // ones.
    for (const Batch& batch : batches_) {
        gl_.BindTexture(GL_TEXTURE_2D, batch.texture);
        gl_.DrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++stats.drawCalls;
    }
    // Six vertices make one quad. Other shapes are counted in sixes too, and a remainder is
    // dropped.
    stats.uiQuads += static_cast<int>(vertices_.size() / 6);
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(0);
}

void UiRenderer::AddImage(const Image& image, const ScreenRect& rect, const Color& color,
                          std::uint64_t frame) {
    std::shared_ptr<Texture> picture;
    if (!image.picture.empty()) {
        // The lookup may be an empty std::function, and calling one of those throws.
        picture = pictures_ ? pictures_(image.picture) : nullptr;
        // Remembering the name keeps a missing picture from filling the log every frame.
        if (!picture && missingPictures_.find(image.picture) == missingPictures_.end()) {
            missingPictures_.insert(image.picture);
            Log::Write("UI: no picture named \"" + image.picture + "\"; a plain rectangle stands in");
        }
    }
    FillShape shape;
    shape.pixels = rect.pixels;
    if (image.preserveAspect && picture) {
        shape.pixels = FitAspect(rect.pixels, static_cast<float>(picture->Width()) /
                                                  static_cast<float>(std::max(picture->Height(), 1)));
    }
    shape.type = image.type;
    shape.method = image.fillMethod;
    shape.origin = image.fillOrigin;
    shape.clockwise = image.fillClockwise;
    shape.amount = image.FillAmount();
    // Both are needed: the pointer shows a switch to another picture, the version a change within
    // the same one.
    Record(sources_, static_cast<const void*>(picture.get()));
    Record(sources_, picture ? picture->Version() : std::uint64_t{0});
    fill_.clear();
    AppendFill(shape, fill_);
    Append(cache_.Get(picture, frame), fill_.data(), fill_.size(), color, rect);
}

void UiRenderer::AddText(const Text& text, const ScreenRect& rect, const Color& color, std::uint64_t frame) {
    const Rect& area = rect.pixels;
    // The string is drawn at its final pixel size instead of being stretched: a font size of 16 at
    // scale 1.5 asks for 24 pixels.
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * rect.scaleFactor));
    // Rounded up so that the wrap width is never narrower than the area: 200.3 becomes 201. A
    // width of 0 means no wrapping at all.
    const int wrapWidth = static_cast<int>(std::ceil(std::max(area.Size().x, 0.0f)));
    const TextImage* image = texts_.Get(text.text, text.font, pixelSize, wrapWidth, text.alignment, frame);
    if (image == nullptr) return;
    Record(sources_, image->serial);
    const Vec2 size{static_cast<float>(image->width), static_cast<float>(image->height)};
    // This relies on TextAlignment listing its values row by row, three to a row: value 5 gives
    // column 2 and row 1, middle right.
    const auto column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const auto row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    float x = area.min.x;
    if (column == 1) x = area.Center().x - size.x * 0.5f;
    if (column == 2) x = area.max.x - size.x;
    // y points up, so upper text hangs from max.y: an image 30 high in an area from 100 to 200
    // starts at 170, and taller text runs out below.
    float y = area.max.y - size.y;
    if (row == 1) y = area.Center().y - size.y * 0.5f;
    if (row == 2) y = area.min.y;
    // Whole pixels keep the glyphs crisp.
    const Vec2 low{std::round(x), std::round(y)};
    if (text.outlineWidth > 0.0f) {
        // At least one pixel, because a width that rounds to 0 would fetch the plain string
        // instead of a rim.
        const int outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * rect.scaleFactor)));
        // The first image pointer outlives this call in a TextImageCache, whose map doesn't move
        // its entries when it grows.
        const TextImage* rim =
            texts_.Get(text.text, text.font, pixelSize, wrapWidth, text.alignment, frame, outline);
        if (rim != nullptr) {
            Record(sources_, rim->serial);
            // The rim's image is the text's grown on every side: centred on it, it lines up.
            const Vec2 rimSize{static_cast<float>(rim->width), static_cast<float>(rim->height)};
            // For text of 100x20 and a rim of 106x26, the rim starts 3 pixels further left and
            // lower. Rounding the offset keeps the rim on whole pixels too.
            const Vec2 rimLow =
                low - Vec2{std::round((rimSize.x - size.x) * 0.5f), std::round((rimSize.y - size.y) * 0.5f)};
            Color rimColor = text.outlineColor;
            // The rim takes only the alpha of the graphic's colour, so it fades along with the
            // text but keeps its own hue.
            rimColor.a *= color.a;
            // Added before the text so that the text covers its middle. v runs from 1 at the
            // bottom to 0 at the top because the image's rows start at the top.
            AddQuad(rim->texture, rimLow, rimLow + rimSize, Vec2{0.0f, 1.0f}, Vec2{1.0f, 0.0f}, rimColor,
                    rect);
        }
    }
    AddQuad(image->texture, low, low + size, Vec2{0.0f, 1.0f}, Vec2{1.0f, 0.0f}, color, rect);
}

void UiRenderer::AddSelection(Engine& engine) {
    const EventSystem* events = EventSystem::Current(engine);
    const GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    if (selected == nullptr) return;
    const Selectable* selectable = selected->GetComponent<Selectable>();
    // A selected widget that can't be pressed gets no frame.
    if (selectable == nullptr || !selectable->IsPressable()) return;
    const std::optional<ScreenRect> rect = ComputeScreenRect(*selected, engine.GetScreen());
    if (!rect) return;
    // For a widget from x = 100 to 200 the inner edges lie at 98 and 202, and the side bars cover
    // 95 to 98 and 202 to 205.
    const Vec2 low = rect->pixels.min - Vec2{kSelectionGap};
    const Vec2 high = rect->pixels.max + Vec2{kSelectionGap};
    const float w = kSelectionWidth;
    const GLuint white = cache_.White();
    // The bottom and top bars include the corners and the side bars fit between them. Overlapping
    // corners would blend the translucent colour twice and stand out.
    AddQuad(white, Vec2{low.x - w, low.y - w}, Vec2{high.x + w, low.y}, Vec2{0.0f}, Vec2{1.0f},
            kSelectionFrame, *rect);
    AddQuad(white, Vec2{low.x - w, high.y}, Vec2{high.x + w, high.y + w}, Vec2{0.0f}, Vec2{1.0f},
            kSelectionFrame, *rect);
    AddQuad(white, Vec2{low.x - w, low.y}, Vec2{low.x, high.y}, Vec2{0.0f}, Vec2{1.0f}, kSelectionFrame,
            *rect);
    AddQuad(white, Vec2{high.x, low.y}, Vec2{high.x + w, high.y}, Vec2{0.0f}, Vec2{1.0f}, kSelectionFrame,
            *rect);
}

void UiRenderer::AddQuad(GLuint texture, Vec2 low, Vec2 high, Vec2 uvLow, Vec2 uvHigh, const Color& color,
                         const ScreenRect& rect) {
    const UiVertex a{low, uvLow};
    const UiVertex b{Vec2{high.x, low.y}, Vec2{uvHigh.x, uvLow.y}};
    const UiVertex c{high, uvHigh};
    const UiVertex d{Vec2{low.x, high.y}, Vec2{uvLow.x, uvHigh.y}};
    // Two triangles sharing the diagonal from a to c; the buffer is drawn without indices, so both
    // corners are repeated.
    const UiVertex quad[6] = {a, b, c, a, c, d};
    Append(texture, quad, 6, color, rect);
}

void UiRenderer::Append(GLuint texture, const UiVertex* vertices, std::size_t count, const Color& color,
                        const ScreenRect& rect) {
    // Leaving early keeps a batch with no vertices from being opened.
    if (count == 0) return;
    // Only the last batch can be extended, as joining an earlier one would change the drawing
    // order. Textures A, A, B, A make three batches.
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back(Batch{texture, static_cast<GLint>(vertices_.size()), 0});
    }
    const bool upright = rect.Upright();
    for (std::size_t i = 0; i < count; ++i) {
        // An upright widget's vertices are already in place, so the turn is skipped for them.
        const Vec2 at = upright ? vertices[i].position : rect.Drawn(vertices[i].position);
        vertices_.push_back(Vertex{at, vertices[i].uv, color});
    }
    // A batch is one unbroken run of vertices_ from its first index, so its count must grow by
    // exactly what was pushed.
    batches_.back().count += static_cast<GLsizei>(count);
}

}  // namespace platform
