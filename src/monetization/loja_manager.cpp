#include "monetization/loja_manager.hpp"

#include <type_traits>

#include "base/escala_do_hud.hpp"
#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "progress/player_status.hpp"

namespace tolvane {

namespace {

template <typename T>
void Mostrar(const platform::WeakRef<T>& ref, bool visivel) {
    if (T* alvo = ref.Get()) {
        if constexpr (std::is_same_v<T, platform::GameObject>) {
            alvo->SetActive(visivel);
        } else {
            alvo->gameObject().SetActive(visivel);
        }
    }
}

void Selecionar(platform::Engine& engine, const platform::WeakRef<platform::Button>& botao) {
    platform::EventSystem* eventos = platform::EventSystem::Current(engine);
    if (eventos != nullptr && botao) eventos->SetSelectedGameObject(&botao->gameObject());
}

ProdutoIAP Produto(const char* codigo, int quantidade, const char* codLojas, const char* codAppStore,
                   TipoItemInventario tipo) {
    ProdutoIAP produto;
    produto.codigo = codigo;
    produto.quantidade = quantidade;
    produto.codGooglePlay = codLojas;
    produto.codAmazonStore = codLojas;
    produto.codSamsungApps = codLojas;
    produto.codAppStore = codAppStore;
    produto.tipoNoInventario = tipo;
    return produto;
}

}  // namespace

platform::WeakRef<LojaManager> LojaManager::instance;
const bool LojaManager::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.Reset(); });

LojaManager* LojaManager::GetInstance() {
    return instance.Get();
}

void LojaManager::OnCreate() {
    LojaManager* atual = instance.Get();
    if (atual != nullptr && atual != this && !atual->IsDestroyRequested()) {
        // The shop of an earlier scene is already running; this copy and its panel go.
        engine().Destroy(gameObject());
        return;
    }
    instance.Reset(this);
    gameObject().DontDestroyOnLoad();
    if (!lojaPronta) PreencherProdutos();
}

void LojaManager::PreencherProdutos() {
    constexpr auto kMoedas = TipoItemInventario::MOEDAS;
    produtos = {
        Produto("Pacote_01_mds100", 100, "tolvane.moedas100", "tolvane.moedas100", kMoedas),
        Produto("Pacote_02_mds200", 200, "tolvane.moedas200", "tolvane.moedas200", kMoedas),
        Produto("Pacote_03_mds500", 500, "tolvane.moedas500", "tolvane.moedas500", kMoedas),
        Produto("Pacote_04_mds1000", 1000, "tolvane.moedas1000", "tolvane.moedas1000", kMoedas),
        Produto("Pacote_05_mds2000", 2000, "tolvane.moedas2000", "tolvane.moedas2000", kMoedas),
        Produto("Pacote_06_mds5000", 5000, "tolvane.moedas5000", "tolvane.moedas5000", kMoedas),
        // The other store spells this one "remove_ads".
        Produto("Remover Ads", 0, "tolvane.remover_ads", "tolvane.remove_ads",
                TipoItemInventario::INDEFINIDO),
    };
}

void LojaManager::Start() {
    textos = &Textos::GetInstance();
    Conectar();
}

void LojaManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

const Textos& LojaManager::Tabela() {
    if (textos == nullptr) textos = &Textos::GetInstance();
    return *textos;
}

bool LojaManager::PainelAberto() const {
    const platform::GameObject* painel = lojaUI.Get();
    return painel != nullptr && painel->ActiveSelf();
}

void LojaManager::Conectar() {
    const auto& device = engine().GetServices().device;
    const bool temRede =
        device != nullptr && device->Reachability() != platform::NetworkReachability::NotReachable;
    if (temRede) {
        StartSequence(AguardarLoja());
    } else {
        ErroAoCarregar();
    }
}

platform::Sequence LojaManager::AguardarLoja() {
    int tentativas = 0;
    while (!lojaPronta && tentativas < kTentativasDeCarregar) {
        co_await platform::WaitForSeconds{1.0f};
        ++tentativas;
    }
    if (lojaPronta) co_return;
    demorouParaCarregar = true;
    AtualizarUI();
}

void LojaManager::ErroAoCarregar() {
    lojaPronta = false;
    erroAoCarregar = true;
    if (PainelAberto()) AtualizarUI();
}

void LojaManager::AbrirLoja(TipoLoja tipo) {
    playerStatus.Reset(PlayerStatus::GetInstance());
    menuCanvasScaler.Reset(EscalaDoHUD::Get());
    if (canvasScaler && menuCanvasScaler)
        canvasScaler->matchWidthOrHeight = menuCanvasScaler->matchWidthOrHeight;
    mHUDmoedas.Reset();
    if (platform::GameObject* mainHud = engine().FindWithTag(kTagMainHUD)) {
        mHUDmoedas.Reset(mainHud->GetComponent<platform::Text>());
    }
    tipoLoja = tipo;
    textos = &Textos::GetInstance();
    Mostrar(lojaUI, true);
    AtualizarUI();
    if (erroAoCarregar) Conectar();
}

void LojaManager::AtualizarUI() {
    const Textos& t = Tabela();
    if (msgErro) msgErro->text = (erroAoCarregar || demorouParaCarregar) ? t.msg02 : t.msg01;
    const bool gamepad = GameInfo::UsandoGamepad();
    if (gamepad) Mostrar(btFechar, false);
    if (!lojaPronta) {
        Mostrar(hud, false);
        Mostrar(grupoRemoverAds, false);
        Mostrar(grupoExpositores, false);
        Mostrar(msgErro, true);
        if (lbBtResgatarAds) lbBtResgatarAds->text = t.resgatar;
        return;
    }
    if (tipoLoja == TipoLoja::ADS) {
        Mostrar(btResgatarAds, false);
        Mostrar(grupoExpositores, false);
        Mostrar(hud, false);
        Mostrar(grupoRemoverAds, true);
        if (gamepad) Selecionar(engine(), btRemoverAd);
    } else {
        Mostrar(grupoRemoverAds, false);
        Mostrar(grupoExpositores, true);
        Mostrar(hud, true);
        if (gamepad) Selecionar(engine(), btInicial);
    }
    Mostrar(msgErro, false);
    if (lbBtResgatarAds) lbBtResgatarAds->text = t.resgatar;
}

void LojaManager::Update() {
    if (resgatandoCompras || !PainelAberto()) return;
    const platform::Text* contador = mHUDmoedas.Get();
    platform::Text* destino = moedasHUDLoja.Get();
    if (contador != nullptr && destino != nullptr) destino->text = contador->text;
}

void LojaManager::FechouLoja() {
    if (resgatandoCompras) return;
    Mostrar(msgErro, false);
    Mostrar(lojaUI, false);
    AoFechar.Raise();
}

void LojaManager::Comprar(const ProdutoIAP& /*produto*/) {
    // No store service in this edition: the tap only answers with the click.
    UIAudioHelper::ClickBotao();
}

void LojaManager::RemoverAds() {
    Comprar(produtos[kIndiceRemoverAds]);
}

void LojaManager::ResgatarCompras() {
    resgatandoCompras = true;
    Mostrar(grupoRemoverAds, false);
    if (msgErro) msgErro->text = Tabela().msg05;
    Mostrar(msgErro, true);
}

void LojaManager::EntregarProduto(const std::string& codigoProduto) {
    for (const ProdutoIAP& produto : produtos) {
        if (produto.codigo != codigoProduto) continue;
        if (produto.codigo == produtos[kIndiceRemoverAds].codigo) {
            AnunciosRemovidos();
        } else if (PlayerStatus* status = playerStatus.Get()) {
            status->AdicionarItemAoInventorio(produto.tipoNoInventario, produto.quantidade);
        }
        return;
    }
}

void LojaManager::AnunciosRemovidos() {
    AnunciosHelper::RemoverAds();
    if (tipoLoja != TipoLoja::ADS) return;
    Mostrar(grupoRemoverAds, false);
    if (msgErro) msgErro->text = Tabela().msg06;
    Mostrar(msgErro, true);
}

}  // namespace tolvane
