#include "match/match_replayer.hpp"

#include "match/game_manager.hpp"
#include "match/player_controls.hpp"

namespace tolvane {

void MatchReplayer::BeforeUpdate(GameManager& gm) {
    ++framesSeen_;
    Give(gm, MatchLog::Phase::BeforeUpdate);
}

void MatchReplayer::AfterUpdate(GameManager& gm) {
    Give(gm, MatchLog::Phase::AfterUpdate);
}

void MatchReplayer::BetweenFrames(GameManager& gm) {
    Give(gm, MatchLog::Phase::AfterFrame);
}

void MatchReplayer::Give(GameManager& gm, MatchLog::Phase phase) {
    if (framesSeen_ == 0) return;
    const std::size_t frame = framesSeen_ - 1;
    while (next_ < log_.answers.size() && log_.answers[next_].frame == frame &&
           log_.answers[next_].phase == phase) {
        const Direcao button = log_.answers[next_++].button;
        // Only where a press could reach the controls: they exist, take presses, and no pause.
        PlayerControls* controls = gm.playerControls.Get();
        if (controls != nullptr && controls->Enabled() && !GameManager::JogoEmPausa())
            controls->EfetivarInput(button);
    }
}

void MatchReplayer::Ended(GameManager& gm) {
    if (ended_) return;
    ended_ = true;
    endFrame_ = framesSeen_ == 0 ? 0 : framesSeen_ - 1;
    score_ = gm.Pontuacao();
}

}  // namespace tolvane
