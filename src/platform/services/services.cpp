#include "platform/services/services.hpp"

#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/doubles/fake_game_services.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "platform/services/doubles/fake_push_notifications.hpp"
#include "platform/services/doubles/memory_file_exchange.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"

namespace platform {

Services MakeTestServices() {
    Services services;
    services.prefs = std::make_shared<MemoryPreferenceStore>();
    services.http = std::make_shared<FakeHttpClient>();
    services.device = std::make_shared<FakeDevice>();
    services.gameServices = std::make_shared<FakeGameServices>();
    services.host = std::make_shared<FakeHostActivity>();
    services.push = std::make_shared<FakePushNotifications>();
    services.resources = std::make_shared<Resources>(TOLVANE_SOURCE_ASSETS);
    services.config = std::make_shared<GameConfig>();
    services.files = std::make_shared<MemoryFileExchange>();
    return services;
}

}  // namespace platform
