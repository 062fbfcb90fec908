#include "scenery/obstaculo.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

namespace tolvane {
namespace {

float Cruzado(platform::Vec2 a, platform::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float DistanciaAoTrecho(platform::Vec2 p, platform::Vec2 a, platform::Vec2 b) {
    const platform::Vec2 ab = b - a;
    const float comprimento = glm::dot(ab, ab);
    const float t = comprimento > 0.0f ? std::clamp(glm::dot(p - a, ab) / comprimento, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

platform::Vec2 Obstaculo::Centro() const {
    const platform::Vec3 p = transform().Position();
    return platform::Vec2{p.x, p.z};
}

float DistanciaEntreTrechos(platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 d) {
    const float d1 = Cruzado(b - a, c - a);
    const float d2 = Cruzado(b - a, d - a);
    const float d3 = Cruzado(d - c, a - c);
    const float d4 = Cruzado(d - c, b - c);
    if (((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
        ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f)))
        return 0.0f;
    return std::min({DistanciaAoTrecho(a, c, d), DistanciaAoTrecho(b, c, d), DistanciaAoTrecho(c, a, b),
                     DistanciaAoTrecho(d, a, b)});
}

}  // namespace tolvane
