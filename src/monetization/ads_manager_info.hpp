#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/services/host_activity.hpp"

namespace tolvane {

class ExActivityListener;

// The bridge to the publisher's host activity, which shows the adverts of this edition. Commands
// go out as compact JSON objects of strings; when the host reports that an advert closed with
// success, the completion the caller gave with the command runs. Survives scene loads.
class AdsManagerInfo : public platform::Component {
  public:
    using Acao = std::function<void()>;
    // Field name and value, in the order they are written.
    using Dicionario = std::vector<std::pair<std::string, std::string>>;

    // The live bridge (the newest one created); null before one exists.
    static AdsManagerInfo* GetInstance();
    static void SetInstance(AdsManagerInfo* bridge);

    // --- Instance fields
    std::shared_ptr<platform::HostActivity> jo;  // the host activity
    bool hasInit = false;                        // the start-up command has been sent
    Acao onRewardedSuccessful;                   // the pending completion; one slot
    bool isOpen = true;                          // when false nothing is set up and nothing is sent

    // --- Commands (main thread)
    void PlayAdsVideo(Acao onSuccessful);
    void AddInsertScreenAds(Acao onSuccessful, std::string name);
    void ShowBanner(Acao onSuccessful);
    void HideBanner(Acao onSuccessful);

    // Runs and clears the pending completion.
    void ReceiveVideoReward();
    // Handles one host message (main thread).
    void ReceiveJavaMessage(const std::string& mes);
    // Serialises the fields and hands the text to the host.
    void sendToNative(const Dicionario& dic);
    // Sends the start-up command once.
    void checkInit();

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void EnviarComando(Acao onSuccessful, const Dicionario& dic);
    void ExecutarPendente();

    static platform::WeakRef<AdsManagerInfo> instance;
    static const bool resetRegistered;
    std::shared_ptr<ExActivityListener> listener_;
};

}  // namespace tolvane
