#include "platform/services/doubles/fake_device.hpp"

namespace platform {

bool FakeDevice::OpenUrl(std::string_view url) {
    openedUrls_.emplace_back(url);
    return opens_;
}

}  // namespace platform
