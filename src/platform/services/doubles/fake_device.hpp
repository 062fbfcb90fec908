#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/services/device.hpp"

namespace platform {

// A device for tests: settable answers, recorded requests.
class FakeDevice final : public Device {
  public:
    void Vibrate() override { ++vibrations_; }
    // Records every URL asked for, opened or not; refuses what the desktop device refuses.
    bool OpenUrl(std::string_view url) override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    SystemLanguage Language() const override { return language_; }
    std::string ModelName() const override { return modelName_; }
    NetworkReachability Reachability() const override { return reachability_; }

    void SetLanguage(SystemLanguage language) { language_ = language; }
    void SetModelName(std::string name) { modelName_ = std::move(name); }
    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    // False makes OpenUrl refuse every link; true (the default) opens what the desktop opens.
    void SetOpenUrlResult(bool opens) { opens_ = opens; }

    int Vibrations() const { return vibrations_; }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  private:
    SystemLanguage language_ = SystemLanguage::English;
    std::string modelName_ = "Test device";
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
    bool opens_ = true;
    bool quitRequested_ = false;
    int vibrations_ = 0;
    std::vector<std::string> openedUrls_;
};

}  // namespace platform
