#include "monetization/ads_manager_info.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "monetization/const.hpp"
#include "monetization/ex_activity_listener.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/json.hpp"

namespace tolvane {
namespace {

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A host message is a JSON object whose values are all strings; anything else is refused.
std::optional<platform::Json> ParseHostMessage(const std::string& mes) {
    std::optional<platform::Json> parsed = platform::ParseJson(mes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    for (const auto& item : parsed->items()) {
        if (!item.value().is_string()) return std::nullopt;
    }
    return parsed;
}

}  // namespace

platform::WeakRef<AdsManagerInfo> AdsManagerInfo::instance;
const bool AdsManagerInfo::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

AdsManagerInfo* AdsManagerInfo::GetInstance() {
    return instance.Get();
}

void AdsManagerInfo::SetInstance(AdsManagerInfo* bridge) {
    instance.Reset(bridge);
}

void AdsManagerInfo::OnCreate() {
    instance.Reset(this);
    gameObject().DontDestroyOnLoad();
    if (!isOpen) return;
    jo = engine().GetServices().host;
    if (jo) {
        listener_ = std::make_shared<ExActivityListener>(engine().MainThread());
        jo->SetListener(listener_);
    }
    checkInit();
}

void AdsManagerInfo::OnDestroy() {
    // Leaves the host with no listener of ours only if it is still ours: a newer bridge may have
    // registered its own.
    if (instance.Get() == this) {
        instance.Reset();
        if (jo) jo->SetListener(nullptr);
    }
}

void AdsManagerInfo::checkInit() {
    platform::Log::Write(std::string("==================================checkInit ") +
                         (hasInit ? "True" : "False"));
    if (hasInit) return;
    hasInit = true;
    sendToNative(
        {{"cmd", std::to_string(Const::NATIVE_CMD_INIT_AD)}, {"exit", Const::forceToExit ? "1" : "0"}});
}

void AdsManagerInfo::PlayAdsVideo(Acao onSuccessful) {
    EnviarComando(std::move(onSuccessful), {{"cmd", std::to_string(Const::CMD_SHOW_VIEDO)}});
}

void AdsManagerInfo::AddInsertScreenAds(Acao onSuccessful, std::string name) {
    EnviarComando(std::move(onSuccessful),
                  {{"cmd", std::to_string(Const::CMD_SHOW_INTERSTITIAL)}, {"name", std::move(name)}});
}

void AdsManagerInfo::ShowBanner(Acao onSuccessful) {
    EnviarComando(std::move(onSuccessful), {{"cmd", std::to_string(Const::CMD_SHOW_BANNER)}});
}

void AdsManagerInfo::HideBanner(Acao onSuccessful) {
    EnviarComando(std::move(onSuccessful), {{"cmd", std::to_string(Const::CMD_HIDE_BANNER)}});
}

void AdsManagerInfo::EnviarComando(Acao onSuccessful, const Dicionario& dic) {
    if (!isOpen) return;
    onRewardedSuccessful = std::move(onSuccessful);
    sendToNative(dic);
}

void AdsManagerInfo::sendToNative(const Dicionario& dic) {
    if (!isOpen || !jo) return;
    platform::Json message = platform::Json::object();
    for (const auto& [key, value] : dic) message[key] = value;
    jo->ReceiveKernoMessage(platform::ToCompactJson(message));
}

void AdsManagerInfo::ReceiveVideoReward() {
    ExecutarPendente();
}

void AdsManagerInfo::ReceiveJavaMessage(const std::string& mes) {
    const std::optional<platform::Json> message = ParseHostMessage(mes);
    if (!message) {
        platform::Log::Write("======================ReceiveJavaMessage erro " + mes);
        return;
    }
    const auto cmd = message->find("cmd");
    if (cmd == message->end()) return;
    const std::optional<std::int32_t> code = ParseDecimal(cmd->get_ref<const std::string&>());
    if (code != Const::CMD_CLOSE_VIEDO && code != Const::CMD_CLOSE_INTERSTITIAL) return;
    const auto flag = message->find(std::string(Const::FLAG));
    if (flag != message->end() && flag->get_ref<const std::string&>() == Const::FLAG_TRUE) ExecutarPendente();
}

void AdsManagerInfo::ExecutarPendente() {
    // Taken out of the slot before it runs: the action may send a new command, whose own action
    // must then stay pending, and a function must not be overwritten while it runs.
    Acao pendente = std::exchange(onRewardedSuccessful, nullptr);
    if (pendente) pendente();
}

}  // namespace tolvane
