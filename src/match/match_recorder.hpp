#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "match/match_log.hpp"
#include "match/match_observer.hpp"

namespace tolvane {

// Writes the log of the match it watches, as it is played. A frame outside the log's bounds (or
// more frames than it may hold) spoils it: such a match cannot be proven, so it is not reported.
class MatchRecorder final : public MatchObserver {
  public:
    // Called once, as the match ends, with its final score.
    using Finished = std::function<void(const MatchRecorder&, int score)>;

    MatchRecorder(std::size_t maxFrames, Finished finished);

    void BeforeUpdate(GameManager& gm) override;
    void AfterUpdate(GameManager& gm) override;
    void FrameEnded(GameManager& gm) override;
    void Answered(GameManager& gm, Direcao button) override;
    void Ended(GameManager& gm) override;

    const MatchLog* ProvenLog() const override { return ended_ && valid_ ? &log_ : nullptr; }

    const MatchLog& Log() const { return log_; }
    bool Valid() const { return valid_; }
    bool HasEnded() const { return ended_; }

  private:
    void Enter(GameManager& gm);

    std::size_t maxFrames_;
    Finished finished_;
    MatchLog log_;
    std::uint64_t frame_ = 0;                                // the engine's number of the frame being written
    MatchLog::Phase phase_ = MatchLog::Phase::BeforeUpdate;  // how far that frame has come
    bool ended_ = false;
    bool valid_ = true;
};

}  // namespace tolvane
