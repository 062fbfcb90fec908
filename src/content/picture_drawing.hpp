#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/texture.hpp"

namespace content {

// Pictures drawn by code. Points are in the unit square (0..1, y up).
using Shape = std::function<bool(platform::Vec2)>;
using Painting = std::function<platform::Color(platform::Vec2)>;

// A white picture of the shape's coverage, supersampled so edges come out smooth, for images to
// tint with their colour. The outline, when given, is a darker rim so the picture reads on any
// background.
std::shared_ptr<platform::Texture> Draw(const std::string& name, int size, const Shape& inside,
                                        const Shape& outline = {});

// A coloured picture of `width` x `height` pixels, `samples` x `samples` points a pixel averaged.
std::shared_ptr<platform::Texture> DrawColour(const std::string& name, int width, int height,
                                              const Painting& paint, int samples = 1);

bool InPolygon(const std::vector<platform::Vec2>& polygon, platform::Vec2 p);
bool InCircle(platform::Vec2 centre, float radius, platform::Vec2 p);
bool InBox(platform::Vec2 low, platform::Vec2 high, platform::Vec2 p);
// A five-pointed star centred in the unit square.
std::vector<platform::Vec2> Star(float outer, float inner);

// Linear blend from a to b.
platform::Color Mix(const platform::Color& a, const platform::Color& b, float t);

}  // namespace content
