#pragma once

#include <memory>

#include "platform/services/device.hpp"
#include "platform/services/file_exchange.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/host_activity.hpp"
#include "platform/services/http_client.hpp"
#include "platform/services/preference_store.hpp"
#include "platform/services/push_notifications.hpp"
#include "platform/services/resources.hpp"

namespace platform {

// Everything the game reaches outside itself. The engine owns one and, once per frame at step 2,
// calls http->Pump() and gameServices->Pump().
struct Services {
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<Device> device;
    std::shared_ptr<GameServices> gameServices;
    std::shared_ptr<HostActivity> host;
    std::shared_ptr<PushNotifications> push;
    std::shared_ptr<Resources> resources;
    std::shared_ptr<GameConfig> config;
    // Empty where the player cannot take files away and bring them back (everywhere but a browser).
    std::shared_ptr<FileExchange> files;
};

// Every slot filled with its test double (MemoryPreferenceStore, FakeHttpClient, FakeDevice,
// FakeGameServices, FakeHostActivity, FakePushNotifications, MemoryFileExchange) and the source tree's
// assets; tests reach a double's controls with std::static_pointer_cast.
Services MakeTestServices();

}  // namespace platform
