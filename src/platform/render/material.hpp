#pragma once

#include <memory>
#include <string>

#include "platform/math/math.hpp"
#include "platform/render/texture.hpp"

namespace platform {

// How a surface looks. Renderers share materials by shared_ptr; writing through
// Renderer::material() gives that renderer its own copy first (see Renderer).
class Material {
  public:
    Material() = default;
    explicit Material(std::string materialName, const Color& materialColor = colors::kWhite)
        : name(std::move(materialName)), color(materialColor) {}

    std::string name;
    Color color = colors::kWhite;  // alpha below 1 draws it transparent
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};
    Color emission = colors::kBlack;
    bool lit = true;  // false: drawn in its own colour, for UI-like surfaces and auras

    bool IsTransparent() const { return color.a < 1.0f; }
};

}  // namespace platform
