#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/gl/frame_inputs.hpp"
#include "platform/backend/gl/gl_api.hpp"
#include "platform/backend/gl/gl_program.hpp"
#include "platform/backend/gl/image_fill.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Canvas;
class Engine;
class GpuResourceCache;
class Graphic;
class Image;
class Selectable;
class Text;
class TextImages;
class Texture;
struct FrameStats;
struct ScreenRect;

// Draws the UI over the cameras' picture: every shown graphic of every enabled canvas, bottom first,
// images (tinted, with their fills, turned and mirrored as their transforms say), text, the tints of buttons
// and checkboxes for their state, and a frame around the selected widget while the player steers with keys or
// a pad. Everything goes into one vertex buffer per frame, drawn in as few calls as the textures allow.
class UiRenderer {
  public:
    using PictureLookup = std::function<std::shared_ptr<Texture>(std::string_view name)>;

    static std::unique_ptr<UiRenderer> Create(const GlApi& gl, GpuResourceCache& cache, TextImages& texts,
                                              PictureLookup pictures, std::string& error);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Gathers the UI's quads for `width` x `height` pixels; false when they, and every picture and
    // string they show, are byte for byte those of the last call (the UI looks as it did).
    bool Prepare(Engine& engine, int width, int height, bool showSelection);
    // Draws what Prepare gathered over the window's framebuffer.
    void Draw(int width, int height, FrameStats& stats);

  private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    struct Tint {
        const Graphic* graphic;
        Color multiplier;
    };

    UiRenderer(const GlApi& gl, GpuResourceCache& cache, TextImages& texts, PictureLookup pictures);
    bool Init(std::string& error);
    void CollectTints(Engine& engine);
    Color TintOf(const Graphic& graphic) const;
    void AddImage(const Image& image, const ScreenRect& rect, const Color& color, std::uint64_t frame);
    void AddText(const Text& text, const ScreenRect& rect, const Color& color, std::uint64_t frame);
    void AddSelection(Engine& engine);
    // Vertices are given in the widget's upright pixels and drawn where `rect` says the widget
    // really is: turned and mirrored.
    void AddQuad(GLuint texture, Vec2 low, Vec2 high, Vec2 uvLow, Vec2 uvHigh, const Color& color,
                 const ScreenRect& rect);
    void Append(GLuint texture, const UiVertex* vertices, std::size_t count, const Color& color,
                const ScreenRect& rect);

    const GlApi& gl_;
    GpuResourceCache& cache_;
    TextImages& texts_;
    PictureLookup pictures_;
    GlProgram program_;
    GLint screenSize_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLsizeiptr capacity_ = 0;

    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<Tint> tints_;
    std::vector<UiVertex> fill_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    // What the quads show besides their vertices: each picture's model and version, each string's
    // serial; with the vertices and batches, this frame's UI and the last one's.
    FrameInputs sources_;
    FrameInputs look_;
    FrameInputs lastLook_;
    std::set<std::string, std::less<>> missingPictures_;  // each logged once
};

}  // namespace platform
