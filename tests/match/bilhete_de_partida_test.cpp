#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "match/bilhete_de_partida.hpp"
#include "match/game_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/services.hpp"

namespace tolvane {
namespace {

constexpr const char* kPorto = "CgkI9tKpx7oUEAIQFg";

struct TicketRun {
    TicketRun() : engine(std::make_unique<platform::Services>(platform::MakeTestServices())) {
        games = std::static_pointer_cast<platform::FakeGameServices>(engine.GetServices().gameServices);
        games->SetProvesScores(true);
        games->SetMatchTicket(platform::MatchTicket{"t1.7.mac", 99});
    }
    void SignIn() {
        games->SetAuthenticateResult(true);
        games->Authenticate([](bool) {});
        games->CompleteAll();
    }
    platform::Engine engine;
    std::shared_ptr<platform::FakeGameServices> games;
};

TEST(MatchTicket, ATicketThatComesBeforeTheLevelIsBuiltPreparesItsMatchWithItsSeedAndARecorder) {
    TicketRun run;
    run.SignIn();
    BilheteDePartida::Pedir(run.engine, "Porto");
    ASSERT_EQ(run.games->TicketRequests().size(), 1u);
    EXPECT_EQ(run.games->TicketRequests()[0], kPorto);
    EXPECT_FALSE(GameManager::TomarPartidaPreparada("Porto").has_value()) << "nothing before the answer";

    BilheteDePartida::Pedir(run.engine, "Porto");
    run.games->CompleteAll();
    const std::optional<PreparedMatch> partida = GameManager::TomarPartidaPreparada("Porto");
    ASSERT_TRUE(partida.has_value());
    EXPECT_EQ(partida->seed, 99u);
    EXPECT_EQ(partida->ticket, "t1.7.mac");
    EXPECT_NE(partida->observer, nullptr);
}

TEST(MatchTicket, ATicketThatComesAfterTheLevelWasBuiltIsDropped) {
    TicketRun run;
    run.SignIn();
    BilheteDePartida::Pedir(run.engine, "Porto");
    (void)GameManager::TomarPartidaPreparada("Porto");  // the level is built: its match starts without
    run.games->CompleteAll();
    EXPECT_FALSE(GameManager::TomarPartidaPreparada("Porto").has_value())
        << "the late ticket would give the next match a seed it did not ask for";
}

// Where no ticket is asked for, or none comes: the match plays from the game's own seed.
TEST(MatchTicket, NoTicketIsAskedForOrPreparedWhereNoneCanBeHad) {
    struct Case {
        const char* name;
        bool proves;
        bool signedIn;
        const char* level;
        bool ticketGiven;
        std::size_t requests;
    };
    const Case cases[] = {
        {"signed out", true, false, "Porto", true, 0},
        {"a network that proves nothing", false, true, "Porto", true, 0},
        {"a level with no board", true, true, "Lua", true, 0},
        {"the network had none", true, true, "Porto", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TicketRun run;
        run.games->SetProvesScores(c.proves);
        if (!c.ticketGiven) run.games->SetMatchTicket(std::nullopt);
        if (c.signedIn) run.SignIn();
        BilheteDePartida::Pedir(run.engine, c.level);
        run.games->CompleteAll();
        EXPECT_EQ(run.games->TicketRequests().size(), c.requests);
        EXPECT_FALSE(GameManager::TomarPartidaPreparada(c.level).has_value());
    }
}

}  // namespace
}  // namespace tolvane
