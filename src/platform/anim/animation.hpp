#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {

// Plays clips on its object's local transform, one at a time. Time is scaled game time, so a
// time scale of 0 freezes the pose. A Once clip ends on its last pose and stops; Loop and PingPong
// clips play until stopped or replaced.
class Animation final : public Component {
  public:
    // The default clip; played each time the component is enabled when playAutomatically is set.
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;

    // A clip with the name of one already held replaces it.
    void AddClip(std::shared_ptr<const AnimationClip> added);
    void AddClip(AnimationClip added) { AddClip(std::make_shared<const AnimationClip>(std::move(added))); }

    // Plays the default clip; false when there is none.
    bool Play();
    // Starts the named clip from its beginning and shows its first pose at once; a clip that is
    // already playing goes on without rewinding. False (and nothing changes) for an unknown name.
    bool Play(std::string_view name);
    // Stops where it is; the pose stays.
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const { return playing_ != nullptr && playing_->name == name; }
    // Seconds since the playing clip started, wrapped to its period for Loop and PingPong.
    double PlayingTime() const { return time_; }

  private:
    void OnEnable() override;
    void Update() override;

    std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
    void StartClip(std::shared_ptr<const AnimationClip> started);
    void Apply(float clipTime);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::shared_ptr<const AnimationClip> playing_;
    WeakRef<GameObject> target_;  // what the playing clip moves, found when it starts
    double time_ = 0.0;
};

}  // namespace platform
