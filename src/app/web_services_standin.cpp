#include "app/web_services_standin.hpp"

#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "platform/services/doubles/fake_push_notifications.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"

namespace app {

std::unique_ptr<platform::Services> MakeWebServices(const Settings& settings) {
    auto services = std::make_unique<platform::Services>();
    services->prefs = std::make_shared<platform::MemoryPreferenceStore>();
    services->http = std::make_shared<platform::FakeHttpClient>();
    services->device = std::make_shared<platform::FakeDevice>();
    services->gameServices = std::make_shared<platform::FakeGameServices>();
    services->host = std::make_shared<platform::NullHostActivity>();
    services->push = std::make_shared<platform::FakePushNotifications>();
    services->resources = std::make_shared<platform::Resources>(platform::DefaultAssetsRoot());
    services->config = std::make_shared<platform::GameConfig>();
    for (const SettingDefinition& definition : settings.Table()) {
        services->config->Set(definition.key, settings.Get(definition.key));
    }
    return services;
}

void ShowWebServicesInGame(platform::Engine&) {}

}  // namespace app
