#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/match_types.hpp"
#include "match/match_observer.hpp"
#include "platform/core/class_event.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"

namespace platform {
class AudioClip;
class GameObject;
}  // namespace platform

namespace tolvane {

class ConquistasManager;
class Item;
class PlacaresManager;
class PlayerControls;
class PlayerStatusGame;
class Slot;
class Veiculo;

// The controller of a match: the queue at the checkpoint, the answers, the reaction bar, the
// power-ups, the end of the match, pause and leaving the level.
class GameManager : public platform::Component {
  public:
    // Setting of the tweet composer's host, and its value when unset.
    static constexpr const char* kChaveTwitterHost = "twitter_host";
    static constexpr const char* kTwitterHostPadrao = "twitter.com";
    // The trace topic of the queue: one line for each side drawn ("Queue side: left").
    static constexpr std::string_view kTopicoFila = "queue";

    // Raised with the new pause state after every pause toggle.
    using AcaoPausar = platform::Event<bool>;

    AcaoPausar EventoPauseToggle;
    // The checkpoint: the queue's origin; carries PlayerControls and PlayerStatusGame.
    platform::GameObject* jogador = nullptr;
    // The level's numbers: the scene sets them from the level's entry in the level catalog, which
    // alone holds them.
    std::int32_t qtdVeiculos = 0;
    float espacamentoVeiculos = 0.0f;
    float tempoInicialDeReacao = 0.0f;
    // A placement becomes a power-up with chance 1 in probabilidadeItens. Every level sets both of
    // these; a controller made without a level still plays by the usual rules.
    std::int32_t probabilidadeItens = 10;
    float incrementoDeTempoAoAcertar = 0.25f;
    float maxTempoDeReacao = 5.0f;
    std::vector<platform::Template> itens;
    platform::Template prefabHUD;
    // Half the distance between the two lanes.
    float espacamentoEntreColunas = 4.0f;
    std::shared_ptr<const platform::AudioClip> pegarMoedaAc;
    std::shared_ptr<const platform::AudioClip> ladoErradoAc;
    std::shared_ptr<const platform::AudioClip> acabouTempoAc;
    // The waiting queue in arrival order; index 0 is the front.
    std::vector<Slot*> slots;
    // Entries that passed the gate, oldest first; made at the first pass.
    std::optional<std::vector<Slot*>> slotsVencidos;
    platform::Template prefabVeiculo;
    bool gameOver = false;
    // Where the next entry placed at the back stands before its lane is applied.
    platform::Vec3 posVeiculo{0.0f};
    float tempoDeReacao = 0.0f;
    bool reduzirTempo = true;
    bool setupCompleto = false;
    bool partidaIniciada = false;
    bool automatico = false;
    platform::WeakRef<PlayerControls> playerControls;
    platform::WeakRef<PlayerStatusGame> playerStatus;
    Veiculo* veiculoInativoParaItem = nullptr;
    bool atualizouPosVeiculo = false;
    float taxaDeReducaoDoTempo = 1.0f;
    std::int32_t ptsParaAumentoDaTaxaRedTmp = 100;
    MotivoGameOver motivoGameOver = MotivoGameOver::FIM_DO_TEMPO;
    AcaoPosGameOver acaoPosGameOver = AcaoPosGameOver::JOGAR_DE_NOVO;
    bool saindoDoGameOver = false;
    ConquistasManager* conquistasManager = nullptr;
    PlacaresManager* placaresManager = nullptr;
    bool oscilarInstrucoes = false;
    bool alterouOpcoesDeJogo = false;
    // The pause panel's two switches: taken from the player state when a pause begins.
    bool somNaPausa = true;
    bool vibrarNaPausa = true;
    // Who watches or drives this match frame by frame (a recorder, a replay); may be empty.
    std::shared_ptr<MatchObserver> observador;
    // The game network's ticket this match was played with (its seed); empty when it had none.
    std::string bilhete;

    // What the match tells its HUD. Each is raised at once, inside the call that changed the
    // state, so the HUD is up to date when the call returns; the HUD listens while it is enabled.
    // The match is set up: the final screen's buttons may be bound to it.
    static platform::ClassEvent<GameManager&> PartidaPreparada;
    // The reaction bar's fill, 0 to 1.
    static platform::ClassEvent<float> TempoDeReacaoAlterado;
    // The first answer started the match.
    static platform::ClassEvent<> PartidaComecou;
    // true when the bar freezes, false when it runs again.
    static platform::ClassEvent<bool> BarraCongelada;
    // The instruction hand to show this frame: on the right (true) or the left, at this scale.
    static platform::ClassEvent<bool, float> InstrucaoMostrada;
    // The instructions are over for this match.
    static platform::ClassEvent<> InstrucoesEncerradas;
    // The match beat the level's best score.
    static platform::ClassEvent<> NovoRecorde;
    // A pause began (true) or ended (false); the pause panel's switches are bound to the match
    // while it lasts.
    static platform::ClassEvent<GameManager&, bool> PausaAlternada;
    // The pause panel's switches changed: sound, vibration.
    static platform::ClassEvent<bool, bool> OpcoesDaPausaAlteradas;
    // The way out of the level began: the closing wipe.
    static platform::ClassEvent<> SaidaIniciada;

    static GameManager* GetInstance();
    static bool JogoEmPausa();
    static void SetItemInstanciado(Item* itIns);
    // The power-up in play, or null.
    static Item* GetItemInstanciado();
    // The next match of `level` is played from this seed and watched; the level scene takes it as
    // it is built. A later call replaces it.
    static void PrepararPartida(PreparedMatch partida);
    // The prepared match if it is for `level` (it is used up either way), else nothing.
    static std::optional<PreparedMatch> TomarPartidaPreparada(std::string_view level);
    // How many level scenes have taken their match so far this run: a ticket asked for before a
    // level was built is too late for it once this has moved on.
    static std::uint64_t NiveisMontados() { return niveisMontados; }

    // --- The match
    // The gate controls took a press of `button` from the player (before ProcessarInput runs).
    void RespostaDoJogador(Direcao button);
    void ProcessarInput(Direcao dir);
    void IncrementarTempoDeReacao(float valor);
    void ProcessarItem(TipoItem tipoItem);
    void IniciarModoAutomatico(float duracao);
    void IniciarPartida();
    void InstanciarInimigo();
    void ReordenarPool(Slot* slot);
    void AtualizarPosicoes(Direcao dirEscolhida);
    void AddSlotVencido(Slot* slotVencido);

    // --- End, pause and exit
    void Errou(MotivoGameOver motivo);
    void EfetivarGameOver();
    void PauseToggle();
    void ToggleAudio();
    void ToggleVibrar();
    void JogarDeNovo();
    void VoltarAoMenu();
    platform::Sequence IniciarSaidaDoGameOver(AcaoPosGameOver destino);
    void CarregarCena();
    void Tweetar();

    // This match's score: the player state's while it is there, the final one once it has left.
    int Pontuacao() const;

    // Stars a score is worth: one for each of 100, 200, 300, 400 and 500 points.
    static int EstrelasDaPontuacao(int pontos);

  protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    static platform::WeakRef<GameManager> gmInstance;
    static platform::WeakRef<Item> itemInstanciado;
    static bool jogoEmPausa;
    static std::optional<PreparedMatch> partidaPreparada;
    static std::uint64_t niveisMontados;
    static const bool resetRegistered;

    void AtualizarBarra();

    platform::Sequence Congelar();
    platform::Sequence ModoAutomatico(float duracao);
    platform::Sequence ContagemAutomatico(float duracao);
    platform::Sequence OscilarInstrucoes();
    // Tells the observer each frame's end.
    platform::Sequence AcompanharQuadros();

    // Moves an entry one place on in its lane.
    void AvancarUmLugar(Slot& slot) const;

    // The score when the match ended: the player state leaves the scene with the final screen.
    int pontuacaoFinal_ = 0;
};

}  // namespace tolvane
