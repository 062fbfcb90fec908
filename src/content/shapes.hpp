#pragma once

#include <memory>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/math/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"

namespace content {

// Small helpers the builders share: a scene is mostly coloured boxes, cylinders and spheres.
std::shared_ptr<platform::Material> Paint(const std::string& name, const platform::Color& color,
                                          bool lit = true);

// A child object of `parent` drawing `mesh` in `material`, placed in the parent's space.
platform::MeshRenderer& AddPart(platform::GameObject& parent, const std::string& name,
                                std::shared_ptr<platform::Mesh> mesh,
                                std::shared_ptr<platform::Material> material,
                                const platform::Vec3& localPosition,
                                const platform::Vec3& localScale = platform::Vec3{1.0f},
                                const platform::Vec3& localEuler = platform::Vec3{0.0f});

// A child object with nothing on it, to group parts or to mark a point.
platform::GameObject& AddEmpty(platform::GameObject& parent, const std::string& name,
                               const platform::Vec3& localPosition = platform::Vec3{0.0f});

}  // namespace content
