#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "monetization/produto_iap.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/weak_ref.hpp"

namespace platform {
class Button;
class CanvasScaler;
class GameObject;
class Text;
}  // namespace platform

namespace tolvane {

class ExpositorLoja;
class PlayerStatus;
class Textos;

// The shop: the fixed product table, the panel's two faces (coin packs, advert removal) with its
// status line, and the delivery of a bought product. This edition has no store service, so the
// store never becomes ready and the panel only ever shows "loading" and then "unavailable".
//
// The first one made becomes the instance and survives scene loads, together with everything under
// its object (the shop panel belongs there); a copy that comes with a later scene is destroyed.
// Scene references are weak, so a panel placed elsewhere and unloaded reads as absent.
class LojaManager : public platform::Component {
  public:
    enum class TipoLoja : std::int32_t { MOEDAS = 0, ADS = 1 };
    using FecharLoja = platform::Event<>;

    static constexpr int kTotalDeProdutos = 7;
    static constexpr int kIndiceRemoverAds = 6;
    // Seconds of game time the shop waits, one at a time, for the store to become ready.
    static constexpr int kTentativasDeCarregar = 45;
    // The menu's coin counter carries this tag.
    static constexpr const char* kTagMainHUD = "MainHUD";

    FecharLoja AoFechar;
    platform::WeakRef<platform::CanvasScaler> canvasScaler;
    std::vector<ExpositorLoja*> expositores;  // not read in this edition
    platform::WeakRef<platform::Text> moedasHUDLoja;
    platform::WeakRef<platform::GameObject> lojaUI;
    platform::WeakRef<platform::GameObject> grupoExpositores;
    platform::WeakRef<platform::Text> msgErro;
    platform::WeakRef<platform::GameObject> hud;
    platform::WeakRef<platform::GameObject> grupoRemoverAds;
    platform::WeakRef<platform::Text> lbRemoverAds;
    platform::WeakRef<platform::Text> descRemoverAds;
    platform::WeakRef<platform::Text> precoRemoverAds;
    platform::WeakRef<platform::Text> lbBtResgatarAds;
    platform::WeakRef<platform::Button> btResgatarAds;
    platform::WeakRef<platform::Button> btInicial;
    platform::WeakRef<platform::Button> btFechar;
    platform::WeakRef<platform::Button> btRemoverAd;
    // Taken when the shop opens; they belong to the menu's scene and go with it.
    platform::WeakRef<platform::CanvasScaler> menuCanvasScaler;
    platform::WeakRef<platform::Text> mHUDmoedas;
    platform::WeakRef<PlayerStatus> playerStatus;
    std::array<ProdutoIAP, kTotalDeProdutos> produtos{};
    bool lojaPronta = false;
    bool erroAoCarregar = false;
    bool demorouParaCarregar = false;
    Textos* textos = nullptr;
    TipoLoja tipoLoja = TipoLoja::MOEDAS;
    bool resgatandoCompras = false;

    // The surviving shop; null before one is made.
    static LojaManager* GetInstance();

    TipoLoja GetTipoLoja() const { return tipoLoja; }
    void Conectar();
    void AbrirLoja(TipoLoja tipo);
    void AtualizarUI();
    void FechouLoja();
    void Comprar(const ProdutoIAP& produto);
    void RemoverAds();
    void ResgatarCompras();
    // What a store service calls with the game's code of a bought product.
    void EntregarProduto(const std::string& codigoProduto);
    void ErroAoCarregar();
    void AnunciosRemovidos();

  protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Sequence AguardarLoja();
    void PreencherProdutos();
    bool PainelAberto() const;
    const Textos& Tabela();

    static platform::WeakRef<LojaManager> instance;
    static const bool resetRegistered;
};

using TipoLoja = LojaManager::TipoLoja;

}  // namespace tolvane
