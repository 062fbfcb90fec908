#include "app/desktop_services.hpp"

#include "app/prefs_command.hpp"
#include "app/services_settings.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/curl_api_transport.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/desktop_device.hpp"
#include "platform/services/file_data_folder_lock.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/simulated_host_activity.hpp"
#include "platform/services/sqlite_preference_store.hpp"
#include "social/conquistas_manager.hpp"

namespace app {

std::unique_ptr<platform::DataFolderLock> LockDesktopDataFolder(const std::filesystem::path& dataDir) {
    return platform::FileDataFolderLock::Take(dataDir);
}

std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings,
                                                        platform::DataFolderLock* folderLock) {
    auto services = std::make_unique<platform::Services>();
    auto prefs = platform::SqlitePreferenceStore::Open(PreferencesFile(dataDir));
    if (folderLock != nullptr) prefs->SetFolderGuard([folderLock] { return folderLock->Keep(); });
    prefs->WaitAcrossFrames();
    services->prefs = std::move(prefs);
    services->http = std::make_shared<platform::CurlHttpClient>();

    platform::DesktopDeviceSettings device;
    if (const std::string& language = settings.Get("language"); !language.empty()) {
        device.language = platform::LanguageFromLocale(language);
    }
    device.modelName = settings.Get("device_model");
    device.reachability = ReachabilityFrom(settings.Get("network_reachability"));
    services->device = std::make_shared<platform::DesktopDevice>(std::move(device));

    services->resources = std::make_shared<platform::Resources>(platform::DefaultAssetsRoot());
    services->config = ConfigFrom(settings);
    services->host = std::make_shared<platform::SimulatedHostActivity>(HostSettings(settings));
    services->push = std::make_shared<platform::LocalPushNotifications>();
    return services;
}

void AttachGameServices(platform::Engine& engine, const std::filesystem::path& dataDir,
                        const Settings& settings) {
    platform::Services& services = engine.GetServices();
    const platform::GameConfig empty;
    const platform::GameConfig& config = services.config != nullptr ? *services.config : empty;
    platform::GameServicesCatalog catalog =
        GameServicesCatalogOf(tolvane::ConquistasManager::GetInstance(), config);
    if (auto online = OnlineGameServicesSettingsOf(settings)) {
        services.gameServices = std::make_shared<platform::OnlineGameServices>(
            std::make_unique<platform::CurlApiTransport>(), services.prefs, std::move(catalog),
            std::move(*online));
        return;
    }
    services.gameServices = std::make_shared<platform::LocalGameServices>(
        dataDir / platform::kGameServicesFileName, std::move(catalog), GameServicesSettings(settings));
}

void ShowDesktopServicesInGame(platform::Engine& engine) {
    ShowLocalServicesInGame(engine);
}

}  // namespace app
