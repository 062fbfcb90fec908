#include "app/desktop_services.hpp"

#include "app/prefs_command.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/desktop_device.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/offline_game_services.hpp"
#include "platform/services/sqlite_preference_store.hpp"

namespace app {
namespace {

platform::NetworkReachability ReachabilityFrom(const std::string& name) {
    if (name == "none") return platform::NetworkReachability::NotReachable;
    if (name == "carrier") return platform::NetworkReachability::ViaCarrierData;
    return platform::NetworkReachability::ViaLocalAreaNetwork;
}

}  // namespace

std::unique_ptr<platform::Services> MakeDesktopServices(const std::filesystem::path& dataDir,
                                                        const Settings& settings) {
    auto services = std::make_unique<platform::Services>();
    services->prefs = platform::SqlitePreferenceStore::Open(PreferencesFile(dataDir));
    services->http = std::make_shared<platform::CurlHttpClient>();

    platform::DesktopDeviceSettings device;
    if (!settings.language.empty()) device.language = platform::LanguageFromLocale(settings.language);
    device.modelName = settings.deviceModel;
    device.reachability = ReachabilityFrom(settings.networkReachability);
    services->device = std::make_shared<platform::DesktopDevice>(std::move(device));

    services->gameServices = std::make_shared<platform::OfflineGameServices>();
    services->host = std::make_shared<platform::NullHostActivity>();
    services->push = std::make_shared<platform::LocalPushNotifications>();
    services->resources = std::make_shared<platform::Resources>(platform::DefaultAssetsRoot());
    services->config = std::make_shared<platform::GameConfig>();
    for (auto& [key, value] : ConfigValues(settings)) services->config->Set(key, value);
    return services;
}

}  // namespace app
