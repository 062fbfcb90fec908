#pragma once

#include <array>
#include <deque>
#include <string>

#include "progress/player_info.hpp"
#include "progress/save_info.hpp"

namespace tolvane::crash_test {

// The record the save writer stores when it holds `moedas` coins. Every member follows the coin
// count, so a record read back can be checked whole against the count it claims. The number of
// levels changes from save to save, so the stored text grows and shrinks across several database
// pages instead of always rewriting one.
inline PlayerInfo::SaveInfo RecordFor(int moedas) {
    constexpr std::array kIdiomas{platform::SystemLanguage::English, platform::SystemLanguage::Portuguese,
                                  platform::SystemLanguage::Spanish};
    std::deque<NivelInfo> niveis;
    const int quantos = 1 + moedas % 1000;
    for (int k = 0; k < quantos; ++k) {
        niveis.push_back(NivelInfo{
            .nome = k == 0 ? "Shopping" : "Nivel " + std::to_string(k) + " de " + std::to_string(moedas),
            .estrelas = (moedas + k) % 6,
            .recorde = moedas * 3 + k,
            .desbloqueado = true});
    }
    PlayerOptions opcoes;
    opcoes.idioma = kIdiomas[static_cast<std::size_t>(moedas % 3)];
    opcoes.audioOn = moedas % 2 == 0;
    opcoes.vibrateOn = (moedas / 2) % 2 == 0;
    opcoes.modoEconomico = (moedas / 4) % 2 == 0;
    return PlayerInfo::SaveInfo(moedas, moedas % 11, std::move(niveis), opcoes,
                                "dia " + std::to_string(moedas));
}

// Whether `lido` is exactly the record stored for its own coin count.
inline bool IsRecordFor(const PlayerInfo::SaveInfo& lido) {
    const PlayerInfo::SaveInfo esperado = RecordFor(lido.m);
    return lido.m == esperado.m && lido.r == esperado.r && lido.nj == esperado.nj && lido.o == esperado.o &&
           lido.ud == esperado.ud;
}

// Puts the record for `moedas` into the live player record, ready for PlayerInfo::Salvar.
inline void ApplyRecordFor(PlayerInfo& player, int moedas) {
    PlayerInfo::SaveInfo registro = RecordFor(moedas);
    player.moedas = registro.m;
    player.revives = registro.r;
    player.niveisJogados = std::move(registro.nj);
    player.opcoes = registro.o;
    player.ultimoDiaJogado = std::move(registro.ud);
}

}  // namespace tolvane::crash_test
