#pragma once

#include <cstdint>

namespace tolvane {

// The side a queue entry faces and an answer names. CIMA and BAIXO complete the type; no rule of
// the match produces them.
enum class Direcao : std::int32_t { ESQUERDA = 0, DIREITA = 1, CIMA = 2, BAIXO = 3 };

// The kind of a power-up.
enum class TipoItem : std::int32_t { INDEFINIDO = 0, CONGELAR = 1, ACELERAR = 2, INC_TEMPO = 3, REVIVE = 4 };

// Why a match ended.
enum class MotivoGameOver : std::int32_t { FIM_DO_TEMPO = 0, LADO_ERRADO = 1 };

// Where the player goes after a match.
enum class AcaoPosGameOver : std::int32_t { JOGAR_DE_NOVO = 0, VOLTAR_AO_MENU = 1 };

}  // namespace tolvane
