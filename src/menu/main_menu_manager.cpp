#include "menu/main_menu_manager.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "match/bilhete_de_partida.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/tema.hpp"
#include "monetization/ads_manager_info.hpp"
#include "monetization/loja_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/textos_ui_avaliar.hpp"
#include "progress/player_info.hpp"
#include "progress/player_status_menu.hpp"
#include "social/analytics_helper.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

using namespace menu_ui;

namespace {

constexpr std::string_view kHorizontal = "Horizontal";

}  // namespace

platform::WeakRef<MainMenuManager> MainMenuManager::instance;
const bool MainMenuManager::resetRegistered = platform::ApplicationRun::OnNewRun([] {
    jaVerificouData = false;
    temPresente = false;
    diaVerificado_.clear();
    instance.Reset();
});

MainMenuManager* MainMenuManager::GetInstance() {
    return instance.Get();
}

// --- Lifecycle

void MainMenuManager::OnCreate() {
    instance.Reset(this);
    custoNovoNivel = custoInicialNivel;
    playerStatus = &gameObject().AddComponent<PlayerStatusMenu>();
    telaAtiva = TelaMenu::PRINCIPAL;
    if (mCamera != nullptr) xOffset = mCamera->transform().Position().x;
    adicionalNovoNivel = adicionalNovoNivelAmazon;
    if (url.empty()) url = Configuracao(engine()).Get(kChaveUrlServicoHora, kUrlServicoHoraPadrao);
    dataAtual = diaVerificado_;
    if (hud != nullptr) {
        hudVivo_.Reset(hud);
        hud->imagemFundo = [this] { return GetImagemFundo(); };
    }
}

void MainMenuManager::Start() {
    if (LojaManager* loja = LojaManager::GetInstance()) {
        lojaManager.Reset(loja);
        fecharLoja_ = Listen(loja->AoFechar, [this] { FecharLoja(); });
    }
    AtualizarCustoDeNovoNivel();
    TrocarSelecao(0);
    SeguirCarregamentoDoRegistro();

    if (!jaVerificouData) {
        if (RegistroCarregado()) StartSequence(ChecarData());
    } else if (temPresente && hud != nullptr) {
        hud->MostrarBotaoPresente();
    }

    if (mCamera != nullptr) posDestinoCamera = mCamera->transform().Position();

    const auto& prefs = engine().GetServices().prefs;
    if (prefs && !prefs->HasKey(ChavesDePreferencia::AvaliouJogo)) {
        if (!temasNiveis.empty() && temasNiveis.front() != nullptr) {
            const NivelInfo* primeiro = playerStatus->GetNivel(temasNiveis.front()->nome);
            if (primeiro != nullptr && primeiro->recorde > pontuacaoParaAvaliar) temAvaliar = true;
        }
    } else if (AvaliouJogoIgualA(1) && hud != nullptr) {
        hud->OcultarBotaoAvaliarJogo();
    }

    if (SocialHelper::Conectando() || SocialHelper::Sincronizando()) {
        InscreverAguardouSocial();
        if (hud != nullptr) hud->MostrarPanelConectandoSocial();
    }

    if (proxyAvaliar != nullptr && !temasNiveis.empty() && temasNiveis.back() != nullptr) {
        const float x = temasNiveis.back()->transform().Position().x + 18.0f;
        proxyAvaliar->transform().SetPosition(platform::Vec3{x, 0.0f, 0.0f});
    }
}

void MainMenuManager::OnDestroy() {
    StopListening(fecharLoja_);
    // Nothing the HUD keeps may call back into this controller once it has gone.
    if (hudVivo_) {
        DesligarCheckboxes();
        DesinscreverAguardouSocial();
        hud->imagemFundo = nullptr;
    }
    if (instance.Get() == this) instance.Reset();
}

bool MainMenuManager::RegistroCarregado() const {
    return PlayerInfo::GetInstance().RegistroCarregado();
}

void MainMenuManager::SeguirCarregamentoDoRegistro() {
    const bool carregado = RegistroCarregado();
    if (registroCarregado_ == carregado) return;
    const bool primeiraVez = !registroCarregado_.has_value();
    registroCarregado_ = carregado;
    if (hud != nullptr) {
        if (hud->btOpcoes != nullptr) hud->btOpcoes->interactable = carregado;
        if (hud->botaoPresente != nullptr) hud->botaoPresente->interactable = carregado;
    }
    if (primeiraVez || !carregado) return;
    AtualizarCustoDeNovoNivel();
    TrocarSelecao(0);
    if (!jaVerificouData) StartSequence(ChecarData());
}

void MainMenuManager::Update() {
    SeguirCarregamentoDoRegistro();
    if (mCamera != nullptr) {
        platform::Transform& camera = mCamera->transform();
        if (platform::Distance(camera.Position(), posDestinoCamera) > 0.01f) {
            const float fator = engine().GetTime().DeltaTime() * 10.0f;
            camera.SetPosition(platform::Lerp(camera.Position(), posDestinoCamera, fator));
        }
    }

    if (carregandoNivel || SocialHelper::Conectando() || SocialHelper::Sincronizando()) return;

    const platform::Input& input = engine().GetInput();
    if (input.GetKeyDown(platform::Key::Escape)) {
        switch (telaAtiva) {
            case TelaMenu::PRINCIPAL:
                if (const auto& device = engine().GetServices().device) device->Quit();
                break;
            case TelaMenu::LOJA:
            case TelaMenu::REMOVER_ADS:
                if (LojaManager* loja = lojaManager.Get()) loja->FechouLoja();
                break;
            case TelaMenu::OPCOES:
                FecharMenuOpcoes();
                break;
            default:
                break;
        }
    }

    const bool comGamepad = GameInfo::UsandoGamepad();
    if (comGamepad && !comGamepad_ && telaAtiva == TelaMenu::PRINCIPAL && SelecionadoNaUI() == nullptr) {
        // As when the menu opens with a controller: the selection goes to the level shown.
        TrocarSelecao(0);
    }
    comGamepad_ = comGamepad;

    if (!comGamepad || !input.GetButtonDown(kHorizontal)) return;
    const float eixo = input.GetAxis(kHorizontal);
    platform::GameObject* selecionado = SelecionadoNaUI();
    const bool noCarrossel =
        (hud != nullptr && (E(selecionado, hud->selecionarNivel) || E(selecionado, hud->desbloquear))) ||
        (selecionado != nullptr && selecionado == btSelecaoProxy);
    if (eixo < 0.0f) {
        if (uiAvaliar != nullptr && uiAvaliar->GetPodeIrParaEsquerda() &&
            (E(selecionado, uiAvaliar->btPreAvaliarSim) || E(selecionado, uiAvaliar->btAvaliarSim))) {
            TrocarSelecao(-1);
            return;
        }
        if (noCarrossel) TrocarSelecao(-1);
    } else if (eixo > 0.0f) {
        if (noCarrossel) TrocarSelecao(1);
    }
}

// --- Carousel

int MainMenuManager::QuantidadeDeTemas() const {
    return static_cast<int>(temasNiveis.size());
}

bool MainMenuManager::NoCartaoDeAvaliacao() const {
    return temAvaliar && indiceSelecao >= QuantidadeDeTemas();
}

Tema* MainMenuManager::TemaSelecionado() const {
    if (temasNiveis.empty() || NoCartaoDeAvaliacao()) return nullptr;
    // The card withdrawn while still in front leaves the index one past the last theme: the last
    // level stands in until the player moves.
    const int indice = std::clamp(indiceSelecao, 0, QuantidadeDeTemas() - 1);
    return temasNiveis[static_cast<std::size_t>(indice)];
}

std::shared_ptr<platform::Texture> MainMenuManager::GetImagemFundo() const {
    const Tema* tema = TemaSelecionado();
    return tema != nullptr ? tema->imagemFundo : nullptr;
}

void MainMenuManager::TocarAlterarTema() {
    if (alterarTema != nullptr) alterarTema->Play();
}

void MainMenuManager::TrocarSelecao(int dir) {
    const int quantidade = QuantidadeDeTemas();
    selecaoMax = temAvaliar ? quantidade : quantidade - 1;
    if (dir < 0 && indiceSelecao > 0) {
        --indiceSelecao;
        TocarAlterarTema();
    } else if (dir > 0 && indiceSelecao < selecaoMax) {
        ++indiceSelecao;
        TocarAlterarTema();
    }

    const bool noCartao = temAvaliar && indiceSelecao == selecaoMax;
    // Past the last theme the arrows and background follow the last level, which is what is shown.
    const int indiceMostrado = noCartao ? indiceSelecao : std::min(indiceSelecao, std::max(selecaoMax, 0));
    if (hud != nullptr) hud->AtualizarUI(indiceMostrado, selecaoMax, temAvaliar);

    const platform::Vec3 camera = mCamera != nullptr ? mCamera->transform().Position() : platform::Vec3{0.0f};
    if (noCartao) {
        if (proxyAvaliar != nullptr) {
            posDestinoCamera =
                platform::Vec3{proxyAvaliar->transform().Position().x + xOffset, camera.y, camera.z};
        }
        if (hud == nullptr) return;
        Mostrar(hud->desbloquear, false);
        Mostrar(hud->selecionarNivel, false);
        Mostrar(hud->recordeNivel, false);
        hud->AtualizarEstrelas(-1);
        Mostrar(hud->lbNomeMapa, false);
        Mostrar(hud->avaliarPanel, true);
        hud->OcultarBotaoAvaliarJogo();
        if (Visivel(hud->botaoPresente)) hud->OcultarBotaoPresente();
        return;
    }

    if (temPresente && hud != nullptr && !Visivel(hud->botaoPresente)) hud->MostrarBotaoPresente();

    Tema* tema = TemaSelecionado();
    if (tema == nullptr) return;
    posDestinoCamera = platform::Vec3{tema->transform().Position().x + xOffset, camera.y, camera.z};
    const NivelInfo* nivel = playerStatus->GetNivel(tema->nome);
    if (hud == nullptr) return;

    if (Visivel(hud->avaliarPanel)) {
        if (!AvaliouJogoIgualA(1)) hud->MostrarBotaoAvaliarJogo();
        Mostrar(hud->avaliarPanel, false);
    }
    const bool gamepad = GameInfo::UsandoGamepad();
    if (gamepad && Visivel(btSelecaoProxy)) Mostrar(btSelecaoProxy, false);

    if (nivel != nullptr) {
        Mostrar(hud->desbloquear, false);
        Mostrar(hud->selecionarNivel, true);
        if (hud->recordeNivel != nullptr) hud->recordeNivel->text = std::to_string(nivel->recorde);
        Mostrar(hud->recordeNivel, true);
        hud->AtualizarEstrelas(nivel->estrelas);
        Mostrar(hud->lbNomeMapa, false);
        if (gamepad) {
            SelecionarNaUI(nullptr);
            SelecionarNaUI(hud->selecionarNivel != nullptr ? &hud->selecionarNivel->gameObject() : nullptr);
        }
        return;
    }

    Mostrar(hud->selecionarNivel, false);
    Mostrar(hud->recordeNivel, false);
    Mostrar(hud->desbloquear, true);
    if (hud->lbNomeMapa != nullptr) hud->lbNomeMapa->text = Textos::GetInstance().GetNomeMapa(tema->nome);
    Mostrar(hud->lbNomeMapa, true);
    platform::GameObject* botaoDesbloquear =
        hud->desbloquear != nullptr ? &hud->desbloquear->gameObject() : nullptr;
    if (tema->gratuito) {
        AtualizarTextoBotaoDesbloquar(Textos::GetInstance().gratis, 42);
        if (hud->desbloquear != nullptr) hud->desbloquear->interactable = RegistroCarregado();
        if (gamepad) SelecionarNaUI(botaoDesbloquear);
    } else {
        const bool podePagar = playerStatus->GetMoedas() >= custoNovoNivel && RegistroCarregado();
        if (hud->desbloquear != nullptr) hud->desbloquear->interactable = podePagar;
        if (gamepad) {
            if (podePagar) {
                SelecionarNaUI(botaoDesbloquear);
            } else {
                Mostrar(btSelecaoProxy, true);
                SelecionarNaUI(btSelecaoProxy);
            }
        }
        AtualizarTextoBotaoDesbloquar(std::to_string(custoNovoNivel), 60);
    }
    hud->AtualizarEstrelas(-1);
}

void MainMenuManager::TrocarSelecaoGUI(int dir) {
    TrocarSelecao(dir);
}

void MainMenuManager::AtualizarCustoDeNovoNivel() {
    custoNovoNivel =
        custoInicialNivel + adicionalNovoNivel * (playerStatus->GetTotalDeNiveisDesbloqueados() - 1);
    AtualizarTextoBotaoDesbloquar(std::to_string(custoNovoNivel), 60);
}

void MainMenuManager::AtualizarTextoBotaoDesbloquar(const std::string& texto, int tamanho) {
    if (hud == nullptr || hud->textoBtDesbloquear == nullptr) return;
    hud->textoBtDesbloquear->text = texto;
    hud->textoBtDesbloquear->fontSize = static_cast<float>(tamanho);
}

void MainMenuManager::DesbloquearNivel() {
    Tema* tema = TemaSelecionado();
    if (tema == nullptr) return;
    // An owned level is never paid for twice.
    if (playerStatus->GetNivel(tema->nome) != nullptr) return;
    const int preco = tema->gratuito ? 0 : custoNovoNivel;
    if (playerStatus->GetMoedas() < preco) return;

    AnalyticsHelper::DesbloquearCenario(tema->nome, preco);
    playerStatus->RemoverMoedas(preco);
    playerStatus->DesbloquearNivel(tema->nome);
    playerStatus->SalvarSomenteInventario();

    if (hud != nullptr) {
        Mostrar(hud->desbloquear, false);
        Mostrar(hud->selecionarNivel, true);
    }
    UIAudioHelper::TocarClipeAtPoint(desbloquearNivelAc);
    AtualizarCustoDeNovoNivel();
    if (GameInfo::UsandoGamepad() && hud != nullptr && hud->selecionarNivel != nullptr)
        SelecionarNaUI(&hud->selecionarNivel->gameObject());
}

void MainMenuManager::DesbloquearNivelGUI() {
    DesbloquearNivel();
}

void MainMenuManager::ConfirmarSelecao() {
    if (carregandoNivel) return;
    UIAudioHelper::TocarClipe(selecionarNivelAc);
    const Tema* tema = TemaSelecionado();
    if (tema == nullptr) return;
    const NivelInfo* nivel = playerStatus->GetNivel(tema->nome);
    if (nivel == nullptr || !nivel->desbloqueado) return;
    carregandoNivel = true;
    if (hud != nullptr) hud->FecharFade();
    BilheteDePartida::Pedir(engine(), nivel->nome);
    StartSequence(DelayCarregarCena(nivel->nome));
}

void MainMenuManager::ConfirmarSelecaoGUI() {
    platform::Log::Write("666666开始游戏啊");
    ConfirmarSelecao();
    if (AdsManagerInfo* bridge = AdsManagerInfo::GetInstance()) bridge->ShowBanner([] {});
}

platform::Sequence MainMenuManager::DelayCarregarCena(std::string cena) {
    co_await platform::WaitForSeconds{1.0f};
    engine().LoadScene(cena);
}

// --- Screens

void MainMenuManager::AbrirTela(TelaMenu tela) {
    telaAtiva = tela;
    if (hud != nullptr) {
        hud->DesativarLayoutSelecao();
        hud->FecharMenuOpcoes();
        hud->DesativarPopupSocial();
    }
    const bool gamepad = GameInfo::UsandoGamepad();
    switch (tela) {
        case TelaMenu::PRINCIPAL:
            if (hud != nullptr) hud->AtivarLayoutSelecao();
            if (textosUIAvaliar != nullptr) textosUIAvaliar->AtualiarTextos();
            if (gamepad && hud != nullptr && hud->selecionarNivel != nullptr)
                SelecionarNaUI(&hud->selecionarNivel->gameObject());
            TrocarSelecao(0);
            break;
        case TelaMenu::LOJA:
            if (LojaManager* loja = lojaManager.Get()) loja->AbrirLoja(LojaManager::TipoLoja::MOEDAS);
            break;
        case TelaMenu::OPCOES:
            if (hud != nullptr) hud->AbrirMenuOpcoes();
            if (gamepad && hud != nullptr && hud->btEsqIdioma != nullptr)
                SelecionarNaUI(&hud->btEsqIdioma->gameObject());
            break;
        case TelaMenu::PRESENTE:
            ObterPresente();
            if (gamepad && hud != nullptr && hud->btFecharPresente != nullptr)
                SelecionarNaUI(&hud->btFecharPresente->gameObject());
            break;
        case TelaMenu::SOCIAL:
            if (hud != nullptr) hud->AtivarPopupSocial();
            break;
        case TelaMenu::REMOVER_ADS:
            if (LojaManager* loja = lojaManager.Get()) loja->AbrirLoja(LojaManager::TipoLoja::ADS);
            break;
        case TelaMenu::CREDITOS:
            break;
    }
}

void MainMenuManager::AbrirLojaGUI() {
    UIAudioHelper::ClickBotao();
    AbrirTela(TelaMenu::LOJA);
}

void MainMenuManager::AbrirTelaRemoverAds() {
    UIAudioHelper::ClickBotao();
    AbrirTela(TelaMenu::REMOVER_ADS);
}

void MainMenuManager::FecharLoja() {
    UIAudioHelper::ClickBotao();
    AbrirTela(telaAtiva == TelaMenu::REMOVER_ADS ? TelaMenu::OPCOES : TelaMenu::PRINCIPAL);
}

// --- UI selection

void MainMenuManager::SelecionarNaUI(platform::GameObject* objeto) const {
    if (platform::EventSystem* eventos = platform::EventSystem::Current(engine()))
        eventos->SetSelectedGameObject(objeto);
}

platform::GameObject* MainMenuManager::SelecionadoNaUI() const {
    const platform::EventSystem* eventos = platform::EventSystem::Current(engine());
    return eventos != nullptr ? eventos->CurrentSelectedGameObject() : nullptr;
}

}  // namespace tolvane
