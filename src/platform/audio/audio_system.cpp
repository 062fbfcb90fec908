#include "platform/audio/audio_system.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace platform {

void AudioSystem::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) {
    if (!clip) {
        Log::Write("PlayClipAtPoint without a clip; nothing played");
        return;
    }
    const float clamped = volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
    oneShots_.push_back({std::move(clip), position, clamped, now_});
    ++undated_;
    ++started_;
}

void AudioSystem::Update(double unscaledNow) {
    now_ = unscaledNow;
    for (std::size_t i = oneShots_.size() - undated_; i < oneShots_.size(); ++i)
        oneShots_[i].startTime = unscaledNow;
    undated_ = 0;
    std::erase_if(oneShots_, [unscaledNow](const OneShot& shot) {
        return unscaledNow >= shot.startTime + shot.clip->Length();
    });
}

}  // namespace platform
