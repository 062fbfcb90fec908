#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "app/desktop_services.hpp"
#include "app/game_run.hpp"
#include "app/settings.hpp"
#include "match/game_manager.hpp"
#include "menu/main_menu_manager.hpp"
#include "menu/splash.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/json.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/resources.hpp"
#include "platform/services/simulated_host_activity.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"
#include "support/test_support.hpp"

namespace app {
namespace {

Settings Defaults() {
    return Settings(SettingTable(platform::Resources(platform::DefaultAssetsRoot())));
}

std::string Seconds(double value) {
    Settings settings = Defaults();
    settings.Set("host.advert_seconds", std::to_string(value), "test");
    return settings.Get("host.advert_seconds");
}

// Each reader's documented default is the table's, so a setting left out of the file changes nothing.
TEST(SettingTable, HoldsEveryKeyOnceWithTheDefaultsItsReadersDocument) {
    const Settings settings = Defaults();
    std::set<std::string> keys;
    for (const SettingDefinition& definition : settings.Table()) {
        EXPECT_TRUE(keys.insert(definition.key).second) << "twice: " << definition.key;
        EXPECT_FALSE(definition.about.empty()) << definition.key;
    }
    using tolvane::MainMenuManager;
    const platform::LocalGameServicesSettings gameServices;
    const platform::SimulatedHostSettings host;
    const std::pair<std::string_view, std::string> documented[] = {
        {MainMenuManager::kChaveUrlServicoHora, std::string(MainMenuManager::kUrlServicoHoraPadrao)},
        {MainMenuManager::kChavePacote, std::string(MainMenuManager::kPacotePadrao)},
        {MainMenuManager::kChaveEditora, std::string(MainMenuManager::kEditoraPadrao)},
        {MainMenuManager::kChaveVendedor, std::string(MainMenuManager::kVendedorPadrao)},
        {MainMenuManager::kChaveTwitter, std::string(MainMenuManager::kTwitterPadrao)},
        {tolvane::Splash::kChavePushAppId, tolvane::Splash::kPushAppIdPadrao},
        {tolvane::GameManager::kChaveTwitterHost, tolvane::GameManager::kTwitterHostPadrao},
        {tolvane::AnunciosHelper::kChaveAppId, ""},
        {tolvane::AnunciosHelper::kChaveRequestId, ""},
        {tolvane::AnunciosHelper::kChaveRewardedRequestId, ""},
        {"game_services.sign_in", "succeed"},
        {"game_services.slow_sign_in_seconds", Seconds(gameServices.slowSignInSeconds)},
        {"game_services.player_name", gameServices.playerName},
        {"host.answer", "success"},
        {"host.advert_seconds", Seconds(host.advertSeconds)},
        {"window_size", "1280x720"},
        {"network_reachability", "lan"},
    };
    for (const auto& [key, fallback] : documented) {
        EXPECT_TRUE(keys.contains(std::string(key))) << key;
        EXPECT_EQ(settings.Get(key), fallback) << key;
    }

    // One code per achievement and per board, defaulting to what the game reports without settings.
    const platform::Resources resources(platform::DefaultAssetsRoot());
    const tolvane::ConquistasManager read(&resources, nullptr);
    ASSERT_TRUE(read.listaConquistas.has_value());
    for (const auto& conquista : *read.listaConquistas) {
        ASSERT_TRUE(conquista.has_value());
        EXPECT_EQ(settings.Get(std::string(tolvane::ConquistasManager::kPrefixoDaChave) + conquista->codigo),
                  conquista->codigoGoogleGames);
    }
    const tolvane::PlacaresManager boards(nullptr);
    for (const auto& placar : boards.GetPlacares()) {
        EXPECT_EQ(settings.Get(std::string(tolvane::PlacaresManager::kPrefixoDaChave) + placar.codigo),
                  placar.codigoGoogleGames);
    }
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                            [](const std::string& k) { return k.starts_with("play_games."); }),
              21 + 5);
}

// The settings' documentation lists every key with the default in force.
TEST(SettingTable, EveryKeyIsDocumentedWithItsDefault) {
    const std::string docs =
        platform::test_support::ReadFile(std::string(TOLVANE_SOURCE_ASSETS) + "/../docs/SETTINGS.md");
    ASSERT_FALSE(docs.empty());
    const Settings settings = Defaults();
    for (const SettingDefinition& definition : settings.Table()) {
        const std::string& value = settings.Get(definition.key);
        const std::string shown = value.empty()                             ? "empty"
                                  : definition.kind == SettingKind::Seconds ? value
                                                                            : "`" + value + "`";
        EXPECT_NE(docs.find("| `" + definition.key + "` | " + shown + " |"), std::string::npos)
            << definition.key;
    }
}

TEST(SettingsFile, SetsTextsChoicesSecondsAndSizes) {
    Settings settings = Defaults();
    const auto error = ParseSettings(R"({"font_file": "fonts/x.ttf", "window_size": "1920x1080",
        "host.answer": "never", "host.advert_seconds": 0.5, "game_services.slow_sign_in_seconds": 12,
        "play_games.leaderboard.P05": "CgkIcodeNatal"})",
                                     "s.json", settings);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(settings.Get("font_file"), "fonts/x.ttf");
    EXPECT_EQ(settings.WindowWidth(), 1920);
    EXPECT_EQ(settings.WindowHeight(), 1080);
    EXPECT_EQ(settings.Get("host.answer"), "never");
    EXPECT_DOUBLE_EQ(settings.Seconds("host.advert_seconds"), 0.5);
    EXPECT_DOUBLE_EQ(settings.Seconds("game_services.slow_sign_in_seconds"), 12.0);
    EXPECT_EQ(settings.Get("play_games.leaderboard.P05"), "CgkIcodeNatal");
    EXPECT_EQ(settings.Get("device_model"), "Desktop") << "keys the file leaves out keep their defaults";
}

TEST(SettingsFile, ErrorsNameTheFileAndTheKey) {
    const std::pair<const char*, const char*> refused[] = {
        {R"([1, 2])", "s.json: not a JSON object"},
        {R"({"colour": "blue"})", "s.json: unknown key 'colour'"},
        {R"({"colour": true})", "s.json: unknown key 'colour'"},
        {R"({"host.advert_seconds": [3]})", "s.json: key 'host.advert_seconds' must be a number of seconds"},
        {R"({"play_games.achievement.C99": "x"})", "s.json: unknown key 'play_games.achievement.C99'"},
        {R"({"device_model": 3})", "s.json: key 'device_model' must be a string"},
        {R"({"language": null})", "s.json: key 'language' must be a string"},
        {R"({"host.answer": "sometimes"})", "s.json: key 'host.answer' must be success, failure or never"},
        {R"({"network_reachability": "wifi"})",
         "s.json: key 'network_reachability' must be none, carrier or lan"},
        {R"({"host.advert_seconds": -1})", "s.json: key 'host.advert_seconds' must be a number of seconds"},
        {R"({"host.advert_seconds": "soon"})",
         "s.json: key 'host.advert_seconds' must be a number of seconds"},
        {R"({"host.advert_seconds": 1e9})", "s.json: key 'host.advert_seconds' must be a number of seconds"},
    };
    for (const auto& [text, message] : refused) {
        Settings settings = Defaults();
        const auto error = ParseSettings(text, "s.json", settings);
        ASSERT_TRUE(error) << text;
        EXPECT_NE(error->find(message), std::string::npos) << *error;
    }
    for (const char* bad :
         {"1920", "1920x", "x1080", "100x100", "1920x1080px", "-1280x720", "99999x720", " 800x600",
          "1280x+720", "1280x 720", "1280x-720", "4294968576x720", "1280x720x1", ""}) {
        Settings settings = Defaults();
        const auto error =
            ParseSettings(std::string(R"({"window_size": ")") + bad + "\"}", "s.json", settings);
        ASSERT_TRUE(error) << bad;
        EXPECT_NE(error->find("s.json: key 'window_size'"), std::string::npos) << *error;
    }
    Settings settings = Defaults();
    const auto missing = LoadSettings("no-such-folder/settings.json", settings);
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, "no-such-folder/settings.json: cannot be read");
}

// Reading /dev/zero as settings once took gigabytes and never ended.
TEST(SettingsFile, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
    platform::test_support::TempFolder folder;
    const std::string padded = "{\"data_dir\": \"d\"}";
    platform::test_support::WriteFile(folder / "full.json",
                                      padded + std::string(kMaxSettingsFileBytes - padded.size(), ' '));
    platform::test_support::WriteFile(folder / "over.json",
                                      padded + std::string(kMaxSettingsFileBytes - padded.size() + 1, ' '));
    Settings settings = Defaults();
    EXPECT_EQ(LoadSettings((folder / "full.json").string(), settings), std::nullopt);
    EXPECT_EQ(settings.Get("data_dir"), "d");
    const std::string over = (folder / "over.json").string();
    EXPECT_EQ(LoadSettings(over, settings), over + ": is larger than 1 MiB");
    EXPECT_EQ(LoadSettings("/dev/zero", settings), "/dev/zero: is not a regular file");
    EXPECT_EQ(LoadSettings(folder.Path().string(), settings),
              folder.Path().string() + ": is a folder, not a file");
}

TEST(SettingsFile, PrintedSettingsReadBackTheSame) {
    Settings settings = Defaults();
    ASSERT_FALSE(settings.Set("host.advert_seconds", "007.50", "test"));
    ASSERT_FALSE(settings.Set("store.publisher_name", "Quote \" and \\ back", "test"));
    const std::string printed = settings.ToJson();
    const auto json = platform::ParseJson(printed);
    ASSERT_TRUE(json && json->is_object()) << printed;
    EXPECT_EQ(json->size(), settings.Table().size());
    EXPECT_EQ((*json)["host.advert_seconds"], 7.5);

    Settings again = Defaults();
    ASSERT_FALSE(ParseSettings(printed, "printed.json", again));
    EXPECT_EQ(again.ToJson(), printed);
}

// A number of seconds written as a string is refused, whatever it spells.
TEST(SettingsFile, SecondsWrittenAsAStringAreRefused) {
    for (const char* file : {R"({"host.advert_seconds": "-0"})", R"({"host.advert_seconds": "5"})",
                             R"({"game_services.slow_sign_in_seconds": ""})"}) {
        Settings settings = Defaults();
        const auto error = ParseSettings(file, "s.json", settings);
        ASSERT_TRUE(error) << file;
        EXPECT_NE(error->find("must be a number of seconds"), std::string::npos) << *error;
    }
}

TEST(SettingsFile, NegativeZeroSecondsAreZero) {
    for (const char* file : {R"({"host.advert_seconds": -0.0})", R"({"host.advert_seconds": -0})"}) {
        Settings settings = Defaults();
        ASSERT_FALSE(ParseSettings(file, "s.json", settings)) << file;
        EXPECT_EQ(settings.Get("host.advert_seconds"), "0") << file;
        Settings again = Defaults();
        ASSERT_FALSE(ParseSettings(settings.ToJson(), "printed.json", again));
        EXPECT_EQ(again.ToJson(), settings.ToJson()) << file;
    }
}

TEST(SettingsInForce, CommandLineFlagsOverrideTheFile) {
    const platform::test_support::TempFolder folder;
    const auto file = folder / "settings.json";
    platform::test_support::WriteFile(
        file,
        R"({"data_dir": "from-file", "host.answer": "failure", "time_service_url": "http://file/time.php"})");

    Options options;
    options.settingsFile = file.string();
    auto fromFile = SettingsInForce(options);
    ASSERT_TRUE(std::holds_alternative<Settings>(fromFile)) << std::get<std::string>(fromFile);
    EXPECT_EQ(std::get<Settings>(fromFile).Get("host.answer"), "failure");

    options.settingOverrides = {{"host.answer", "never"}};
    options.dataDir = "from-flag";
    options.timeServiceUrl = "http://flag/time.php";
    auto overridden = SettingsInForce(options);
    ASSERT_TRUE(std::holds_alternative<Settings>(overridden));
    const Settings& settings = std::get<Settings>(overridden);
    EXPECT_EQ(settings.Get("host.answer"), "never");
    EXPECT_EQ(settings.Get("data_dir"), "from-flag");
    EXPECT_EQ(settings.Get("time_service_url"), "http://flag/time.php");

    options.settingOverrides = {{"host.answer", "maybe"}};
    auto refused = SettingsInForce(options);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused).find("--set: key 'host.answer' must be"), 0u)
        << std::get<std::string>(refused);
}

// Every setting reaches the logic's configuration, and the desktop gets the local services.
TEST(DesktopServices, TakeEverySettingAndTheLocalServices) {
    Settings settings = Defaults();
    ASSERT_FALSE(settings.Set("store.package_id", "org.example.x", "test"));
    ASSERT_FALSE(settings.Set("play_games.achievement.C01", "CgkIcodeOne", "test"));
    const platform::test_support::TempFolder folder;
    platform::Engine engine(MakeDesktopServices(folder.Path(), settings));
    AttachGameServices(engine, folder.Path(), settings);
    const platform::Services& services = engine.GetServices();
    for (const SettingDefinition& definition : settings.Table()) {
        EXPECT_EQ(services.config->Get(definition.key, "unset"), settings.Get(definition.key))
            << definition.key;
    }
    EXPECT_NE(std::dynamic_pointer_cast<platform::LocalGameServices>(services.gameServices), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<platform::SimulatedHostActivity>(services.host), nullptr);
}

// The run reads the achievement definitions once: the local game services' catalog and the match
// share the run's manager, so a bad definition is logged once however often the manager is asked.
TEST(DesktopServices, ReadTheAchievementDefinitionsOnceARun) {
    const platform::test_support::TempFolder folder;
    std::filesystem::create_directories(folder / "XML");
    platform::test_support::WriteFile(
        folder / "XML/conquistas.xml",
        R"(<Conquistas><Conquista codigo="C01" nivel="Porto" valor="1" codigoGoogleGames="CgkIgood000000001" )"
        R"(tipo="estrelas"/><Conquista codigo="C02" nivel="Porto" codigoGoogleGames="CgkIbad0000000002" )"
        R"(tipo="estrelas"/></Conquistas>)");
    platform::test_support::LogCapture log;
    const Settings settings = Defaults();
    auto services = MakeDesktopServices(folder / "data", settings);
    services->resources = std::make_shared<platform::Resources>(folder.Path());
    platform::Engine engine(std::move(services));
    AttachGameServices(engine, folder / "data", settings);
    tolvane::ConquistasManager& run = tolvane::ConquistasManager::GetInstance();
    EXPECT_EQ(&tolvane::ConquistasManager::GetInstance(), &run);
    ASSERT_TRUE(run.listaConquistas) << ::testing::PrintToString(log.Lines());
    ASSERT_TRUE((*run.listaConquistas)[0]);
    EXPECT_FALSE((*run.listaConquistas)[1]);

    const auto skipped = [&] {
        const std::vector<std::string> lines = log.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("achievement 2 skipped") != std::string::npos;
        });
    };
    EXPECT_EQ(skipped(), 1);
    // The catalog holds the good definition: the achievements view lists it.
    auto& games = static_cast<platform::LocalGameServices&>(*engine.GetServices().gameServices);
    std::vector<platform::ServicesView> views;
    games.SetViewPresenter([&](platform::ServicesView view) { views.push_back(std::move(view)); });
    games.Authenticate([](bool) {});
    games.Pump();
    games.ShowAchievementsView();
    games.Pump();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].rows.size(), 1u);
    EXPECT_EQ(skipped(), 1);
}

// Takes the host's first answer, on the host's thread, and lets the test wait for it.
class FirstAnswer final : public platform::HostListener {
  public:
    void SendToKerno(std::string message) override {
        if (!taken_.exchange(true)) answer_.set_value(std::move(message));
    }
    std::optional<std::string> Wait() {
        std::future<std::string> answer = answer_.get_future();
        if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return std::nullopt;
        return answer.get();
    }

  private:
    std::atomic<bool> taken_{false};
    std::promise<std::string> answer_;
};

// The services' own settings reach them: how a sign-in and the host's adverts are answered.
TEST(DesktopServices, SignInAndHostAnswerFollowTheirSettings) {
    const struct {
        const char* signIn;
        bool signedIn;
        const char* hostAnswer;
        const char* answer;
    } cases[] = {{"succeed", true, "success", R"({"cmd":"9","flag":"1"})"},
                 {"fail", false, "failure", R"({"cmd":"9","flag":"0"})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signIn);
        platform::test_support::LogCapture log;
        Settings settings = Defaults();
        ASSERT_FALSE(settings.Set("game_services.sign_in", c.signIn, "test"));
        ASSERT_FALSE(settings.Set("host.answer", c.hostAnswer, "test"));
        ASSERT_FALSE(settings.Set("host.advert_seconds", "0", "test"));
        const platform::test_support::TempFolder folder;
        platform::Engine engine(MakeDesktopServices(folder.Path(), settings));
        AttachGameServices(engine, folder.Path(), settings);
        platform::Services& services = engine.GetServices();

        std::optional<bool> signedIn;
        services.gameServices->Authenticate([&](bool ok) { signedIn = ok; });
        services.gameServices->Pump();
        EXPECT_EQ(signedIn, c.signedIn);

        auto listener = std::make_shared<FirstAnswer>();
        services.host->SetListener(listener);
        services.host->ReceiveKernoMessage(R"({"cmd":"7","name":"native"})");
        EXPECT_EQ(listener->Wait(), c.answer);
    }
}

}  // namespace
}  // namespace app
