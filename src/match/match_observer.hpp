#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/match_types.hpp"
#include "match/match_log.hpp"

namespace tolvane {

class GameManager;

// Watches or drives one level match frame by frame. The controller calls it around its own update
// of every frame, at the end of every frame, for every answer the gate controls take from the
// player, and once at the end of the match.
class MatchObserver {
  public:
    virtual ~MatchObserver() = default;
    virtual void BeforeUpdate(GameManager& gm) = 0;
    virtual void AfterUpdate(GameManager& gm) = 0;
    virtual void FrameEnded(GameManager& gm) = 0;
    virtual void Answered(GameManager& gm, Direcao button) = 0;
    virtual void Ended(GameManager& gm) = 0;
    // After Ended: the whole match's log, when this observer wrote one that can prove it.
    virtual const MatchLog* ProvenLog() const { return nullptr; }
};

// The next level match to be played from a given seed, and who watches it. The level scene takes
// it as it is built: its match draws from the seed from the scene's first object on.
struct PreparedMatch {
    std::string level;
    std::uint64_t seed = 0;
    std::shared_ptr<MatchObserver> observer;
    // The game network's ticket the seed came with; empty for a match nobody will report.
    std::string ticket;
};

}  // namespace tolvane
