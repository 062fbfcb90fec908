#pragma once

namespace tolvane {

// The Amazon advert adapter. This edition binds no advert network, so it never has an advert;
// only the request throttle is real, ready for a network to sit behind it.
class AmazonAdsHelper {
  public:
    static constexpr float kIntervaloEntreRequisicoes = 30.0f;

    // Earliest game-clock time for the next request.
    float momentoUltimaRequisicao = 0.0f;

    void Init();
    // At most one request every 30 s of game clock.
    void RequisitarAd();
    bool AdPronto() const;
    void MostrarAd();
    bool MostrandoAnuncio() const;
};

}  // namespace tolvane
