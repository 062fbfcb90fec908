#pragma once

#include <memory>
#include <string>

#include "monetization/amazon_ads_helper.hpp"
#include "monetization/resultado_rewarded.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/weak_ref.hpp"

namespace tolvane {

// What an advert network passes along with its notifications. This edition has no network.
struct AnuncioEventArgs {
    std::string mensagem;
};

// The advert controller: the one place that knows whether adverts were removed ("RmvAds"), and
// the attachment point of an advert network. This edition has none, so nothing is ever available;
// the interstitials it does show come from the publisher's host (AdsManagerInfo).
// Survives scene loads. A bound network must call the Handle* notifications on the main thread.
class AnunciosHelper : public platform::Component {
  public:
    using FechouAnuncio = platform::Event<>;
    using RespostaRewarded = platform::Event<ResultadoRewarded>;

    // Settings keys of the advert network's account ids; nothing in this edition reads the values.
    static constexpr const char* kChaveAppId = "ads.app_id";
    static constexpr const char* kChaveRequestId = "ads.interstitial_unit_id";
    static constexpr const char* kChaveRewardedRequestId = "ads.rewarded_unit_id";

    // --- Instance fields
    FechouAnuncio AoFechar;               // an interstitial has closed
    RespostaRewarded AoRetornarRewarded;  // the outcome of a rewarded video
    bool recebeuRewared = false;          // the network granted the reward (nothing sets it here)

    // --- Class-wide fields (kept for the whole run, put back for a new run)
    static inline std::unique_ptr<AmazonAdsHelper> amazonHelper;
    static inline bool removeuAds = false;
    static inline bool poucaMemoria = false;
    static inline float tmpUltimoAdVisto = 0.0f;         // game clock: earliest next interstitial
    static inline float intervaloEntreAnuncios = 35.0f;  // seconds
    static inline float tmpUltimoRewardedVisto = 0.0f;   // game clock of the last granted reward
    static inline float intervaloEntreRewarded = 60.0f;  // seconds
    static inline bool processouRetornoRewarded = false;
    static inline ResultadoRewarded resultadoRewarded = ResultadoRewarded::SEM_RESPOSTA;
    static inline std::string appId;
    static inline std::string requestId;
    static inline std::string rewardedRequestId;

    // --- Class-wide operations
    static AnunciosHelper* GetInstance();
    static bool RemoveuAds();
    // Writes "RmvAds" = 1 and flushes the store at once.
    static void RemoverAds();
    static bool CarregandoAnuncio();

    // --- Instance operations
    bool TemAnuncio() const;
    void RequisitarAnuncio();
    void MostrarAnuncio();
    void RequisitarRewardedAd();
    void MostrarRewardedAd();
    bool TemRewardedAd() const;

    // Network notifications.
    void HandleOnAdLoaded(const void* sender = nullptr, const AnuncioEventArgs& args = {});
    void HandleOnAdOpened(const void* sender = nullptr, const AnuncioEventArgs& args = {});
    void HandleOnAdLeavingApplication(const void* sender = nullptr, const AnuncioEventArgs& args = {});
    void HandleOnAdClosed(const void* sender = nullptr, const AnuncioEventArgs& args = {});
    void HandleRewardBasedVideoClosed(const void* sender = nullptr, const AnuncioEventArgs& args = {});

    void OnLowMemory();

  protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Sequence FecharAnuncioDepois();
    platform::Sequence RetornarRewarded();
    float Agora() const;

    static platform::WeakRef<AnunciosHelper> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
