#include "app/desktop_services.hpp"

#include "app/prefs_command.hpp"
#include "content/services_overlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/desktop_device.hpp"
#include "platform/services/file_data_folder_lock.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/simulated_host_activity.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"

namespace app {
namespace {

platform::NetworkReachability ReachabilityFrom(const std::string& name) {
    if (name == "none") return platform::NetworkReachability::NotReachable;
    if (name == "carrier") return platform::NetworkReachability::ViaCarrierData;
    return platform::NetworkReachability::ViaLocalAreaNetwork;
}

std::string AchievementName(const tolvane::Conquista& conquista) {
    const std::string value = std::to_string(conquista.valor);
    switch (conquista.tipo) {
        case tolvane::TipoConquista::ESTRELAS:
            return conquista.nomeNivel + ": " + value + (conquista.valor == 1 ? " star" : " stars");
        case tolvane::TipoConquista::NOTURNO:
            return conquista.nomeNivel + " at night: " + value + " points";
        case tolvane::TipoConquista::INDEFINIDO:
            break;
    }
    return conquista.nomeNivel + ": " + conquista.codigo;
}

platform::LocalGameServicesSettings GameServicesSettings(const Settings& settings) {
    platform::LocalGameServicesSettings local;
    const std::string& signIn = settings.Get("game_services.sign_in");
    using SignIn = platform::LocalGameServicesSettings::SignIn;
    local.signIn = signIn == "fail" ? SignIn::Fail : signIn == "slow" ? SignIn::Slow : SignIn::Succeed;
    local.slowSignInSeconds = settings.Seconds("game_services.slow_sign_in_seconds");
    local.playerName = settings.Get("game_services.player_name");
    return local;
}

platform::SimulatedHostSettings HostSettings(const Settings& settings) {
    platform::SimulatedHostSettings host;
    const std::string& answer = settings.Get("host.answer");
    using Answer = platform::SimulatedHostSettings::Answer;
    host.answer = answer == "failure" ? Answer::Failure : answer == "never" ? Answer::Never : Answer::Success;
    host.advertSeconds = settings.Seconds("host.advert_seconds");
    return host;
}

}  // namespace

platform::GameServicesCatalog GameServicesCatalogOf(const tolvane::ConquistasManager& achievements,
                                                    const platform::GameConfig& config) {
    platform::GameServicesCatalog catalog;
    if (achievements.listaConquistas) {
        for (const auto& conquista : *achievements.listaConquistas) {
            if (conquista)
                catalog.achievements.push_back({conquista->codigoGoogleGames, AchievementName(*conquista)});
        }
    }
    const tolvane::PlacaresManager boards(&config);
    for (const auto& placar : boards.GetPlacares()) {
        catalog.leaderboards.push_back({placar.codigoGoogleGames, placar.nomeNivel});
    }
    return catalog;
}

std::unique_ptr<platform::DataFolderLock> LockDesktopDataFolder(const std::filesystem::path& dataDir) {
    return platform::FileDataFolderLock::Take(dataDir);
}

std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings) {
    auto services = std::make_unique<platform::Services>();
    services->prefs = platform::SqlitePreferenceStore::Open(PreferencesFile(dataDir));
    services->http = std::make_shared<platform::CurlHttpClient>();

    platform::DesktopDeviceSettings device;
    if (const std::string& language = settings.Get("language"); !language.empty()) {
        device.language = platform::LanguageFromLocale(language);
    }
    device.modelName = settings.Get("device_model");
    device.reachability = ReachabilityFrom(settings.Get("network_reachability"));
    services->device = std::make_shared<platform::DesktopDevice>(std::move(device));

    services->resources = std::make_shared<platform::Resources>(platform::DefaultAssetsRoot());
    services->config = std::make_shared<platform::GameConfig>();
    for (const SettingDefinition& definition : settings.Table()) {
        services->config->Set(definition.key, settings.Get(definition.key));
    }
    services->host = std::make_shared<platform::SimulatedHostActivity>(HostSettings(settings));
    services->push = std::make_shared<platform::LocalPushNotifications>();
    return services;
}

void AttachLocalGameServices(platform::Engine& engine, const std::filesystem::path& dataDir,
                             const Settings& settings) {
    platform::Services& services = engine.GetServices();
    const platform::GameConfig empty;
    const platform::GameConfig& config = services.config != nullptr ? *services.config : empty;
    services.gameServices = std::make_shared<platform::LocalGameServices>(
        dataDir / platform::kGameServicesFileName,
        GameServicesCatalogOf(tolvane::ConquistasManager::GetInstance(), config),
        GameServicesSettings(settings));
}

void ShowDesktopServicesInGame(platform::Engine& engine) {
    platform::Services& services = engine.GetServices();
    if (auto local = std::dynamic_pointer_cast<platform::LocalGameServices>(services.gameServices)) {
        local->SetViewPresenter(
            [&engine](platform::ServicesView view) { content::ShowServicesView(engine, std::move(view)); });
    }
    if (auto host = std::dynamic_pointer_cast<platform::SimulatedHostActivity>(services.host)) {
        host->SetPresenter([&engine](platform::HostAdvertKind kind, bool shown, double seconds) {
            if (shown) {
                content::ShowHostAdvert(engine, kind, seconds);
            } else if (kind == platform::HostAdvertKind::Banner) {
                content::HideHostBanner(engine);
            }
        });
    }
}

}  // namespace app
