#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/services/device.hpp"
#include "platform/services/preference_store.hpp"
#include "progress/nivel_info.hpp"
#include "progress/player_options.hpp"

namespace tolvane {

// The one persistent record of the player: coins, revives, the levels owned with their stars and
// best scores, the options and the day of the last settled daily gift. Made on first use from the
// preference key "Save"; written back only by Salvar. Main thread only.
class PlayerInfo {
  public:
    // The stored form of the record (progress/save_info.hpp).
    class SaveInfo;

    // The levels owned, in the order they were added. A deque, so that references to entries held
    // by the scene (the level being played) stay valid when a level is added.
    std::deque<NivelInfo> niveisJogados;
    std::int32_t moedas = 0;
    std::int32_t revives = 0;
    PlayerOptions opcoes;
    // Absent: no gift day recorded yet. The empty string is a recorded value.
    std::optional<std::string> ultimoDiaJogado;

    // The record of this run, read from the preference store on the first call.
    static PlayerInfo& GetInstance();

    // Writes the whole record under "Save" and flushes the store. While the stored record is not
    // read yet it first tries to read it; nothing is written before it is.
    void Salvar();

    // False while the stored record could not be read (a folder closed to the game, a store held
    // by another program): the game plays on a first run's record, and what would spend or set the
    // record waits.
    bool RegistroCarregado() const { return !aguardandoRegistro_; }
    // While it is not: tries to read the stored record again, without waiting. Once read, what
    // this run earned is added to it as a match adds it (coins and revives added, bests and stars
    // raised), the scene's player state follows, and the whole record is saved. True once read.
    bool TentarCarregar();
    // The record of this run if one was made, else null.
    static PlayerInfo* Existente() { return instance.get(); }

    // The live list itself; changes to its entries are changes to the record.
    std::deque<NivelInfo>& GetNiveisDesbloqueados() { return niveisJogados; }
    // 0 for an empty name or a level not owned.
    int GetPontuacaoMaxima(const std::string& nomeDoNivel) const;

    int GetMoedas() const { return moedas; }
    void SetMoedas(int vl) { moedas = vl; }
    int GetRevives() const { return revives; }
    void SetRevives(int vl) { revives = vl; }

    // Adds the level, unlocked, unless it is owned already.
    void DesbloquearNivel(const std::string& nomeDoNivel);
    // Raises the level's best to `acertos` (ignored when 0 or less), adding the level if needed.
    void AtualizarPlacaresDoNivel(const std::string& nomeDoNivel, int acertos);
    // Appends an entry with that best without looking for an existing one.
    void AdicionarPlacar(const std::string& nomeDoNivel, int acertos);

    const std::optional<std::string>& GetUltimoDiaJogado() const { return ultimoDiaJogado; }
    void SetUltimoDiaJogado(std::optional<std::string> vl) { ultimoDiaJogado = std::move(vl); }

    bool GetAudio() const { return opcoes.audioOn; }
    void SetAudio(bool vl) { opcoes.audioOn = vl; }
    bool GetVibrate() const { return opcoes.vibrateOn; }
    void SetVibrate(bool vl) { opcoes.vibrateOn = vl; }
    bool GetModoEconomico() const { return opcoes.modoEconomico; }
    void SetModoEconomico(bool vl) { opcoes.modoEconomico = vl; }
    platform::SystemLanguage GetIdioma() const { return opcoes.idioma; }
    void SetIdioma(platform::SystemLanguage vl) { opcoes.idioma = vl; }

    // A first run's record: no coins, no revives, default options and the level "Shopping".
    PlayerInfo();

  private:
    // The levels of a first run: "Shopping", unlocked.
    static std::deque<NivelInfo> NiveisIniciais();
    // Reads "Save" when present; a text that cannot be read whole, or that holds what the game
    // never writes, is kept under "Save.damaged" (or the next free "Save.damaged.N").
    void Carregar();
    // Copies the record under "Save" into this one; false when there is none.
    bool LerRegistro(platform::PreferenceStore& prefs);
    // Adds this run's record (made while the stored one could not be read) into `lido`'s values.
    void Juntar(PlayerInfo& lido);

    bool aguardandoRegistro_ = false;

    static std::unique_ptr<PlayerInfo> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
