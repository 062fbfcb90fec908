#pragma once

#include <cstddef>
#include <cstdint>

#include "match/match_log.hpp"
#include "match/match_observer.hpp"

namespace tolvane {

// Plays a logged match again: gives the logged answers to the gate controls at the point of the
// frame where the player gave them, the way the player's presses reached them.
class MatchReplayer final : public MatchObserver {
  public:
    explicit MatchReplayer(const MatchLog& log) : log_(log) {}

    void BeforeUpdate(GameManager& gm) override;
    void AfterUpdate(GameManager& gm) override;
    void FrameEnded(GameManager&) override {}
    // The frame is over, the next not begun: the driver calls this between its steps.
    void BetweenFrames(GameManager& gm);
    void Answered(GameManager&, Direcao) override {}
    void Ended(GameManager& gm) override;

    // Frames the match has updated so far.
    std::size_t FramesSeen() const { return framesSeen_; }
    bool HasEnded() const { return ended_; }
    // The frame (index into the log's steps) in which the match ended.
    std::size_t EndFrame() const { return endFrame_; }
    int Score() const { return score_; }
    // Every logged answer was given.
    bool AllAnswersGiven() const { return next_ == log_.answers.size(); }

  private:
    void Give(GameManager& gm, MatchLog::Phase phase);

    const MatchLog& log_;
    std::size_t framesSeen_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
    std::size_t endFrame_ = 0;
    int score_ = 0;
};

}  // namespace tolvane
