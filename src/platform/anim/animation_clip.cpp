#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.hpp"

namespace platform {

void Vec3Curve::AddKey(float time, const Vec3& value) {
    // A NaN or infinite time has no place in the order the search below relies on.
    if (!std::isfinite(time)) {
        Log::Write("Animation curve: refused a key at time " + std::to_string(time));
        return;
    }
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                                     [](const Key& key, float t) { return key.time < t; });
    if (at != keys_.end() && at->time == time) {
        at->value = value;
    } else {
        keys_.insert(at, Key{time, value});
    }
}

Vec3 Vec3Curve::Evaluate(float time) const {
    if (keys_.empty()) return Vec3{0.0f};
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN too
    if (time >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    return LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    return std::max({position.LastTime(), eulerAngles.LastTime(), scale.LastTime(), 0.0f});
}

float AnimationClip::LocalTime(double time) const {
    const double clipLength = Length();
    if (clipLength <= 0.0 || time <= 0.0) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Once:
            return static_cast<float>(std::min(time, clipLength));
        case WrapMode::Loop:
            return static_cast<float>(std::fmod(time, clipLength));
        case WrapMode::PingPong: {
            const double phase = std::fmod(time, clipLength * 2.0);
            return static_cast<float>(phase <= clipLength ? phase : clipLength * 2.0 - phase);
        }
    }
    return 0.0f;
}

ClipPose AnimationClip::Sample(float clipTime) const {
    ClipPose pose;
    if (!position.Empty()) pose.position = position.Evaluate(clipTime);
    if (!eulerAngles.Empty()) pose.eulerAngles = eulerAngles.Evaluate(clipTime);
    if (!scale.Empty()) pose.scale = scale.Evaluate(clipTime);
    return pose;
}

}  // namespace platform
