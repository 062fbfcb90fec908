#include "menu/main_menu_manager.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "match/game_info.hpp"
#include "menu/tema.hpp"
#include "monetization/ads_manager_info.hpp"
#include "monetization/loja_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wait_for_request.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/url_escape.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/textos_ui_avaliar.hpp"
#include "presentation/texts/textos.hpp"
#include "presentation/texts/textos_menu_opcoes.hpp"
#include "presentation/ui_audio_helper.hpp"
#include "progress/chaves_de_preferencia.hpp"
#include "progress/player_status_menu.hpp"
#include "social/analytics_helper.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

namespace {

constexpr std::string_view kHorizontal = "Horizontal";
constexpr std::string_view kRotuloPortugues = "Português";
constexpr std::string_view kRotuloEspanhol = "Español";
constexpr std::string_view kRotuloIngles = "English";
constexpr const char* kCategoriaOpcoes = "Opções";

void Mostrar(platform::Component* widget, bool mostrar) {
    if (widget != nullptr) widget->gameObject().SetActive(mostrar);
}

void Mostrar(platform::GameObject* objeto, bool mostrar) {
    if (objeto != nullptr) objeto->SetActive(mostrar);
}

bool Visivel(const platform::Component* widget) {
    return widget != nullptr && widget->gameObject().ActiveSelf();
}

bool Visivel(const platform::GameObject* objeto) {
    return objeto != nullptr && objeto->ActiveSelf();
}

// The settings, or none at all (an engine without services): every reader then gets its default.
const platform::GameConfig& Configuracao(platform::Engine& engine) {
    static const platform::GameConfig nenhuma;
    const auto& config = engine.GetServices().config;
    return config ? *config : nenhuma;
}

bool E(const platform::GameObject* selecionado, const platform::Component* widget) {
    return selecionado != nullptr && widget != nullptr && selecionado == &widget->gameObject();
}

}  // namespace

const bool MainMenuManager::resetRegistered_ = platform::ApplicationRun::OnNewRun([] {
    jaVerificouData = false;
    temPresente = false;
    diaVerificado_.clear();
    instance_ = nullptr;
});

MainMenuManager* MainMenuManager::GetInstance() {
    return instance_;
}

// --- Lifecycle

void MainMenuManager::OnCreate() {
    instance_ = this;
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
        fecharLoja_ = loja->AoFechar.Subscribe([this] { FecharLoja(); });
    }
    AtualizarCustoDeNovoNivel();
    TrocarSelecao(0);

    if (!jaVerificouData) {
        StartSequence(ChecarData());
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
    if (LojaManager* loja = lojaManager.Get()) loja->AoFechar.Unsubscribe(fecharLoja_);
    fecharLoja_ = {};
    // Nothing the HUD keeps may call back into this controller once it has gone.
    if (hudVivo_) {
        DesligarCheckboxes();
        DesinscreverAguardouSocial();
        hud->imagemFundo = nullptr;
    }
    if (instance_ == this) instance_ = nullptr;
}

void MainMenuManager::Update() {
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

    if (!GameInfo::UsandoGamepad() || !input.GetButtonDown(kHorizontal)) return;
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
        if (hud->desbloquear != nullptr) hud->desbloquear->interactable = true;
        if (gamepad) SelecionarNaUI(botaoDesbloquear);
    } else {
        const bool podePagar = playerStatus->GetMoedas() >= custoNovoNivel;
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

// --- Options and language

void MainMenuManager::AbrirMenuOpcoes() {
    platform::Log::Write("OpenSetting===================");
    if (AdsManagerInfo* bridge = AdsManagerInfo::GetInstance()) bridge->AddInsertScreenAds([] {}, "1");
    if (hud != nullptr) {
        hud->AtualizarUIdeOpcoes(playerStatus->GetSom(), playerStatus->vibrar, playerStatus->modoEconomico,
                                 playerStatus->GetIdioma());
        // Attached only now: setting the boxes above must not run the handlers. Any left from an
        // earlier opening go first, so one flip never runs twice.
        DesligarCheckboxes();
        if (hud->checkboxSom != nullptr)
            somCheck_ = hud->checkboxSom->AddListener([this](bool vl) { CheckboxSom(vl); });
        if (hud->checkboxVibrar != nullptr)
            vibrarCheck_ = hud->checkboxVibrar->AddListener([this](bool vl) { CheckboxVibrar(vl); });
        if (hud->checkboxModoEconomico != nullptr)
            economicoCheck_ =
                hud->checkboxModoEconomico->AddListener([this](bool vl) { CheckboxModoEconomico(vl); });
        if (hud->checkboxSombras != nullptr)
            sombrasCheck_ = hud->checkboxSombras->AddListener([this](bool vl) { CheckboxSombras(vl); });
    }
    SelecionarIdiomaCorreto();
    UIAudioHelper::ClickBotao();
    AbrirTela(TelaMenu::OPCOES);
}

void MainMenuManager::DesligarCheckboxes() {
    if (hud == nullptr) return;
    if (hud->checkboxSom != nullptr) hud->checkboxSom->RemoveListener(somCheck_);
    if (hud->checkboxVibrar != nullptr) hud->checkboxVibrar->RemoveListener(vibrarCheck_);
    if (hud->checkboxModoEconomico != nullptr) hud->checkboxModoEconomico->RemoveListener(economicoCheck_);
    if (hud->checkboxSombras != nullptr) hud->checkboxSombras->RemoveListener(sombrasCheck_);
    somCheck_ = vibrarCheck_ = economicoCheck_ = sombrasCheck_ = {};
}

void MainMenuManager::FecharMenuOpcoes() {
    UIAudioHelper::ClickBotao();
    if (hud != nullptr && hud->GetTelaSobreAberta()) {
        hud->FecharTelaSobre();
        if (GameInfo::UsandoGamepad() && hud->btEsqIdioma != nullptr)
            SelecionarNaUI(&hud->btEsqIdioma->gameObject());
        return;
    }
    playerStatus->SalvarSomenteOpcoes();
    DesligarCheckboxes();
    AbrirTela(TelaMenu::PRINCIPAL);
}

void MainMenuManager::CheckboxSom(bool vl) {
    playerStatus->SetSom(vl);
    engine().GetAudio().SetListenerVolume(vl ? 1.0f : 0.0f);
    if (vl) UIAudioHelper::TocarClipe(checkboxTrueAc);
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Som", vl);
}

void MainMenuManager::CheckboxVibrar(bool vl) {
    playerStatus->vibrar = vl;
    if (vl) {
        if (const auto& device = engine().GetServices().device) device->Vibrate();
        UIAudioHelper::TocarClipe(checkboxTrueAc);
    } else {
        UIAudioHelper::TocarClipe(checkboxFalseAc);
    }
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Vibrar", vl);
}

void MainMenuManager::CheckboxModoEconomico(bool vl) {
    playerStatus->SetupModoEconomico(vl);
    UIAudioHelper::TocarClipe(vl ? checkboxTrueAc : checkboxFalseAc);
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Poupar Bateria", vl);
}

void MainMenuManager::CheckboxSombras(bool vl) {
    UIAudioHelper::TocarClipe(vl ? checkboxTrueAc : checkboxFalseAc);
    if (vl) {
        SombrasHelper::LigarSombras();
    } else {
        SombrasHelper::DesligarSombras();
    }
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Sombras", vl);
}

void MainMenuManager::CheckboxSocial(bool vl) {
    if (vl) {
        UIAudioHelper::TocarClipe(checkboxTrueAc);
        GravarPreferencia(ChavesDePreferencia::Social, 1);
        if (hud != nullptr) hud->MostrarPanelConectandoSocial();
        SocialHelper::Logar();
        InscreverAguardouSocial();
    } else {
        UIAudioHelper::TocarClipe(checkboxFalseAc);
        GravarPreferencia(ChavesDePreferencia::Social, 0);
        SocialHelper::Deslogar();
    }
    AnalyticsHelper::ToggleOpcaoEvent(kCategoriaOpcoes, "Social", vl);
}

platform::SystemLanguage MainMenuManager::IdiomaDoRotulo(std::string_view rotulo) {
    if (rotulo == kRotuloPortugues) return platform::SystemLanguage::Portuguese;
    if (rotulo == kRotuloEspanhol) return platform::SystemLanguage::Spanish;
    return platform::SystemLanguage::English;
}

void MainMenuManager::SelecionarIdiomaCorreto() {
    std::string_view rotulo = kRotuloIngles;
    indiceIdioma = 0;
    const platform::SystemLanguage idioma = playerStatus->GetIdioma();
    if (idioma == platform::SystemLanguage::Portuguese || idioma == platform::SystemLanguage::Spanish) {
        rotulo = idioma == platform::SystemLanguage::Portuguese ? kRotuloPortugues : kRotuloEspanhol;
        const auto encontrado = std::find(idiomasDisponiveis.begin(), idiomasDisponiveis.end(), rotulo);
        // A scene without that label keeps the chooser on its first entry.
        if (encontrado != idiomasDisponiveis.end())
            indiceIdioma = static_cast<int>(encontrado - idiomasDisponiveis.begin());
    }
    if (textosMenuOpcoes != nullptr) textosMenuOpcoes->AlterouIdioma(std::string(rotulo));
}

void MainMenuManager::AlternarIdioma(int sentido) {
    if (idiomasDisponiveis.empty()) return;
    const int ultimo = static_cast<int>(idiomasDisponiveis.size()) - 1;
    indiceIdioma += sentido;
    if (indiceIdioma < 0) indiceIdioma = ultimo;
    if (indiceIdioma > ultimo) indiceIdioma = 0;
    TocarAlterarTema();
    const std::string& rotulo = idiomasDisponiveis[static_cast<std::size_t>(indiceIdioma)];
    playerStatus->SetIdioma(IdiomaDoRotulo(rotulo));
    if (textosMenuOpcoes != nullptr) textosMenuOpcoes->AlterouIdioma(rotulo);
}

void MainMenuManager::AbrirTelaSobre() {
    UIAudioHelper::ClickBotao();
    if (hud != nullptr) hud->AbrirTelaSobre();
    SelecionarNaUI(nullptr);
}

// --- Daily gift

std::optional<std::string> MainMenuManager::ChaveDoDia(std::string_view resposta) {
    const std::string_view chave = resposta.substr(0, resposta.find('/'));
    if (chave.empty()) return std::nullopt;
    return std::string(chave);
}

platform::Sequence MainMenuManager::ChecarData() {
    jaVerificouData = true;
    co_await platform::WaitForSeconds{0.2f};

    const std::optional<std::string> chaveSalva = playerStatus->GetUltimoDiaJogado();
    dataAtual = chaveSalva.value_or("");

    const auto http = engine().GetServices().http;
    if (!http) co_return;
    platform::HttpOptions opcoes;
    opcoes.connectTimeout = std::chrono::milliseconds{kTempoLimiteConexaoMs};
    opcoes.totalTimeout = std::chrono::milliseconds{kTempoLimiteServicoHoraMs};
    opcoes.maxReplyBytes = kMaxRespostaServicoHora;
    const std::shared_ptr<platform::WebRequest> pedido = http->Get(url, opcoes);
    co_await platform::WaitForRequest{pedido};

    // An error status, a timeout or an oversized reply says nothing about today.
    if (!pedido || !pedido->Succeeded()) co_return;
    timeData = pedido->Text();
    const std::optional<std::string> hoje = ChaveDoDia(timeData);
    // No key in the reply: no gift and nothing recorded (an empty day key stored on a first run
    // would read as a new day at the next run).
    if (!hoje) co_return;
    dataAtual = *hoje;
    diaVerificado_ = dataAtual;

    if (!chaveSalva) {
        playerStatus->SetUltimoDiaJogado(dataAtual);
    } else if (*chaveSalva != dataAtual) {
        PresentearJogador();
        if (hud != nullptr) hud->MostrarBotaoPresente();
    }
}

void MainMenuManager::PresentearJogador() {
    temPresente = true;
}

void MainMenuManager::AbrirJanelaDePresente() {
    // A press that arrives after the gift was collected gives nothing more.
    if (!temPresente) return;
    AbrirTela(TelaMenu::PRESENTE);
}

void MainMenuManager::ObterPresente() {
    temPresente = false;
    recuperouPresente = true;
    playerStatus->SetUltimoDiaJogado(dataAtual);
    if (hud != nullptr) hud->OcultarBotaoPresente();
    const int quantidade = engine().GetRandom().Range(1, 4) * 25;
    quantidadePresenteada = quantidade;
    playerStatus->AddMoedas(quantidade, true);
    playerStatus->SalvarSomenteInventario();
    if (hud != nullptr) hud->AbrirJanelaDePresente(quantidade, false);
    UIAudioHelper::TocarClipe(ganharPresente);
}

void MainMenuManager::FecharJanelaDePresente() {
    if (hud != nullptr) hud->FecharJanelaDePresente();
    AbrirTela(TelaMenu::PRINCIPAL);
    recuperouPresente = false;
    UIAudioHelper::ClickBotao();
}

// --- Rating questionnaire

bool MainMenuManager::AvaliouJogoIgualA(int valor) const {
    const auto& prefs = engine().GetServices().prefs;
    return prefs && prefs->HasKey(ChavesDePreferencia::AvaliouJogo) &&
           prefs->GetInt(ChavesDePreferencia::AvaliouJogo) == valor;
}

void MainMenuManager::GravarPreferencia(std::string_view chave, int valor) const {
    if (const auto& prefs = engine().GetServices().prefs) prefs->SetInt(chave, valor);
}

void MainMenuManager::GostouDoJogo() {
    if (textosUIAvaliar != nullptr) {
        textosUIAvaliar->ConcluirPrimeiraQuestao(true);
        textosUIAvaliar->MostrarPerguntaParaAvaliar();
        if (textosUIAvaliar->lbAvaliarPanel != nullptr)
            textosUIAvaliar->lbAvaliarPanel->text = Textos::GetInstance().msg11;
    }
    UIAudioHelper::ClickBotao();
}

void MainMenuManager::NaoGostouDoJogo() {
    GravarPreferencia(ChavesDePreferencia::AvaliouJogo, 1);
    if (hud != nullptr) hud->OcultarBotaoAvaliarJogo();
    if (textosUIAvaliar != nullptr) {
        textosUIAvaliar->ConcluirPrimeiraQuestao(false);
        textosUIAvaliar->MostrarRecadoFeedback();
        if (textosUIAvaliar->lbAvaliarPanel != nullptr)
            textosUIAvaliar->lbAvaliarPanel->text = Textos::GetInstance().msg12;
    }
    temAvaliar = false;
    UIAudioHelper::ClickBotao();
}

void MainMenuManager::AvaliarAgora() {
    AvaliarJogo();
}

void MainMenuManager::AvaliarJogo() {
    AbrirLink(LinkAvaliarJogo(GameInfo::GetPlataformaAndroid(), Configuracao(engine())));
    UIAudioHelper::ClickBotao();
    if (hud != nullptr) hud->OcultarBotaoAvaliarJogo();
    GravarPreferencia(ChavesDePreferencia::AvaliouJogo, 1);

    if (GameInfo::UsandoGamepad() && hud != nullptr) {
        if (Visivel(hud->desbloquear) && hud->desbloquear->interactable) {
            SelecionarNaUI(&hud->desbloquear->gameObject());
        } else if (hud->selecionarNivel != nullptr) {
            SelecionarNaUI(&hud->selecionarNivel->gameObject());
        }
    }

    if (!temAvaliar) return;
    const bool noCartao = NoCartaoDeAvaliacao();
    temAvaliar = false;
    if (!noCartao) {
        if (hud != nullptr) hud->AtualizarUI(indiceSelecao, selecaoMax - 1, false);
        return;
    }
    indiceSelecao = std::max(indiceSelecao - 1, 0);
    TrocarSelecao(0);
}

void MainMenuManager::NaoAvaliarAgora() {
    GravarPreferencia(ChavesDePreferencia::AvaliouJogo, 0);
    temAvaliar = false;
    indiceSelecao = std::max(indiceSelecao - 1, 0);
    TrocarSelecao(0);
}

void MainMenuManager::DispensarQuestionarioDeAvaliacao() {
    temAvaliar = false;
    indiceSelecao = std::max(indiceSelecao - 1, 0);
    TrocarSelecao(0);
}

// --- Social sign-in

void MainMenuManager::InscreverAguardouSocial() {
    if (hud == nullptr) return;
    // One subscription at a time: a second sign-in while the first is watched refreshes once.
    hud->AguardouSocial.Unsubscribe(aguardouSocial_);
    aguardouSocial_ = hud->AguardouSocial.Subscribe([this] { AguardouSocial(); });
}

void MainMenuManager::DesinscreverAguardouSocial() {
    if (hud != nullptr) hud->AguardouSocial.Unsubscribe(aguardouSocial_);
    aguardouSocial_ = {};
}

void MainMenuManager::LogarSocial() {
    GravarPreferencia(ChavesDePreferencia::Social, 1);
    if (hud != nullptr) hud->MostrarPanelConectandoSocial();
    UIAudioHelper::ClickBotao();
    SocialHelper::Logar();
    AbrirTela(TelaMenu::PRINCIPAL);
    InscreverAguardouSocial();
}

void MainMenuManager::FecharMsgSocial() {
    GravarPreferencia(ChavesDePreferencia::Social, 0);
    UIAudioHelper::ClickBotao();
    AbrirTela(TelaMenu::PRINCIPAL);
}

void MainMenuManager::AguardouSocial() {
    DesinscreverAguardouSocial();
    AtualizarCustoDeNovoNivel();
    TrocarSelecao(0);
}

// --- Links

std::string MainMenuManager::LinkAvaliarJogo(PlataformaAndroid plataforma,
                                             const platform::GameConfig& config) {
    // Settings go into the link escaped, so a value cannot change what the link asks for.
    const std::string pacote = platform::EscapeUrl(config.Get(kChavePacote, kPacotePadrao));
    switch (plataforma) {
        case PlataformaAndroid::GOOGLE_PLAY:
            return "market://details?id=" + pacote;
        case PlataformaAndroid::AMAZON:
            return "amzn://apps/android?p=" + pacote;
        case PlataformaAndroid::SAMSUNG:
            return "samsungapps://ProductDetail/" + pacote;
    }
    return {};
}

std::string MainMenuManager::LinkMaisJogos(PlataformaAndroid plataforma, const platform::GameConfig& config) {
    switch (plataforma) {
        case PlataformaAndroid::GOOGLE_PLAY:
            return "market://search?q=pub:" + platform::EscapeUrl(config.Get(kChaveEditora, kEditoraPadrao));
        case PlataformaAndroid::AMAZON:
            return "amzn://apps/android?p=" + platform::EscapeUrl(config.Get(kChavePacote, kPacotePadrao)) +
                   "&showAll=1";
        case PlataformaAndroid::SAMSUNG:
            return "samsungapps://SellerDetail/" +
                   platform::EscapeUrl(config.Get(kChaveVendedor, kVendedorPadrao));
    }
    return {};
}

void MainMenuManager::AbrirLink(const std::string& link) const {
    if (link.empty()) return;
    if (const auto& device = engine().GetServices().device) device->OpenUrl(link);
}

void MainMenuManager::VerMaisJogos() {
    UIAudioHelper::ClickBotao();
    AbrirLink(LinkMaisJogos(GameInfo::GetPlataformaAndroid(), Configuracao(engine())));
}

void MainMenuManager::SeguirNoTwitter() {
    UIAudioHelper::ClickBotao();
    AbrirLink(Configuracao(engine()).Get(kChaveTwitter, kTwitterPadrao));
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
