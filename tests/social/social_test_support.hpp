#pragma once

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_game_services.hpp"

namespace tolvane::social_test {

// An engine with every service double; the game services start signed out.
struct SocialRun {
    SocialRun() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        games = std::static_pointer_cast<platform::FakeGameServices>(engine.GetServices().gameServices);
    }

    void SignIn() {
        games->SetAuthenticateResult(true);
        games->Authenticate([](bool) {});
        games->CompleteAll();
    }

    platform::GameConfig& Config() { return *engine.GetServices().config; }

    platform::Engine engine;
    std::shared_ptr<platform::FakeGameServices> games;
};

}  // namespace tolvane::social_test
