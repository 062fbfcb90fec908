#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/render_settings.hpp"

namespace platform {

// What draws the pixels: a GPU, or the CPU standing in for one (Mesa's llvmpipe, SwiftShader in a
// browser without a GPU). A software renderer pays for every sample and every shadow lookup on the
// same cores the game runs on, so it is granted less.
enum class RendererKind : std::uint8_t { Hardware, Software };

// From GL_RENDERER (WebGL: the unmasked renderer where the browser tells it). An empty or unknown
// string is hardware: a masked name means a browser hid its GPU, not that it has none.
RendererKind DetectRendererKind(std::string_view renderer);
std::string_view RendererKindName(RendererKind kind);

// What a renderer affords of the quality the game asks for in RenderSettings. The game asks (smooth
// edges outside economy mode, soft shadows); the backend grants the request within this.
struct RenderAllowance {
    int maxSamples = 4;       // multisampled 3D edges: samples per pixel at most (0 or 1: none)
    bool softShadows = true;  // filtered shadow edges

    bool operator==(const RenderAllowance&) const = default;
};

// The defaults per kind, chosen from the figures in docs/PERFORMANCE.md ("At rest, and the quality
// settings"): on a software renderer 4 samples cost about as much CPU as the rest of the frame.
RenderAllowance AllowanceFor(RendererKind kind);

// The samples the cameras draw with: the game's request, within the allowance.
int GrantedSamples(const RenderSettings& asked, const RenderAllowance& allowance);

// For one camera's pass the engine's settings read as granted (soft shadows only where afforded);
// the game's request is back as soon as the pass ends, so the game only ever sees what it asked.
class GrantedQuality {
  public:
    GrantedQuality(RenderSettings& settings, const RenderAllowance& allowance)
        : settings_(settings), askedSoftShadows_(settings.softShadows) {
        settings_.softShadows = askedSoftShadows_ && allowance.softShadows;
    }
    GrantedQuality(const GrantedQuality&) = delete;
    GrantedQuality& operator=(const GrantedQuality&) = delete;
    ~GrantedQuality() { settings_.softShadows = askedSoftShadows_; }

  private:
    RenderSettings& settings_;
    bool askedSoftShadows_;
};

// One plain log line: the renderer, its kind, and what it grants.
std::string DescribeQuality(std::string_view renderer, RendererKind kind, const RenderAllowance& allowance);

}  // namespace platform
