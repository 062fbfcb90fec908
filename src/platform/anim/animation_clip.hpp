#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace platform {

enum class WrapMode : std::uint8_t { Once, Loop, PingPong };

// Values at moments, joined by straight lines. Before the first key (and at a NaN moment) it holds
// the first value, after the last key the last one.
class Vec3Curve {
  public:
    struct Key {
        float time;
        Vec3 value;
    };

    // Keeps the keys in time order; a key at the time of an existing one replaces it. A key at a
    // NaN or infinite time is refused with a log line.
    void AddKey(float time, const Vec3& value);
    const std::vector<Key>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float LastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    Vec3 Evaluate(float time) const;

  private:
    std::vector<Key> keys_;
};

// The local pose a clip gives at one moment; only what the clip animates is set.
struct ClipPose {
    std::optional<Vec3> position;
    std::optional<Vec3> eulerAngles;  // degrees
    std::optional<Vec3> scale;
};

// A named, timed change of an object's local position, rotation (Euler degrees, interpolated
// per angle, so 0 to 360 is a full turn) and scale.
class AnimationClip {
  public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, WrapMode wrap = WrapMode::Once)
        : name(std::move(clipName)), wrapMode(wrap) {}

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    // The object the clip moves: a child of the animated object, by name ("a/b" walks down);
    // empty for the object itself. A clip that moves a child leaves the object where others put it.
    std::string path;
    // Seconds; 0 means up to the last key of any curve.
    float length = 0.0f;
    Vec3Curve position;
    Vec3Curve eulerAngles;
    Vec3Curve scale;

    float Length() const;
    // Where in the clip `time` seconds of playing land: held at the end for Once, wrapped for Loop,
    // back and forth for PingPong.
    float LocalTime(double time) const;
    // The pose at a moment of the clip (0..Length()), without wrapping.
    ClipPose Sample(float clipTime) const;
};

}  // namespace platform
