#include "monkey/match_invariants.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "match/game_manager.hpp"
#include "match/item.hpp"
#include "match/slot.hpp"
#include "match/veiculo.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "progress/player_status.hpp"
#include "progress/player_status_game.hpp"

namespace tolvane::monkey {
namespace {

// Passed entries kept behind the gate before the oldest is re-used.
constexpr std::size_t kPassed = 4;
// The float sums of the game and of this check may differ in the last bits.
constexpr float kRateTolerance = 1e-4f;
constexpr float kDrainTolerance = 1e-4f;
// Places are sums of the spacing; a long match adds and subtracts it thousands of times.
constexpr float kPlaceTolerance = 1e-2f;
// A power-up is a few objects; the margin leaves room for it and catches anything piling up.
constexpr std::size_t kObjectsMadeInPlay = 10;

bool Contains(const std::vector<Slot*>& list, const Slot* entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

template <typename... Parts>
std::string Say(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

}  // namespace

std::optional<std::string> MatchInvariants::CheckQueue(const platform::Engine& engine) {
    const GameManager& gm = *GameManager::GetInstance();
    const std::size_t total = static_cast<std::size_t>(gm.qtdVeiculos);
    const std::size_t waiting = gm.slots.size();
    const std::size_t passed = gm.slotsVencidos ? gm.slotsVencidos->size() : 0;
    if (waiting + passed != total) {
        return Say("queue: ", waiting, " waiting + ", passed, " passed, not the ", total, " vehicles made");
    }
    if (gm.atualizouPosVeiculo && (waiting != total - kPassed || passed != kPassed)) {
        return Say("queue after the first re-use: ", waiting, " waiting and ", passed, " passed, not ",
                   total - kPassed, " and ", kPassed);
    }
    if (!gm.atualizouPosVeiculo && passed > kPassed) {
        return Say("queue: ", passed, " passed entries and no re-use yet");
    }
    if (std::find(gm.slots.begin(), gm.slots.end(), nullptr) != gm.slots.end())
        return "queue: an empty entry";

    // Waiting entry i stands on place i + 1 of its lane: x = +(i + 1) x spacing on the right lane
    // (z = +half the lane gap), the mirror image on the left one.
    for (std::size_t i = 0; i < waiting; ++i) {
        const Slot& entry = *gm.slots[i];
        const bool right = entry.GetDirecao() == Direcao::DIREITA;
        if (!right && entry.GetDirecao() != Direcao::ESQUERDA)
            return Say("queue: entry ", i, " faces neither side");
        const float side = right ? 1.0f : -1.0f;
        const platform::Vec3& at = entry.GetPosicaoDestino();
        const float x = side * static_cast<float>(i + 1) * gm.espacamentoVeiculos;
        const float z = side * gm.espacamentoEntreColunas;
        if (std::fabs(at.x - x) > kPlaceTolerance || std::fabs(at.z - z) > kPlaceTolerance) {
            return Say("queue: entry ", i, " is headed for (", at.x, ", ", at.z, "), not its place (", x,
                       ", ", z, ")");
        }
    }

    std::vector<Item*> items = engine.FindObjectsOfType<Item>(true);
    std::erase_if(items, [](const Item* item) { return item->gameObject().DestroyRequested(); });
    if (items.size() > 1) return Say("power-ups: ", items.size(), " exist at once");
    Item* inPlay = GameManager::GetItemInstanciado();
    if (inPlay != nullptr && inPlay != lastItem_) ++powerUps_;
    lastItem_ = inPlay;
    for (const Item* item : items) {
        if (item != inPlay) return "power-ups: one exists that the match does not know as in play";
        if (gm.slotsVencidos && Contains(*gm.slotsVencidos, item)) return "power-ups: one among the passed";
    }
    const bool waitingItem = inPlay != nullptr && Contains(gm.slots, inPlay);
    if (waitingItem) {
        const Slot* hidden = gm.veiculoInativoParaItem;
        if (gm.veiculoInativoParaItem == nullptr) return "power-up waiting with no vehicle behind it";
        if (gm.veiculoInativoParaItem->gameObject().ActiveSelf()) {
            return "power-up waiting while the vehicle it replaced is still shown";
        }
        if (Contains(gm.slots, hidden) || (gm.slotsVencidos && Contains(*gm.slotsVencidos, hidden))) {
            return "power-up waiting while the vehicle it replaced is still in a list";
        }
    }
    return std::nullopt;
}

std::optional<std::string> MatchInvariants::AfterSceneLoad(const platform::Engine& engine) const {
    std::map<std::string, int> kept;
    for (const platform::GameObject* root : engine.RootObjects()) {
        if (root->SurvivesSceneLoads() && ++kept[root->Name()] > 1) {
            return "run objects: two " + root->Name() + " are kept across scenes";
        }
    }
    return std::nullopt;
}

std::optional<std::string> MatchInvariants::AfterFrame(const platform::Engine& engine) {
    const GameManager* gm = GameManager::GetInstance();
    // Coins are the player's, in every scene that holds the player state.
    if (const PlayerStatus* player = PlayerStatus::GetInstance()) {
        if (player->GetMoedas() < 0) return Say("coins: the player holds ", player->GetMoedas());
        if (player->GetRevives() < 0) return Say("revives: the player holds ", player->GetRevives());
    }
    if (gm == nullptr || !gm->setupCompleto || gm->gameObject().DestroyRequested()) {
        last_.reset();
        // A level is never left paused: the menu and the splash run on full game time.
        if (gm == nullptr && GameManager::JogoEmPausa())
            return std::string("pause: still paused outside a level");
        if (gm == nullptr && engine.GetTime().TimeScale() != 1.0f) {
            return Say("pause: time scale ", engine.GetTime().TimeScale(), " outside a level");
        }
        return std::nullopt;
    }
    if (!gm->partidaIniciada && GameManager::JogoEmPausa())
        return std::string("pause: paused before the first answer");
    ++checks_;

    if (auto fault = CheckQueue(engine)) return fault;

    if (gm->tempoDeReacao > gm->maxTempoDeReacao) {
        return Say("bar: ", gm->tempoDeReacao, " s left, above the cap of ", gm->maxTempoDeReacao);
    }
    const int score = gm->Pontuacao();
    if (score < 0) return Say("score: ", score);
    bestScore_ = std::max(bestScore_, score);
    if (score >= 100) ++rampChecks_;
    const int steps = score / 100;
    const float rate = 1.0f + 0.2f * static_cast<float>(steps);
    if (std::fabs(gm->taxaDeReducaoDoTempo - rate) > kRateTolerance) {
        return Say("drain rate: ", gm->taxaDeReducaoDoTempo, " at score ", score, ", not ", rate);
    }
    if (gm->ptsParaAumentoDaTaxaRedTmp != 100 * (steps + 1)) {
        return Say("drain rate: next increase at ", gm->ptsParaAumentoDaTaxaRedTmp, " with score ", score);
    }

    const auto* status = engine.FindObjectOfType<PlayerStatusGame>(true);
    Seen now;
    now.match = gm;
    now.score = score;
    now.coins = status != nullptr ? status->GetMoedasColetadas() : 0;
    now.reactionTime = gm->tempoDeReacao;
    now.running = gm->partidaIniciada && !gm->gameOver && !gm->saindoDoGameOver;
    now.draining = gm->reduzirTempo;
    now.paused = GameManager::JogoEmPausa();
    // Automatic play may still answer during the way out of a match left from the pause panel;
    // only an ended match is closed to answers.
    now.over = gm->gameOver;
    if (!gm->partidaIniciada && score != 0) return Say("score: ", score, " before the first answer");
    if (now.coins < 0) return Say("coins: ", now.coins, " collected in this match");

    // Vehicles are re-used; the only objects made during play are the power-up in play and its parts.
    if (!last_ || last_->match != now.match) {
        objectsAtStart_ = engine.ObjectCount();
    } else if (engine.ObjectCount() > objectsAtStart_ + kObjectsMadeInPlay) {
        return Say("objects: ", engine.ObjectCount(), " in the scene, ",
                   engine.ObjectCount() - objectsAtStart_, " more than when the match was set up");
    }
    if (last_ && last_->match == now.match) {
        const Seen& before = *last_;
        if (now.score < before.score) return Say("score: fell from ", before.score, " to ", now.score);
        if (status != nullptr && now.coins < before.coins) {
            return Say("coins: this match's fell from ", before.coins, " to ", now.coins);
        }
        if (before.paused && now.paused && now.score != before.score) {
            return Say("pause: the score went from ", before.score, " to ", now.score, " while paused");
        }
        if (before.over && now.score != before.score) {
            return Say("score: went from ", before.score, " to ", now.score, " after the match ended");
        }
        // A frame with no answer, no freeze starting or ending and the match running throughout:
        // the bar lost exactly the frame's game time at the rate the score sets.
        if (before.running && now.running && before.draining && now.draining && now.score == before.score &&
            before.reactionTime > 0.0f) {
            const float expected = engine.GetTime().DeltaTime() * gm->taxaDeReducaoDoTempo;
            const float lost = before.reactionTime - now.reactionTime;
            if (std::fabs(lost - expected) > kDrainTolerance) {
                return Say("drain: the bar lost ", lost, " s in a frame of ", engine.GetTime().DeltaTime(),
                           " s at rate ", gm->taxaDeReducaoDoTempo, " (score ", score, "), not ", expected);
            }
        }
    }
    last_ = now;
    return std::nullopt;
}

}  // namespace tolvane::monkey
