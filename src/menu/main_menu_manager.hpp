#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/plataforma_android.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"
#include "platform/services/device.hpp"

namespace platform {
class AudioClip;
class AudioSource;
class Camera;
class GameConfig;
class GameObject;
class Texture;
}  // namespace platform

namespace tolvane {

class HUDHelperMenu;
class LojaManager;
class PlayerStatusMenu;
class Tema;
class TextosMenuOpcoes;
class TextosUIAvaliar;

// The controller of the menu scene: the carousel of levels the camera glides along (with the extra
// slot of the rating card), unlocking and starting levels, the menu's screens and the back key,
// the options and the language, the daily gift, the rating answers, sign-in and the links that
// leave the game. The widgets belong to the menu's HUD; this class decides and the HUD shows.
class MainMenuManager : public platform::Component {
  public:
    // The menu's screens; stored as 32-bit numbers.
    enum class TelaMenu : std::int32_t {
        PRINCIPAL = 0,
        LOJA = 1,
        OPCOES = 2,
        CREDITOS = 3,
        PRESENTE = 4,
        SOCIAL = 5,
        REMOVER_ADS = 6,
    };

    // Settings this class reads, with the values used when a setting is absent.
    static constexpr std::string_view kChaveUrlServicoHora = "time_service_url";
    static constexpr std::string_view kUrlServicoHoraPadrao = "http://127.0.0.1:47800/time.php";
    static constexpr std::string_view kChavePacote = "store.package_id";
    static constexpr std::string_view kPacotePadrao = "com.tolvane.game";
    static constexpr std::string_view kChaveEditora = "store.publisher_name";
    static constexpr std::string_view kEditoraPadrao = "Tolvane Studio";
    static constexpr std::string_view kChaveVendedor = "store.seller_code";
    static constexpr std::string_view kVendedorPadrao = "tlvnstudio";
    static constexpr std::string_view kChaveTwitter = "twitter.profile_url";
    static constexpr std::string_view kTwitterPadrao = "https://twitter.com/tolvanegame";

    // The time service is asked once a run; these bound how long and how much it may answer.
    static constexpr int kTempoLimiteConexaoMs = 2000;
    static constexpr int kTempoLimiteServicoHoraMs = 4000;
    static constexpr std::size_t kMaxRespostaServicoHora = 1024;

    // --- Class-wide state (kept for the whole run, put back for a new run)
    // The time check has run in this application run.
    static inline bool jaVerificouData = false;
    // A gift is waiting to be collected.
    static inline bool temPresente = false;

    // --- Set by the scene
    platform::Camera* mCamera = nullptr;
    // The carousel, left to right; slot 0 must be a level a first run can own.
    std::vector<Tema*> temasNiveis;
    std::int32_t custoInicialNivel = 700;
    // Replaced by adicionalNovoNivelAmazon when the controller is created.
    std::int32_t adicionalNovoNivel = 250;
    std::int32_t adicionalNovoNivelAmazon = 500;
    HUDHelperMenu* hud = nullptr;
    std::vector<std::string> idiomasDisponiveis;
    TextosMenuOpcoes* textosMenuOpcoes = nullptr;
    TextosUIAvaliar* textosUIAvaliar = nullptr;
    // Marks the rating card's place, right of the last level.
    platform::GameObject* proxyAvaliar = nullptr;
    // Best score on slot 0 above which the rating card is offered.
    std::int32_t pontuacaoParaAvaliar = 150;
    // The questionnaire again, for gamepad navigation.
    TextosUIAvaliar* uiAvaliar = nullptr;
    platform::AudioSource* alterarTema = nullptr;
    std::shared_ptr<const platform::AudioClip> ganharPresente;
    std::shared_ptr<const platform::AudioClip> checkboxTrueAc;
    std::shared_ptr<const platform::AudioClip> checkboxFalseAc;
    std::shared_ptr<const platform::AudioClip> selecionarNivelAc;
    std::shared_ptr<const platform::AudioClip> desbloquearNivelAc;
    // What a gamepad selects when the unlock button cannot be pressed.
    platform::GameObject* btSelecaoProxy = nullptr;

    // --- Own state
    std::int32_t custoNovoNivel = 0;
    // Survives scene loads; found when the menu starts.
    platform::WeakRef<LojaManager> lojaManager;
    std::int32_t indiceSelecao = 0;
    // Set once a level starts and never cleared: the level's scene replaces this one.
    bool carregandoNivel = false;
    PlayerStatusMenu* playerStatus = nullptr;
    TelaMenu telaAtiva = TelaMenu::PRINCIPAL;
    float xOffset = 0.0f;
    platform::Vec3 posDestinoCamera{0.0f};
    bool temAvaliar = false;
    std::int32_t selecaoMax = 0;
    std::string url;
    std::string timeData;
    std::string dataAtual;
    std::int32_t quantidadePresenteada = 0;
    // Stays false: this edition's gift window never offers doubling.
    bool dobrouPresentes = false;
    bool recuperouPresente = false;
    std::int32_t indiceIdioma = 0;

    // The live menu controller, or null outside the menu.
    static MainMenuManager* GetInstance();

    // --- Carousel, unlocking, starting a level
    // The background of the selected level (the last level past the last theme); null without one.
    std::shared_ptr<platform::Texture> GetImagemFundo() const;
    void TrocarSelecao(int dir);
    void TrocarSelecaoGUI(int dir);
    void ConfirmarSelecao();
    void ConfirmarSelecaoGUI();
    void DesbloquearNivel();
    void DesbloquearNivelGUI();
    void AtualizarCustoDeNovoNivel();
    void AtualizarTextoBotaoDesbloquar(const std::string& texto, int tamanho);
    platform::Sequence DelayCarregarCena(std::string cena);

    // --- Screens
    void AbrirTela(TelaMenu tela);
    void AbrirLojaGUI();
    void AbrirTelaRemoverAds();
    // Listener of the shop's close event.
    void FecharLoja();

    // --- Options and language
    void AbrirMenuOpcoes();
    void FecharMenuOpcoes();
    void CheckboxSom(bool vl);
    void CheckboxVibrar(bool vl);
    void CheckboxModoEconomico(bool vl);
    void CheckboxSombras(bool vl);
    void CheckboxSocial(bool vl);
    void SelecionarIdiomaCorreto();
    void AlternarIdioma(int sentido);
    void AbrirTelaSobre();

    // --- Daily gift
    platform::Sequence ChecarData();
    void PresentearJogador();
    void AbrirJanelaDePresente();
    void ObterPresente();
    void FecharJanelaDePresente();

    // --- Rating questionnaire
    void GostouDoJogo();
    void NaoGostouDoJogo();
    void AvaliarAgora();
    void AvaliarJogo();
    void NaoAvaliarAgora();
    void DispensarQuestionarioDeAvaliacao();

    // --- Social sign-in
    void LogarSocial();
    void FecharMsgSocial();
    // The HUD's connecting panel has finished waiting for a sign-in.
    void AguardouSocial();

    // --- Links
    void VerMaisJogos();
    void SeguirNoTwitter();

    // The store links of a build, from the settings; empty for a platform without one.
    static std::string LinkAvaliarJogo(PlataformaAndroid plataforma, const platform::GameConfig& config);
    static std::string LinkMaisJogos(PlataformaAndroid plataforma, const platform::GameConfig& config);
    // The language a chooser label stands for: Portuguese, Spanish, or English for anything else.
    static platform::SystemLanguage IdiomaDoRotulo(std::string_view rotulo);
    // Today's key from the time service's reply: the text before the first "/" (all of it without
    // one), less trailing blanks and line ends, when it is a calendar date "YYYY-MM-DD"; otherwise
    // none (a captive portal's page, "OK").
    static std::optional<std::string> ChaveDoDia(std::string_view resposta);
    // Whether `hoje` (a key from ChaveDoDia) earns a gift over the stored key: it must be a later
    // date, so a clock moved back and forth gives nothing. A stored key that is no date (records
    // from before keys were dates) only has to differ.
    static bool DiaNovo(std::string_view salvo, std::string_view hoje);
    // Whether the stored key is a date more than kDiasDeFolga days after `hoje`: a time service
    // that once answered a far-future date, which would otherwise hold every gift back until then.
    static constexpr int kDiasDeFolga = 2;
    static bool DiaGuardadoImpossivel(std::string_view salvo, std::string_view hoje);

  protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // The theme shown for the selected slot: past the last theme (the card withdrawn while it is
    // still in front) the last one stands in. Null only when there is no theme at all.
    Tema* TemaSelecionado() const;
    int QuantidadeDeTemas() const;
    bool NoCartaoDeAvaliacao() const;
    // Opens a link unless it is empty; the platform's answer is not examined.
    void AbrirLink(const std::string& link) const;
    void SelecionarNaUI(platform::GameObject* objeto) const;
    platform::GameObject* SelecionadoNaUI() const;
    bool AvaliouJogoIgualA(int valor) const;
    void GravarPreferencia(std::string_view chave, int valor) const;
    void InscreverAguardouSocial();
    void DesinscreverAguardouSocial();
    void DesligarCheckboxes();
    void TocarAlterarTema();
    // While the stored record is not read, what would spend or set it (unlocking, the daily gift,
    // the options) cannot be pressed; once it is, the menu shows the record and checks the day.
    void SeguirCarregamentoDoRegistro();
    bool RegistroCarregado() const;

    // The HUD as seen from OnDestroy, which must not touch it once it is gone.
    platform::WeakRef<HUDHelperMenu> hudVivo_;
    Listening fecharLoja_;
    // Whether a game controller was connected at the last look: one that comes later (in a browser,
    // always: a pad is revealed by its first press) must find something selected.
    bool comGamepad_ = false;
    // The record's state at the last look; nullopt before the first.
    std::optional<bool> registroCarregado_;
    Listening aguardouSocial_;
    platform::Subscription somCheck_;
    platform::Subscription vibrarCheck_;
    platform::Subscription economicoCheck_;
    platform::Subscription sombrasCheck_;

    // Today's key as the run's time check found it: a gift left waiting is collected in a later
    // menu visit, whose own dataAtual starts from here.
    static inline std::string diaVerificado_;
    static platform::WeakRef<MainMenuManager> instance;
    static const bool resetRegistered;
};

using TelaMenu = MainMenuManager::TelaMenu;

}  // namespace tolvane
