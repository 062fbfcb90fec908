#include "match/match_recorder.hpp"

#include <utility>

#include "match/game_manager.hpp"

namespace tolvane {

MatchRecorder::MatchRecorder(std::size_t maxFrames, Finished finished)
    : maxFrames_(maxFrames), finished_(std::move(finished)) {}

void MatchRecorder::Enter(GameManager& gm) {
    const platform::Time& time = gm.engine().GetTime();
    const std::uint64_t frame = time.FrameCount();
    if (!log_.steps.empty() && frame == frame_) return;
    // A frame the match did not see cannot be played again in its place.
    if (!log_.steps.empty() && frame != frame_ + 1) valid_ = false;
    frame_ = frame;
    phase_ = MatchLog::Phase::BeforeUpdate;
    const float step = time.DeltaTime();
    if (!MatchLog::StepAllowed(step)) valid_ = false;
    if (log_.steps.size() >= maxFrames_) {
        valid_ = false;
        return;
    }
    log_.steps.push_back(step);
}

void MatchRecorder::BeforeUpdate(GameManager& gm) {
    if (ended_) return;
    Enter(gm);
}

void MatchRecorder::AfterUpdate(GameManager& gm) {
    if (ended_) return;
    Enter(gm);
    phase_ = MatchLog::Phase::AfterUpdate;
}

void MatchRecorder::FrameEnded(GameManager& gm) {
    if (ended_) return;
    Enter(gm);
    phase_ = MatchLog::Phase::AfterFrame;
}

void MatchRecorder::Answered(GameManager& gm, Direcao button) {
    if (ended_) return;
    Enter(gm);
    if (!valid_) return;
    log_.answers.push_back(
        MatchLog::Answer{static_cast<std::uint32_t>(log_.steps.size() - 1), button, phase_});
}

void MatchRecorder::Ended(GameManager& gm) {
    if (ended_) return;
    Enter(gm);
    ended_ = true;
    if (finished_) finished_(*this, gm.Pontuacao());
}

}  // namespace tolvane
