/*
 * Sorts a GL renderer into hardware or software by the name it reports, and turns that into limits
 * on multisampling and soft shadows. The name is searched for known marks, the resulting kind
 * selects an allowance, and the game's request is then cut down to it. The functions keep no
 * state, so the caller carries the kind and the allowance from one to the next.
 */
#include "platform/backend/gl/render_quality.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

// Names software renderers give themselves, compared without case. "llvmpipe" and not "LLVM": a
// Radeon on Mesa names the LLVM it compiles with.
constexpr std::array<std::string_view, 9> kSoftwareMarks{"llvmpipe",
                                                         "softpipe",
                                                         "swrast",
                                                         "swiftshader",
                                                         "software rasterizer",
                                                         "software renderer",
                                                         "microsoft basic render driver",
                                                         "gdi generic",
                                                         "lavapipe"};

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // std::tolower is defined only for unsigned char values and EOF, so a negative char from a
    // non-ASCII name goes through unsigned char first.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [&](char a, char b) { return lower(a) == lower(b); });
    return found != text.end();
}

}  // namespace

RendererKind DetectRendererKind(std::string_view renderer) {
    for (std::string_view mark : kSoftwareMarks) {
        if (ContainsIgnoringCase(renderer, mark)) return RendererKind::Software;
    }
    return RendererKind::Hardware;
}

std::string_view RendererKindName(RendererKind kind) {
    return kind == RendererKind::Software ? "software" : "hardware";
}

RenderAllowance AllowanceFor(RendererKind kind) {
    if (kind == RendererKind::Software) return RenderAllowance{.maxSamples = 0, .softShadows = false};
    return RenderAllowance{.maxSamples = 4, .softShadows = true};
}

int GrantedSamples(const RenderSettings& asked, const RenderAllowance& allowance) {
    // A request for 8 within an allowance of 4 gives 4; a request for 1, or any request on a
    // software renderer, gives 0. One sample per pixel smooths nothing, so 1 is folded into 0.
    const int samples = std::min(asked.antiAliasing, allowance.maxSamples);
    return samples > 1 ? samples : 0;
}

std::string DescribeQuality(std::string_view renderer, RendererKind kind, const RenderAllowance& allowance) {
    std::string line = "Renderer: ";
    line += renderer.empty() ? std::string_view("unnamed") : renderer;
    line += " (";
    line += RendererKindName(kind);
    line += "): smooth edges ";
    line += allowance.maxSamples > 1 ? "up to " + std::to_string(allowance.maxSamples) + " samples" : "off";
    line += ", soft shadows ";
    line += allowance.softShadows ? "on" : "off";
    line += " when the game asks";
    return line;
}

}  // namespace platform
