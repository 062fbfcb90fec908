#include "app/bot_player.hpp"

#include <string>

#include "base/game_info.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"
#include "progress/player_status_game.hpp"

namespace app {
namespace {

// Scenes without a match are searched again at most this often, so idle frames stay cheap.
constexpr double kLookupInterval = 1.0;

}  // namespace

BotPlayer::BotPlayer(platform::Engine& engine, const Options& options)
    : engine_(engine),
      options_(options),
      random_(options.seed ^ 0xB07B07B07ull),
      sceneLoads_(engine.SceneLoads()) {
    SceneChanged();
}

void BotPlayer::SceneChanged() {
    left_ = {};
    right_ = {};
    playAgain_ = {};
    const double now = engine_.GetTime().UnscaledTime();
    nextLookup_ = now;
    nextTap_ = now + options_.delay;
    endSeen_ = -1.0;
    endCounted_ = false;
    coins_ = 0;
}

void BotPlayer::FindButtons() {
    left_ = platform::WeakRef<platform::Button>(platform::FindButton(engine_, "btEsquerda"));
    right_ = platform::WeakRef<platform::Button>(platform::FindButton(engine_, "btDireita"));
    playAgain_ = platform::WeakRef<platform::Button>(platform::FindButton(engine_, "jogarDeNovo"));
    status_ =
        platform::WeakRef<tolvane::PlayerStatusGame>(engine_.FindObjectOfType<tolvane::PlayerStatusGame>());
}

bool BotPlayer::Tap(platform::WeakRef<platform::Button>& button) {
    platform::Button* target = button.Get();
    return target != nullptr && target->Click();
}

// The stick to one side is what the button on that side does; a pad is read only while the gate
// controls are, so during automatic play the push is simply not seen, as a player's would not be.
bool BotPlayer::Answer(bool right) {
    if (options_.pad && tolvane::GameInfo::UsandoGamepad()) {
        engine_.GetScriptedInput().PushHorizontalAxis(right ? 1.0f : -1.0f);
        return true;
    }
    return Tap(right ? right_ : left_);
}

void BotPlayer::BeforeFrame() {
    // Seen before anything of the new scene's first frame, as the load's end was.
    if (engine_.SceneLoads() != sceneLoads_) {
        sceneLoads_ = engine_.SceneLoads();
        SceneChanged();
    }
    const double now = engine_.GetTime().UnscaledTime();
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    if (gm == nullptr) return;
    if ((!left_ || !right_) && now >= nextLookup_) {
        FindButtons();
        nextLookup_ = now + kLookupInterval;
    }

    // The match's state goes with its end, so its coins are read while it runs.
    if (const tolvane::PlayerStatusGame* status = status_.Get()) coins_ = status->GetMoedasColetadas();

    if (gm->gameOver) {
        if (!endCounted_) {
            endCounted_ = true;
            endSeen_ = now;
            ++matchesEnded_;
            platform::Log::Write("Bot: match " + std::to_string(matchesEnded_) + " ended with score " +
                                 std::to_string(gm->Pontuacao()) + " and " + std::to_string(coins_) +
                                 " coins");
        }
        if (options_.replay && now >= endSeen_ + options_.delay && Tap(playAgain_)) ++taps_;
        return;
    }
    if (!gm->setupCompleto || tolvane::GameManager::JogoEmPausa() || now < nextTap_) return;
    if (gm->slots.empty()) return;

    // With the controls not inverted a button answers the opposite side, so the right button
    // answers a left-facing entry.
    const bool faceLeft = gm->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
    bool pressRight = tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
    const bool wrong = (options_.target && gm->Pontuacao() >= *options_.target) ||
                       (options_.miss > 0.0f && random_.Value() < options_.miss);
    if (wrong) pressRight = !pressRight;
    // Hidden during automatic play: a person would wait, so the tap is kept for later.
    if (Answer(pressRight)) {
        ++taps_;
        if (wrong) ++wrongTaps_;
        nextTap_ = now + options_.delay;
    }
}

}  // namespace app
