#include "monetization/anuncios_helper.hpp"

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace tolvane {

namespace {

constexpr const char* kChaveRemoveuAds = "RmvAds";

}  // namespace

platform::WeakRef<AnunciosHelper> AnunciosHelper::instance;
const bool AnunciosHelper::resetRegistered = platform::ApplicationRun::OnNewRun([] {
    instance.Reset();
    amazonHelper.reset();
    removeuAds = false;
    poucaMemoria = false;
    tmpUltimoAdVisto = 0.0f;
    intervaloEntreAnuncios = 35.0f;
    tmpUltimoRewardedVisto = 0.0f;
    intervaloEntreRewarded = 60.0f;
    processouRetornoRewarded = false;
    resultadoRewarded = ResultadoRewarded::SEM_RESPOSTA;
    appId.clear();
    requestId.clear();
    rewardedRequestId.clear();
});

AnunciosHelper* AnunciosHelper::GetInstance() {
    return instance.Get();
}

bool AnunciosHelper::RemoveuAds() {
    return removeuAds;
}

void AnunciosHelper::RemoverAds() {
    if (platform::Engine* engine = platform::Engine::Current()) {
        if (const auto& prefs = engine->GetServices().prefs) {
            prefs->SetInt(kChaveRemoveuAds, 1);
            prefs->Flush();
        }
    }
    removeuAds = true;
}

bool AnunciosHelper::CarregandoAnuncio() {
    return false;
}

bool AnunciosHelper::TemAnuncio() const {
    return false;
}

void AnunciosHelper::RequisitarAnuncio() {}

void AnunciosHelper::MostrarAnuncio() {
    if (removeuAds || !amazonHelper) return;
    StartSequence(FecharAnuncioDepois());
}

void AnunciosHelper::RequisitarRewardedAd() {}

void AnunciosHelper::MostrarRewardedAd() {}

bool AnunciosHelper::TemRewardedAd() const {
    return false;
}

void AnunciosHelper::HandleOnAdLoaded(const void*, const AnuncioEventArgs&) {}

void AnunciosHelper::HandleOnAdOpened(const void*, const AnuncioEventArgs&) {}

void AnunciosHelper::HandleOnAdLeavingApplication(const void*, const AnuncioEventArgs&) {}

void AnunciosHelper::HandleOnAdClosed(const void*, const AnuncioEventArgs&) {
    tmpUltimoAdVisto = Agora() + intervaloEntreAnuncios;
    AoFechar.Raise();
}

void AnunciosHelper::HandleRewardBasedVideoClosed(const void*, const AnuncioEventArgs&) {
    platform::Log::Write("HandleRewardBasedVideoClosed event received");
    processouRetornoRewarded = false;
    if (recebeuRewared) {
        tmpUltimoRewardedVisto = Agora();
        resultadoRewarded = ResultadoRewarded::CONCLUIDO;
    } else {
        resultadoRewarded = ResultadoRewarded::CANCELADO;
    }
}

void AnunciosHelper::OnLowMemory() {
    poucaMemoria = true;
    engine().UnloadUnusedResources();
    platform::Log::Write("OnLowMemory");
}

void AnunciosHelper::OnCreate() {
    instance.Reset(this);
    platform::Services& services = engine().GetServices();
    if (services.prefs && services.prefs->GetInt(kChaveRemoveuAds) == 1) removeuAds = true;
    if (!removeuAds) amazonHelper = std::make_unique<AmazonAdsHelper>();
    if (services.config) {
        appId = services.config->Get(kChaveAppId, "");
        requestId = services.config->Get(kChaveRequestId, "");
        rewardedRequestId = services.config->Get(kChaveRewardedRequestId, "");
    }
    if (services.device) {
        Listen(services.device->LowMemory(), [this] { OnLowMemory(); });
    }
}

void AnunciosHelper::Start() {
    gameObject().DontDestroyOnLoad();
}

void AnunciosHelper::Update() {
    if (!processouRetornoRewarded && resultadoRewarded != ResultadoRewarded::SEM_RESPOSTA) {
        processouRetornoRewarded = true;
        StartSequence(RetornarRewarded());
    }
}

void AnunciosHelper::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

platform::Sequence AnunciosHelper::FecharAnuncioDepois() {
    co_await platform::WaitForSeconds{2.0f};
    tmpUltimoAdVisto = Agora() + intervaloEntreAnuncios;
    AoFechar.Raise();
}

platform::Sequence AnunciosHelper::RetornarRewarded() {
    co_await platform::WaitForSeconds{0.2f};
    if (resultadoRewarded == ResultadoRewarded::CONCLUIDO) {
        tmpUltimoAdVisto = Agora() + 2.0f * intervaloEntreAnuncios;
        AoRetornarRewarded.Raise(ResultadoRewarded::CONCLUIDO);
    } else {
        AoRetornarRewarded.Raise(ResultadoRewarded::CANCELADO);
    }
}

float AnunciosHelper::Agora() const {
    return static_cast<float>(engine().GetTime().GameTime());
}

}  // namespace tolvane
