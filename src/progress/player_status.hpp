#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "base/tipo_item_inventario.hpp"
#include "platform/core/component.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/services/device.hpp"
#include "progress/nivel_info.hpp"

namespace tolvane {

class PlayerInfo;

// The player's progress as a scene sees it. At creation it copies coins, revives, options and the
// gift day out of the record and shares the record's list of levels; changes stay here until one
// of the save operations copies them back and saves the record.
class PlayerStatus : public platform::Component {
  public:
    PlayerInfo* playerInfo = nullptr;
    // Never below 0 through RemoverMoedas.
    std::int32_t moedas = 0;
    std::int32_t revives = 0;
    std::optional<std::string> ultimoDiaJogado;
    bool vibrar = true;
    bool somLigado = true;
    bool modoEconomico = false;
    platform::SystemLanguage idioma = platform::SystemLanguage::English;
    // The record's own list: changing an entry changes the record.
    std::deque<NivelInfo>* niveisDesbloqueados = nullptr;

    // The player state of the current scene; null before one is made and once its scene is gone
    // (or it was removed at a match's end).
    static PlayerStatus* GetInstance();

    int GetMoedas() const { return moedas; }
    int GetRevives() const { return revives; }
    bool GetSom() const { return somLigado; }
    platform::SystemLanguage GetIdioma() const { return idioma; }
    const std::optional<std::string>& GetUltimoDiaJogado() const { return ultimoDiaJogado; }

    // Only the flag; the caller sets the volume.
    void SetSom(bool vl) { somLigado = vl; }
    void SetIdioma(platform::SystemLanguage i) { idioma = i; }
    // Also writes the record's gift day (not saved).
    void SetUltimoDiaJogado(std::optional<std::string> vl);

    // Also smooths the 3D edges outside economy mode, with this many samples per pixel.
    static constexpr int kAmostrasSuavizacao = 4;
    virtual void SetupModoEconomico(bool vl);

    // None of these saves.
    void AddMoedas(int vl, bool animar);
    void RemoverMoedas(int vl);
    void AddRevive(int vl);
    void RemoverRevives(int vl);

    // The owned entry with exactly that name; null for an empty name or a level not owned.
    NivelInfo* GetNivel(const std::string& nomeDoNivel) const;
    int GetTotalDeNiveisDesbloqueados() const;

    // Called after every change of coins, revives or score.
    virtual void AlterouInventario() {}
    // The stored record was read late and this run's merged into it: the working counts move by
    // what the stored record brought, and the options and gift day are the stored ones.
    virtual void RegistroRecarregado(int moedasTrazidas, int revivesTrazidos);

    // Both write the whole record.
    void SalvarSomenteInventario();
    void SalvarSomenteOpcoes();
    // Coins or revives from a delivery, saved at once; any other kind is ignored.
    void AdicionarItemAoInventorio(TipoItemInventario tipo, int quantidade);

  protected:
    void OnCreate() override;
    void Start() override;
    // After coins were added with animation asked for; the scene's state tells its HUD.
    virtual void AvisarMoedasRecebidas(int /*moedasAntes*/, int /*recebidas*/) {}

    PlayerInfo& Registro();

  private:
    // The gift day and the options, as the record holds them.
    void LerDiaEOpcoes(const PlayerInfo& registro);
    static platform::WeakRef<PlayerStatus> instance;
    static const bool resetRegistered;
};

}  // namespace tolvane
