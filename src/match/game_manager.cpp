#include "match/game_manager.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/level_manager.hpp"
#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "match/bilhete_de_partida.hpp"
#include "match/item.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "match/tocar_na_camera.hpp"
#include "match/veiculo.hpp"
#include "monetization/ads_manager_info.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/services/url_escape.hpp"
#include "progress/nivel_info.hpp"
#include "progress/player_status_game.hpp"
#include "social/analytics_helper.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"

namespace tolvane {
namespace {

// Entries that have passed the gate before the oldest of them is re-used.
constexpr std::size_t kVencidosAntesDeReusar = 5;
// Places the placement point moves back at the first re-use.
constexpr float kLugaresRecuoPosVeiculo = 4.0f;
constexpr int kPontosPorAumentoDaTaxa = 100;
constexpr float kAumentoDaTaxa = 0.2f;
// A power-up can only appear once the score is past this.
constexpr int kPontosMinimosParaItem = 10;
constexpr float kDuracaoCongelar = 5.0f;
constexpr float kDuracaoAutomatico = 5.0f;
constexpr float kIntervaloAutomatico = 0.2f;
constexpr float kAtrasoSaida = 0.5f;
// The hands stay during play on the harbour level while its best is this or less, until the score passes 5.
constexpr int kRecordeMaximoParaInstrucoes = 20;
constexpr int kPontosParaRemoverInstrucoes = 5;
constexpr const char* kNivelComInstrucoes = "Porto";
constexpr const char* kCenaMenu = "Menu";

}  // namespace

platform::WeakRef<GameManager> GameManager::gmInstance;
platform::WeakRef<Item> GameManager::itemInstanciado;
bool GameManager::jogoEmPausa = false;
std::optional<PreparedMatch> GameManager::partidaPreparada;
std::uint64_t GameManager::niveisMontados = 0;
platform::ClassEvent<GameManager&> GameManager::PartidaPreparada;
platform::ClassEvent<float> GameManager::TempoDeReacaoAlterado;
platform::ClassEvent<> GameManager::PartidaComecou;
platform::ClassEvent<bool> GameManager::BarraCongelada;
platform::ClassEvent<bool, float> GameManager::InstrucaoMostrada;
platform::ClassEvent<> GameManager::InstrucoesEncerradas;
platform::ClassEvent<> GameManager::NovoRecorde;
platform::ClassEvent<GameManager&, bool> GameManager::PausaAlternada;
platform::ClassEvent<bool, bool> GameManager::OpcoesDaPausaAlteradas;
platform::ClassEvent<> GameManager::SaidaIniciada;
const bool GameManager::resetRegistered = platform::ApplicationRun::OnNewRun([] {
    gmInstance.Reset();
    itemInstanciado.Reset();
    jogoEmPausa = false;
    partidaPreparada.reset();
    niveisMontados = 0;
});

// --- Class-wide

GameManager* GameManager::GetInstance() {
    return gmInstance.Get();
}

bool GameManager::JogoEmPausa() {
    return jogoEmPausa;
}

void GameManager::SetItemInstanciado(Item* itIns) {
    itemInstanciado.Reset(itIns);
}

Item* GameManager::GetItemInstanciado() {
    return itemInstanciado.Get();
}

void GameManager::PrepararPartida(PreparedMatch partida) {
    partidaPreparada = std::move(partida);
}

std::optional<PreparedMatch> GameManager::TomarPartidaPreparada(std::string_view level) {
    ++niveisMontados;
    std::optional<PreparedMatch> tomada = std::exchange(partidaPreparada, std::nullopt);
    if (tomada && tomada->level != level) tomada.reset();
    return tomada;
}

int GameManager::EstrelasDaPontuacao(int pontos) {
    return std::clamp(pontos / 100, 0, NivelInfo::kEstrelasMaximas);
}

// --- Life of the controller

void GameManager::OnCreate() {
    gmInstance.Reset(this);
    conquistasManager = &ConquistasManager::GetInstance();
    placaresManager = &PlacaresManager::GetInstance();
    if (prefabHUD) engine().Instantiate(prefabHUD, platform::Vec3{0.0f}, platform::Vec3{0.0f});
}

void GameManager::Start() {
    if (jogador != nullptr) {
        playerControls.Reset(jogador->GetComponent<PlayerControls>());
        playerStatus.Reset(jogador->GetComponent<PlayerStatusGame>());
    }
    if (LevelManager::GetInstance() != nullptr) prefabVeiculo = LevelManager::GetPrefabDoVeiculo();
    PartidaPreparada.Raise(*this);

    slots.clear();
    // Room for the whole pool up front: moving the queue never grows a list during play.
    slots.reserve(static_cast<std::size_t>(std::max(qtdVeiculos, 0)) + 1);
    tempoDeReacao = tempoInicialDeReacao;
    reduzirTempo = true;
    const platform::Vec3 origem = jogador != nullptr ? jogador->transform().Position() : platform::Vec3{0.0f};
    for (int i = 1; i <= qtdVeiculos; ++i) {
        posVeiculo = origem + platform::Vec3{static_cast<float>(i) * espacamentoVeiculos, 0.0f, 0.0f};
        InstanciarInimigo();
    }
    TempoDeReacaoAlterado.Raise(tempoDeReacao / maxTempoDeReacao);
    setupCompleto = true;
    oscilarInstrucoes = true;
    StartSequence(OscilarInstrucoes());
    if (observador) StartSequence(AcompanharQuadros());
}

platform::Sequence GameManager::AcompanharQuadros() {
    for (;;) {
        co_await platform::WaitForEndOfFrame{};
        if (observador) observador->FrameEnded(*this);
    }
}

void GameManager::OnDestroy() {
    if (gmInstance.Get() == this) gmInstance.Reset();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused && !jogoEmPausa && !gameOver) PauseToggle();
}

// --- The reaction bar

void GameManager::Update() {
    if (observador) observador->BeforeUpdate(*this);
    AtualizarBarra();
    if (observador) observador->AfterUpdate(*this);
}

void GameManager::AtualizarBarra() {
    if (gameOver || saindoDoGameOver || !partidaIniciada) return;
    if (tempoDeReacao <= 0.0f) {
        Errou(MotivoGameOver::FIM_DO_TEMPO);
        tempoDeReacao = 0.0f;
        TocarNaCamera(engine(), acabouTempoAc);
    } else if (reduzirTempo) {
        tempoDeReacao -= engine().GetTime().DeltaTime() * taxaDeReducaoDoTempo;
    }
    TempoDeReacaoAlterado.Raise(tempoDeReacao / maxTempoDeReacao);
}

void GameManager::RespostaDoJogador(Direcao button) {
    if (observador) observador->Answered(*this, button);
}

void GameManager::IncrementarTempoDeReacao(float valor) {
    if (gameOver) return;
    tempoDeReacao = std::min(tempoDeReacao + valor, maxTempoDeReacao);
}

// --- The queue

void GameManager::InstanciarInimigo() {
    if (!prefabVeiculo) {
        platform::Log::Write("GameManager: the level has no vehicle template");
        return;
    }
    platform::GameObject& objeto = engine().Instantiate(prefabVeiculo, posVeiculo, platform::Vec3{0.0f});
    if (Slot* slot = objeto.GetComponent<Slot>()) ReordenarPool(slot);
}

void GameManager::ReordenarPool(Slot* slot) {
    if (slot == nullptr) return;
    if (slotsVencidos && !atualizouPosVeiculo) {
        posVeiculo -= platform::Vec3{kLugaresRecuoPosVeiculo * espacamentoVeiculos, 0.0f, 0.0f};
        atualizouPosVeiculo = true;
    }
    platform::Transform& t = slot->transform();
    t.SetPosition(posVeiculo);
    const platform::Vec3 p = t.Position();
    platform::Random& random = engine().GetRandom();
    if (random.Range(0, 2) == 1) {
        t.SetPosition(platform::Vec3{p.x, p.y, espacamentoEntreColunas});
        t.SetEulerAngles(platform::Vec3{0.0f, 90.0f, 0.0f});
        slot->SetDirecao(Direcao::DIREITA);
    } else {
        t.SetPosition(platform::Vec3{-p.x, p.y, -espacamentoEntreColunas});
        t.SetEulerAngles(platform::Vec3{0.0f, -90.0f, 0.0f});
        slot->SetDirecao(Direcao::ESQUERDA);
    }
    platform::Trace::Write(kTopicoFila, slot->GetDirecao() == Direcao::DIREITA ? "side right" : "side left");
    slot->gameObject().SetActive(true);

    Slot* entrada = slot;
    auto* veiculo = dynamic_cast<Veiculo*>(slot);
    if (veiculo != nullptr && !automatico && !itemInstanciado && reduzirTempo &&
        Pontuacao() > kPontosMinimosParaItem && !itens.empty() && random.Range(0, probabilidadeItens) == 0) {
        const int escolhido = random.Range(0, static_cast<int>(itens.size()));
        veiculoInativoParaItem = veiculo;
        veiculo->gameObject().SetActive(false);
        platform::GameObject& objeto = engine().Instantiate(itens[static_cast<std::size_t>(escolhido)],
                                                            platform::Vec3{0.0f}, platform::Vec3{0.0f});
        if (Item* item = objeto.GetComponent<Item>()) {
            item->SetSlotQueOcupou(veiculo);
            item->SetDirecao(veiculo->GetDirecao());
            item->transform().SetPosition(veiculo->transform().Position());
            item->transform().SetEulerAngles(veiculo->transform().EulerAngles());
            entrada = item;
        } else {
            // A template that is no power-up: the vehicle keeps its place.
            platform::Log::Write("GameManager: a power-up template has no Item");
            engine().Destroy(objeto);
            veiculoInativoParaItem = nullptr;
            veiculo->gameObject().SetActive(true);
        }
    }
    slots.push_back(entrada);
    entrada->SetPosicaoDestino(entrada->transform().Position());
}

void GameManager::AvancarUmLugar(Slot& slot) const {
    const platform::Vec3 destino = slot.GetPosicaoDestino();
    const float y = slot.transform().Position().y;
    if (slot.GetDirecao() == Direcao::ESQUERDA) {
        slot.SetPosicaoDestino(platform::Vec3{destino.x + espacamentoVeiculos, y, -espacamentoEntreColunas});
    } else {
        slot.SetPosicaoDestino(platform::Vec3{destino.x - espacamentoVeiculos, y, espacamentoEntreColunas});
    }
}

// --- Answers

void GameManager::ProcessarInput(Direcao dir) {
    if (gameOver || !setupCompleto) return;
    if (!partidaIniciada) IniciarPartida();
    AtualizarPosicoes(dir);
}

void GameManager::IniciarPartida() {
    partidaIniciada = true;
    PartidaComecou.Raise();
    const PlayerStatusGame* ps = playerStatus.Get();
    const bool primeiroNivelNovato = LevelManager::GetNomeDoNivel() == kNivelComInstrucoes && ps != nullptr &&
                                     ps->GetPontuacaoMaxima() <= kRecordeMaximoParaInstrucoes;
    if (!primeiroNivelNovato) oscilarInstrucoes = false;
}

void GameManager::AtualizarPosicoes(Direcao dirEscolhida) {
    if (slots.empty()) return;
    Slot* frente = slots.front();
    if (frente->GetDirecao() != dirEscolhida) {
        const PlayerStatusGame* ps = playerStatus.Get();
        if (ps != nullptr && ps->vibrar) {
            if (const auto& device = engine().GetServices().device) device->Vibrate();
        }
        Errou(MotivoGameOver::LADO_ERRADO);
        TocarNaCamera(engine(), ladoErradoAc);
        return;
    }
    for (std::size_t i = 1; i < slots.size(); ++i) AvancarUmLugar(*slots[i]);

    PlayerStatusGame* ps = playerStatus.Get();
    if (ps != nullptr) ps->AddPonto(1);
    if (Pontuacao() >= ptsParaAumentoDaTaxaRedTmp) {
        ptsParaAumentoDaTaxaRedTmp += kPontosPorAumentoDaTaxa;
        taxaDeReducaoDoTempo += kAumentoDaTaxa;
    }
    if (reduzirTempo) IncrementarTempoDeReacao(incrementoDeTempoAoAcertar);

    Slot* passou = nullptr;
    if (auto* item = dynamic_cast<Item*>(frente)) {
        slots.erase(slots.begin());
        item->Coletou();
        ProcessarItem(item->tipoDoItem);
        if (veiculoInativoParaItem != nullptr) {
            veiculoInativoParaItem->SetPosicaoDestino(item->GetPosicaoDestino());
            passou = veiculoInativoParaItem;
        }
    } else {
        if (auto* veiculo = dynamic_cast<Veiculo*>(frente)) {
            if (veiculo->TemDrop()) {
                if (ps != nullptr) ps->AddMoedas(veiculo->GetMoedas(), false);
                if (pegarMoedaAc) UIAudioHelper::TocarClipe(pegarMoedaAc);
            }
            veiculo->Desativar();
        }
        passou = frente;
    }
    if (passou == nullptr) return;
    if (auto it = std::find(slots.begin(), slots.end(), passou); it != slots.end()) slots.erase(it);
    AddSlotVencido(passou);
}

void GameManager::AddSlotVencido(Slot* slotVencido) {
    if (!slotsVencidos) {
        slotsVencidos.emplace();
        slotsVencidos->reserve(kVencidosAntesDeReusar);
    }
    std::vector<Slot*>& vencidos = *slotsVencidos;
    vencidos.push_back(slotVencido);
    for (Slot* slot : vencidos) AvancarUmLugar(*slot);
    if (vencidos.size() < kVencidosAntesDeReusar) return;

    Slot* maisAntigo = vencidos.front();
    vencidos.erase(vencidos.begin());
    if (maisAntigo == veiculoInativoParaItem) {
        // The taken power-up leaves the scene with its vehicle.
        veiculoInativoParaItem = nullptr;
        if (Item* item = itemInstanciado.Get()) engine().Destroy(item->gameObject());
        itemInstanciado.Reset();
    }
    if (auto* veiculo = dynamic_cast<Veiculo*>(maisAntigo)) veiculo->Reiniciar();
    ReordenarPool(maisAntigo);
}

int GameManager::Pontuacao() const {
    const PlayerStatusGame* ps = playerStatus.Get();
    return ps != nullptr ? ps->GetPontuacao() : pontuacaoFinal_;
}

// --- Power-ups

void GameManager::ProcessarItem(TipoItem tipoItem) {
    if (gameOver) return;
    switch (tipoItem) {
        case TipoItem::CONGELAR:
            StartSequence(Congelar());
            break;
        case TipoItem::ACELERAR:
            if (!automatico) IniciarModoAutomatico(kDuracaoAutomatico);
            break;
        case TipoItem::INC_TEMPO:
            IncrementarTempoDeReacao(maxTempoDeReacao);
            break;
        case TipoItem::REVIVE:
            if (PlayerStatusGame* ps = playerStatus.Get()) ps->AddRevive(1);
            break;
        case TipoItem::INDEFINIDO:
        default:
            break;
    }
}

platform::Sequence GameManager::Congelar() {
    reduzirTempo = false;
    BarraCongelada.Raise(true);
    co_await platform::WaitForSeconds{kDuracaoCongelar};
    BarraCongelada.Raise(false);
    reduzirTempo = true;
}

void GameManager::IniciarModoAutomatico(float duracao) {
    if (PlayerControls* pc = playerControls.Get()) pc->SetEnabled(false);
    automatico = true;
    StartSequence(ModoAutomatico(duracao));
}

platform::Sequence GameManager::ContagemAutomatico(float duracao) {
    co_await platform::WaitForSeconds{duracao};
    automatico = false;
}

platform::Sequence GameManager::ModoAutomatico(float duracao) {
    StartSequence(ContagemAutomatico(duracao));
    for (;;) {
        if (!automatico) {
            if (PlayerControls* pc = playerControls.Get()) pc->SetEnabled(true);
            co_return;
        }
        co_await platform::WaitForSeconds{kIntervaloAutomatico};
        if (slots.empty()) continue;
        const Direcao lado = slots.front()->GetDirecao();
        if (PlayerControls* pc = playerControls.Get()) pc->AtualizarCancelas(lado);
        ProcessarInput(lado);
    }
}

// --- The instructional hands

platform::Sequence GameManager::OscilarInstrucoes() {
    bool primeiraPassada = true;
    for (;;) {
        if (!primeiraPassada && (Pontuacao() > kPontosParaRemoverInstrucoes || gameOver))
            oscilarInstrucoes = false;
        primeiraPassada = false;
        if (!oscilarInstrucoes || gameOver) {
            InstrucoesEncerradas.Raise();
            co_return;
        }
        if (!slots.empty()) {
            const Direcao frente = slots.front()->GetDirecao();
            // The hand goes on the side of the button that answers the front correctly.
            const bool maoDaDireita = PlayerControls::controlesInvertidos ? frente == Direcao::ESQUERDA
                                                                          : frente != Direcao::ESQUERDA;
            const auto t = static_cast<float>(engine().GetTime().GameTime());
            InstrucaoMostrada.Raise(maoDaDireita, 0.85f + platform::PingPong(t * 0.5f, 0.25f));
        }
        co_await platform::WaitForEndOfFrame{};
    }
}

// --- The end of a match

void GameManager::Errou(MotivoGameOver motivo) {
    // A bar that ran out just before a pause ends the match in the paused frame: resume first, or
    // the final screen and the way out (both in game time) would stand still with no way back.
    if (jogoEmPausa) PauseToggle();
    motivoGameOver = motivo;
    gameOver = true;
    EfetivarGameOver();
}

void GameManager::EfetivarGameOver() {
    if (PlayerControls* pc = playerControls.Get()) engine().Destroy(*pc);
    PlayerStatusGame* ps = playerStatus.Get();
    const int pontos = Pontuacao();
    pontuacaoFinal_ = pontos;
    const int estrelas = EstrelasDaPontuacao(pontos);
    const std::string& nivel = LevelManager::GetNomeDoNivel();

    int estrelasIneditas = 0;
    if (ps != nullptr) {
        if (NivelInfo* nivelAtivo = ps->GetNivelAtivo();
            nivelAtivo != nullptr && nivelAtivo->estrelas < estrelas) {
            estrelasIneditas = estrelas - nivelAtivo->estrelas;
            nivelAtivo->estrelas = estrelas;
            AnalyticsHelper::ConquistouEstrela(nivel, estrelas);
        }
    }
    if (conquistasManager != nullptr) {
        conquistasManager->VerificarDesempenho(nivel, LevelManager::EstaNoite(), pontos, estrelas);
    }
    // The watcher hears the end first: a recorder's log is whole before the score goes with it.
    if (observador) observador->Ended(*this);
    if (ps != nullptr && pontos > ps->GetPontuacaoMaxima()) {
        if (placaresManager != nullptr) {
            std::optional<ProvaDaPartida> prova;
            const MatchLog* registro = observador ? observador->ProvenLog() : nullptr;
            if (!bilhete.empty() && registro != nullptr)
                prova = ProvaDaPartida{bilhete, EncodeBase64(registro->Encode())};
            placaresManager->AtualizarPlacar(nivel, pontos, prova ? &*prova : nullptr);
        }
        NovoRecorde.Raise();
    }
    if (ps != nullptr) ps->FinalizarPartida(nivel, estrelasIneditas, motivoGameOver);
}

// --- Pause

void GameManager::PauseToggle() {
    // Neither the final screen nor the way out may be paused: their controls are gone by then, so
    // nothing could resume them (a pause tap in the ending frame, the system pausing the app while
    // the scene is left).
    if (!partidaIniciada || gameOver || saindoDoGameOver) return;
    jogoEmPausa = !jogoEmPausa;
    PlayerStatusGame* ps = playerStatus.Get();
    if (jogoEmPausa) {
        UIAudioHelper::Pausar();
        engine().GetTime().SetTimeScale(0.0f);
        alterouOpcoesDeJogo = false;
        if (ps != nullptr) {
            somNaPausa = ps->GetSom();
            vibrarNaPausa = ps->vibrar;
        }
        PausaAlternada.Raise(*this, true);
    } else {
        if (alterouOpcoesDeJogo && ps != nullptr) ps->SalvarSomenteOpcoes();
        PausaAlternada.Raise(*this, false);
        engine().GetTime().SetTimeScale(1.0f);
        UIAudioHelper::Retomar();
    }
    EventoPauseToggle.Raise(jogoEmPausa);
}

void GameManager::ToggleAudio() {
    somNaPausa = !somNaPausa;
    OpcoesDaPausaAlteradas.Raise(somNaPausa, vibrarNaPausa);
    const bool ligado = somNaPausa;
    if (ligado) {
        engine().GetAudio().SetListenerVolume(1.0f);
        UIAudioHelper::ClickBotao();
    } else {
        engine().GetAudio().SetListenerVolume(0.0f);
    }
    AnalyticsHelper::ToggleOpcaoEvent("Pausa", "Som", ligado);
    if (PlayerStatusGame* ps = playerStatus.Get()) ps->SetSom(ligado);
    alterouOpcoesDeJogo = true;
}

void GameManager::ToggleVibrar() {
    vibrarNaPausa = !vibrarNaPausa;
    OpcoesDaPausaAlteradas.Raise(somNaPausa, vibrarNaPausa);
    const bool ligado = vibrarNaPausa;
    UIAudioHelper::ClickBotao();
    if (PlayerStatusGame* ps = playerStatus.Get()) ps->vibrar = ligado;
    AnalyticsHelper::ToggleOpcaoEvent("Pausa", "Vibrar", ligado);
    if (ligado) {
        if (const auto& device = engine().GetServices().device) device->Vibrate();
    }
    alterouOpcoesDeJogo = true;
}

// --- Leaving the level

void GameManager::JogarDeNovo() {
    if (saindoDoGameOver) return;
    UIAudioHelper::ClickBotao();
    StartSequence(IniciarSaidaDoGameOver(AcaoPosGameOver::JOGAR_DE_NOVO));
}

void GameManager::VoltarAoMenu() {
    platform::Log::Write("BackMain===================");
    if (AdsManagerInfo* bridge = AdsManagerInfo::GetInstance()) bridge->AddInsertScreenAds([] {}, "1");
    if (saindoDoGameOver) return;
    UIAudioHelper::ClickBotao();
    if (!gameOver) {
        // Leaving from the pause panel: resume first, so time runs and changed options are saved.
        if (jogoEmPausa) PauseToggle();
        if (PlayerControls* pc = playerControls.Get()) engine().Destroy(*pc);
    }
    StartSequence(IniciarSaidaDoGameOver(AcaoPosGameOver::VOLTAR_AO_MENU));
}

platform::Sequence GameManager::IniciarSaidaDoGameOver(AcaoPosGameOver destino) {
    saindoDoGameOver = true;
    acaoPosGameOver = destino;
    // The next match's ticket is asked for during the wipe, so it is here when the scene reloads.
    if (destino == AcaoPosGameOver::JOGAR_DE_NOVO)
        BilheteDePartida::Pedir(engine(), LevelManager::GetNomeDoNivel());
    SaidaIniciada.Raise();
    co_await platform::WaitForSeconds{kAtrasoSaida};
    CarregarCena();
}

void GameManager::CarregarCena() {
    // Nothing here listens to the advert controller's close event, so there is nothing to drop.
    if (AnunciosHelper* anuncios = AnunciosHelper::GetInstance()) anuncios->RequisitarAnuncio();
    switch (acaoPosGameOver) {
        case AcaoPosGameOver::JOGAR_DE_NOVO: {
            const std::string cena = engine().ActiveSceneName();
            engine().LoadScene(cena);
            break;
        }
        case AcaoPosGameOver::VOLTAR_AO_MENU:
            engine().LoadScene(kCenaMenu);
            break;
        default:
            break;
    }
}

// --- Sharing the score

void GameManager::Tweetar() {
    const std::string texto = Textos::GetInstance().GetMsgTwitter(Pontuacao());
    const auto& config = engine().GetServices().config;
    const std::string host =
        config != nullptr ? config->Get(kChaveTwitterHost, kTwitterHostPadrao) : kTwitterHostPadrao;
    const std::string endereco = "https://" + host + "/intent/tweet?text=" + platform::EscapeUrl(texto);
    UIAudioHelper::ClickBotao();
    if (const auto& device = engine().GetServices().device) device->OpenUrl(endereco);
}

}  // namespace tolvane
