#include "platform/services/doubles/fake_device.hpp"

#include "platform/services/desktop_device.hpp"

namespace platform {

bool FakeDevice::OpenUrl(std::string_view url) {
    openedUrls_.emplace_back(url);
    // Refuses what the desktop refuses, so a test cannot pass on a link the game could not open.
    return opens_ && DesktopFormOfUrl(url).has_value();
}

}  // namespace platform
