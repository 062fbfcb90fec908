#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/json.hpp"
#include "platform/services/local_http_server.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::test_support::LocalHttpServer;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;

constexpr int kSeeded = 2000;
constexpr int kPrecoPorto = 700;

// A whole session of the program, headless: boot, menu, unlock and play a level with the bot, back
// to the menu, collect the daily gift from a local time service, quit. What it leaves in the store
// is what a player's session would.
class MenuRunTest : public ::testing::Test {
  protected:
    TempFolder folder;
    LocalHttpServer timeService;

    platform::test_support::ProgramRun Tolvane(const std::string& args) {
        return platform::test_support::RunTolvane(args + " --data-dir '" + (folder / "data").string() + "'",
                                                  folder / "out.txt");
    }

    platform::Json SavedRecord() {
        std::string save = Tolvane("prefs get Save").output;
        return platform::ParseJson(save).value_or(platform::Json());
    }
};

TEST_F(MenuRunTest, BootUnlockPlayComeBackAndCollectTheGift) {
    ASSERT_TRUE(timeService.Running());
    LocalHttpServer::Reply today;
    today.body = "2026-12-23/10:00:00";
    timeService.Route("/time.php", today);

    // A player who owns only the first level, with coins, and played on another day.
    const std::string record =
        R"({"m":)" + std::to_string(kSeeded) +
        R"(,"r":0,"nj":[{"nome":"Shopping","estrelas":0,"recorde":0,"desbloqueado":true}],)"
        R"("o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":"2026-12-22"})";
    ASSERT_EQ(Tolvane("prefs set-string Save '" + record + "'").code, 0);

    const fs::path script = folder / "session.txt";
    WriteFile(script,
              "0.5 wait scene Menu\n"
              // The time service has answered with another day: however slow the reply, the
              // script goes on only then, so leaving the menu cannot cut the check short.
              "1.0 wait button botaoPresente\n"
              "1.5 click btDireita\n"      // to "Porto"
              "2.5 click btDesbloquear\n"  // 700 coins
              "3.0 click btConfirmar\n"
              "3.5 wait scene Porto\n"
              "4.0 wait button menu\n"  // the final screen, once the bot's match has ended
              "5.0 click menu\n"
              "5.5 wait scene Menu\n"
              "6.5 click botaoPresente\n"
              "7.5 click btFecharPresente\n"
              "8.0 quit\n");
    const fs::path log = folder / "session.log";
    const auto run = Tolvane("--headless --seed 7 --seconds 400 --bot 0.3,0.2 --time-service " +
                             timeService.Url("/time.php") + " --script '" + script.string() + "' --log '" +
                             log.string() + "'");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string text = platform::test_support::ReadFile(log);
    EXPECT_EQ(text.find("refused"), std::string::npos) << text;
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
    EXPECT_NE(text.find("Stopped after"), std::string::npos) << text;
    EXPECT_NE(text.find("in scene Menu"), std::string::npos) << "quit from the menu\n" << text;

    const std::string marker = "Bot: match 1 ended with score ";
    const std::size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t coinsAt = text.find(" and ", at) + 5;
    const int matchCoins = std::atoi(text.c_str() + coinsAt);
    EXPECT_EQ(text.find("Bot: match 2"), std::string::npos) << "one match only";

    const platform::Json saved = SavedRecord();
    ASSERT_TRUE(saved.is_object()) << Tolvane("prefs get Save").output;
    bool porto = false;
    for (const platform::Json& level : saved["nj"]) {
        if (level["nome"] == "Porto") porto = level["desbloqueado"].get<bool>();
    }
    EXPECT_TRUE(porto) << saved.dump();
    const int gift = saved["m"].get<int>() - (kSeeded - kPrecoPorto + matchCoins);
    EXPECT_TRUE(gift == 25 || gift == 50 || gift == 75) << "gift " << gift << " in " << saved.dump();
    EXPECT_EQ(saved["ud"], "2026-12-23") << "the day of the gift is recorded";
}

}  // namespace
}  // namespace app
