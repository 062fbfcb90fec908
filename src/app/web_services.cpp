#if defined(__EMSCRIPTEN__)

#include "app/web_services.hpp"

#include "app/services_settings.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/desktop_device.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/push_notifications.hpp"
#include "platform/services/simulated_host_activity.hpp"
#include "platform/services/web/browser_file_exchange.hpp"
#include "platform/services/web/browser_storage.hpp"
#include "platform/services/web/browser_timer.hpp"
#include "platform/services/web/fetch_api_transport.hpp"
#include "platform/services/web/fetch_http_client.hpp"
#include "platform/services/web/web_device.hpp"
#include "platform/services/web/web_game_services_store.hpp"
#include "platform/services/web/web_preference_store.hpp"
#include "social/conquistas_manager.hpp"

namespace app {

std::unique_ptr<platform::Services> MakeWebServices(const Settings& settings) {
    auto services = std::make_unique<platform::Services>();
    auto storage = std::make_shared<platform::BrowserLocalStorage>();
    services->prefs = std::make_shared<platform::WebPreferenceStore>(storage);
    services->http = std::make_shared<platform::FetchHttpClient>();

    platform::WebDeviceSettings device;
    if (const std::string& language = settings.Get("language"); !language.empty()) {
        device.language = platform::LanguageFromLocale(language);
    }
    device.modelName = settings.Get("device_model");
    device.onlineReachability = ReachabilityFrom(settings.Get("network_reachability"));
    services->device = std::make_shared<platform::WebDevice>(std::move(device));

    services->resources = std::make_shared<platform::Resources>(TOLVANE_SOURCE_ASSETS);
    services->config = ConfigFrom(settings);
    services->host = std::make_shared<platform::SimulatedHostActivity>(
        HostSettings(settings),
        [](platform::SimulatedHostActivity::Clock::duration delay, std::function<void()> send) {
            platform::browser::RunLater(delay, std::move(send));
        });
    services->push = std::make_shared<platform::LocalPushNotifications>();
    services->files = std::make_shared<platform::BrowserFileExchange>();
    return services;
}

void AttachWebGameServices(platform::Engine& engine, const Settings& settings) {
    platform::Services& services = engine.GetServices();
    const platform::GameConfig empty;
    const platform::GameConfig& config = services.config != nullptr ? *services.config : empty;
    platform::GameServicesCatalog catalog =
        GameServicesCatalogOf(tolvane::ConquistasManager::GetInstance(), config);
    if (auto online = OnlineGameServicesSettingsOf(settings)) {
        services.gameServices = std::make_shared<platform::OnlineGameServices>(
            std::make_unique<platform::FetchApiTransport>(), services.prefs, std::move(catalog),
            std::move(*online));
        return;
    }
    services.gameServices = std::make_shared<platform::LocalGameServices>(
        std::make_unique<platform::WebGameServicesStore>(std::make_shared<platform::BrowserLocalStorage>()),
        std::move(catalog), GameServicesSettings(settings));
}

void ShowWebServicesInGame(platform::Engine& engine) {
    ShowLocalServicesInGame(engine);
}

}  // namespace app

#endif
