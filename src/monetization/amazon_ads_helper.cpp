#include "monetization/amazon_ads_helper.hpp"

#include "platform/core/engine.hpp"

namespace tolvane {

void AmazonAdsHelper::Init() {}

void AmazonAdsHelper::RequisitarAd() {
    const platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return;
    const auto agora = static_cast<float>(engine->GetTime().GameTime());
    if (momentoUltimaRequisicao > agora) return;
    momentoUltimaRequisicao = agora + kIntervaloEntreRequisicoes;
    // An advert network would be asked for an advert here; this edition has none.
}

bool AmazonAdsHelper::AdPronto() const {
    return false;
}

void AmazonAdsHelper::MostrarAd() {}

bool AmazonAdsHelper::MostrandoAnuncio() const {
    return false;
}

}  // namespace tolvane
