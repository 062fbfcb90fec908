#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/services/offline_game_services.hpp"

namespace platform {
namespace {

TEST(OfflineGameServices, EveryCallIsRefusedOnTheNextPumpAndALateQueryIsHarmless) {
    auto services = std::make_unique<OfflineGameServices>();
    std::vector<std::string> answers;
    services->Authenticate([&](bool ok) { answers.push_back(ok ? "signed in" : "not signed in"); });
    services->ReportScore(10, "board", [&](bool ok) { answers.push_back(ok ? "score" : "no score"); });
    auto query = services->CreateLeaderboard();
    query->LoadScores([&](bool ok) { answers.push_back(ok ? "scores" : "no scores"); });
    EXPECT_TRUE(answers.empty()) << "answers come later, from the pump";
    services->Pump();
    EXPECT_EQ(answers, (std::vector<std::string>{"not signed in", "no score", "no scores"}));
    EXPECT_FALSE(services->IsAuthenticated());

    services.reset();
    query->LoadScores([&](bool) { answers.push_back("late"); });
    EXPECT_EQ(answers.size(), 3u);
}

}  // namespace
}  // namespace platform
