#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "match/match_log.hpp"
#include "match/match_recorder.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/services/services.hpp"
#include "support/test_support.hpp"

namespace content::test_support {

using tolvane::Direcao;
using tolvane::GameManager;
using tolvane::MatchLog;

struct Played {
    int score = 0;
    MatchLog log;
    bool valid = false;
};

// One match on the shipped level, recorded, played by a small player that answers through every
// way a press reaches the gate controls: the keyboard (taken after the match's update), the
// on-screen buttons between frames, and a pause in the middle. Frame times jitter like a real
// display's, so nearly every step differs from the last.
// `missOneIn`: one answer in that many is wrong on purpose.
inline Played PlayRecorded(const std::string& level, std::uint64_t seed, std::uint64_t playerSeed,
                           int missOneIn = 40) {
    platform::test_support::LogCapture quiet;
    platform::HeadlessBackend backend;
    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.SetBackend(&backend);
    RegisterContent(engine);
    Played played;
    auto recorder = std::make_shared<tolvane::MatchRecorder>(
        1u << 20, [&played](const tolvane::MatchRecorder&, int score) { played.score = score; });
    GameManager::PrepararPartida({level, seed, recorder, {}});
    EXPECT_TRUE(engine.LoadSceneImmediately(level));

    platform::Random chance(playerSeed);
    double nextAnswer = 0.5;
    int pauseFrames = 0;
    for (int frame = 0; frame < 60 * 240 && !recorder->HasEnded(); ++frame) {
        GameManager* gm = GameManager::GetInstance();
        tolvane::PlayerControls* controls = gm != nullptr ? gm->playerControls.Get() : nullptr;
        const double now = engine.GetTime().GameTime();
        if (GameManager::JogoEmPausa()) {
            if (--pauseFrames <= 0 && controls != nullptr) controls->BtPause();
        } else if (gm != nullptr && controls != nullptr && controls->Enabled() && gm->setupCompleto &&
                   !gm->slots.empty() && now >= nextAnswer) {
            Direcao lado = gm->slots.front()->GetDirecao();
            if (chance.Range(0, missOneIn) == 0)
                lado = lado == Direcao::ESQUERDA ? Direcao::DIREITA : Direcao::ESQUERDA;
            // The button that answers `lado`: without inversion each button answers the other side.
            const bool rightButton =
                controls->inverterControles ? lado == Direcao::DIREITA : lado == Direcao::ESQUERDA;
            if (chance.Range(0, 2) == 0) {
                engine.GetScriptedInput().PressKey(rightButton ? platform::Key::RightArrow
                                                               : platform::Key::LeftArrow);
            } else if (rightButton) {
                controls->BtGUIDireita();
            } else {
                controls->BtGUIEsquerda();
            }
            nextAnswer = now + chance.Range(0.12f, 0.45f);
            if (gm->Pontuacao() == 30 && pauseFrames == 0) {
                controls->BtPause();
                pauseFrames = 20;
            }
        }
        engine.Step(chance.Range(1.0f / 75.0f, 1.0f / 45.0f));
    }
    EXPECT_TRUE(recorder->HasEnded()) << level << ": the match did not end";
    played.log = recorder->Log();
    played.valid = recorder->Valid();
    return played;
}

}  // namespace content::test_support
