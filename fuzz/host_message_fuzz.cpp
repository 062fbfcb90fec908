// The publisher host's messages as any text: the pending completion runs exactly once for a
// closed advert reported with success, and never for anything else, whichever way the message came.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_check.hpp"
#include "monetization/ads_manager_info.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "platform/services/json.hpp"
#include "platform/services/services.hpp"

namespace {

using tolvane::AdsManagerInfo;
using tolvane::fuzz::Check;

// The bridge on a scene object of an engine with the test host, built once for the whole run.
class Bancada {
  public:
    static Bancada& Get() {
        static Bancada bancada;
        return bancada;
    }

    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};
    AdsManagerInfo* bridge = nullptr;
    std::shared_ptr<platform::HostListener> listener;

  private:
    Bancada() {
        engine.Build([&] { bridge = &engine.CreateObject("AdsManagerInfo").AddComponent<AdsManagerInfo>(); });
        engine.Step(1.0f / 60.0f);
        listener =
            std::static_pointer_cast<platform::FakeHostActivity>(engine.GetServices().host)->Listener();
    }
};

// "8" and "9" close a video and an interstitial; leading zeros still read as the number.
bool CodigoDeFechamento(const std::string& cmd) {
    if (cmd.empty() || !std::all_of(cmd.begin(), cmd.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string semZeros = cmd.substr(std::min(cmd.find_first_not_of('0'), cmd.size()));
    return semZeros == "8" || semZeros == "9";
}

// What the host promises: an object of strings whose "cmd" closes an advert and whose "flag" is "1".
bool Sucesso(const std::string& texto) {
    const auto json = platform::ParseJson(texto);
    if (!json || !json->is_object()) return false;
    for (const auto& item : json->items()) {
        if (!item.value().is_string()) return false;
    }
    const auto cmd = json->find("cmd");
    const auto flag = json->find("flag");
    return cmd != json->end() && flag != json->end() && CodigoDeFechamento(cmd->get<std::string>()) &&
           flag->get<std::string>() == "1";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    Bancada::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bancada& bancada = Bancada::Get();
    const std::string mensagem = tolvane::fuzz::Text(data, size);
    const int esperadas = Sucesso(mensagem) ? 1 : 0;

    // Straight to the bridge on the main thread.
    int execucoes = 0;
    bancada.bridge->onRewardedSuccessful = [&] { ++execucoes; };
    bancada.bridge->ReceiveJavaMessage(mensagem);
    Check(execucoes == esperadas, "the completion runs once for a success and never otherwise");
    Check(static_cast<bool>(bancada.bridge->onRewardedSuccessful) == (esperadas == 0),
          "a success takes the completion out of its slot, anything else leaves it pending");

    // The way the host sends it: through the listener, handed over to the next frame.
    execucoes = 0;
    bancada.bridge->onRewardedSuccessful = [&] { ++execucoes; };
    Check(bancada.listener != nullptr, "the bridge registered its listener");
    bancada.listener->SendToKerno(mensagem);
    Check(execucoes == 0, "a host message waits for the main thread's frame");
    bancada.engine.Step(1.0f / 60.0f);
    Check(execucoes == esperadas, "the handed-over message runs the completion the same way");
    bancada.bridge->onRewardedSuccessful = nullptr;
    return 0;
}
