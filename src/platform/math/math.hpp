#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// Colours are RGBA in 0..1; alpha below 1 draws the material as transparent.
using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace colors

// The engine's axes: y is up, z is forward, x is right. Euler angles are degrees and apply
// z first, then x, then y (roll, pitch, yaw), so a yaw alone turns forward within the ground plane.
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

float Clamp(float value, float low, float high);
float Clamp01(float value);
int Clamp(int value, int low, int high);

// t is clamped to 0..1; the Unclamped forms extrapolate.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);

float Distance(const Vec3& a, const Vec3& b);
// The zero vector (or one too short to have a direction) normalises to zero instead of NaN.
Vec3 Normalize(const Vec3& v);

// Goes 0 -> length -> 0 as t grows, for any t (negative too).
float PingPong(float t, float length);
// Moves at most maxDelta towards the target and never overshoots it.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

Quat EulerToQuat(const Vec3& degrees);
// Angles in [0, 360).
Vec3 QuatToEuler(const Quat& rotation);
// The rotation that turns kForward to `forward` with `up` kept as close to up as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation along the shorter arc; cheaper than Slerp, t clamped.
Quat Lerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

}  // namespace platform
