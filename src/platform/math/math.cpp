#include "platform/math/math.hpp"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kEpsilon = 1e-6f;

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

float Clamp(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
int Clamp(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(const Color& a, const Color& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(b - a);
}

Vec3 Normalize(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3{0.0f};
}

float PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float period = length * 2.0f;
    float phase = std::fmod(t, period);
    if (phase < 0.0f) phase += period;
    return length - std::fabs(phase - length);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance < kEpsilon) return target;
    return current + delta / distance * maxDelta;
}

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat x = glm::angleAxis(r.x, kRight);
    const Quat y = glm::angleAxis(r.y, kUp);
    const Quat z = glm::angleAxis(r.z, kForward);
    return glm::normalize(y * x * z);
}

Vec3 QuatToEuler(const Quat& rotation) {
    // Rotation matrix of y * x * z; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = Normalize(forward);
    if (glm::length(f) < 0.5f) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 r = Normalize(glm::cross(up, f));
    if (glm::length(r) < 0.5f) {
        // Forward is parallel to up: any right vector perpendicular to forward will do.
        r = Normalize(glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f));
    }
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    Quat target = b;
    if (glm::dot(a, b) < 0.0f) target = -b;
    return glm::normalize(glm::slerp(a, target, Clamp01(t)));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    Quat target = b;
    if (glm::dot(a, b) < 0.0f) target = -b;
    const float s = Clamp01(t);
    return glm::normalize(Quat{a.w + (target.w - a.w) * s, a.x + (target.x - a.x) * s,
                               a.y + (target.y - a.y) * s, a.z + (target.z - a.z) * s});
}

float Angle(const Quat& a, const Quat& b) {
    const float dot = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(dot));
}

}  // namespace platform
