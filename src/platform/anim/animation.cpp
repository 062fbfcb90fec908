#include "platform/anim/animation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace platform {

void Animation::AddClip(std::shared_ptr<const AnimationClip> added) {
    if (!added) return;
    const auto same = std::find_if(clips_.begin(), clips_.end(),
                                   [&](const auto& held) { return held->name == added->name; });
    if (same != clips_.end()) {
        *same = std::move(added);
    } else {
        clips_.push_back(std::move(added));
    }
}

std::shared_ptr<const AnimationClip> Animation::Find(std::string_view name) const {
    for (const auto& held : clips_) {
        if (held->name == name) return held;
    }
    if (clip && clip->name == name) return clip;
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    if (playing_ != clip) StartClip(clip);
    return true;
}

bool Animation::Play(std::string_view name) {
    auto found = Find(name);
    if (!found) {
        Log::Write("Animation on '" + gameObject().Name() + "': no clip named '" + std::string(name) + "'");
        return false;
    }
    if (playing_ != found) StartClip(std::move(found));
    return true;
}

void Animation::Stop() {
    playing_.reset();
    time_ = 0.0;
}

void Animation::StartClip(std::shared_ptr<const AnimationClip> started) {
    playing_ = std::move(started);
    time_ = 0.0;
    target_.Reset(&gameObject());
    if (!playing_->path.empty()) {
        Transform* child = transform().Find(playing_->path);
        if (child == nullptr) {
            Log::Write("Animation on '" + gameObject().Name() + "': clip '" + playing_->name + "' moves '" +
                       playing_->path + "', which is not there");
        }
        target_.Reset(child != nullptr ? &child->gameObject() : nullptr);
    }
    Apply(0.0f);
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    if (!playing_) return;
    time_ += engine().GetTime().DeltaTime();
    const double length = playing_->Length();
    if (playing_->wrapMode == WrapMode::Once) {
        Apply(playing_->LocalTime(time_));
        if (time_ >= length) Stop();
        return;
    }
    // Keep the clock within one period: a long-looping clip keeps its precision.
    const double period = playing_->wrapMode == WrapMode::PingPong ? length * 2.0 : length;
    if (period > 0.0) time_ = std::fmod(time_, period);
    Apply(playing_->LocalTime(time_));
}

void Animation::Apply(float clipTime) {
    GameObject* target = target_.Get();
    if (target == nullptr) return;
    const ClipPose pose = playing_->Sample(clipTime);
    Transform& t = target->transform();
    if (pose.position) t.SetLocalPosition(*pose.position);
    if (pose.eulerAngles) t.SetLocalEulerAngles(*pose.eulerAngles);
    if (pose.scale) t.SetLocalScale(*pose.scale);
}

}  // namespace platform
