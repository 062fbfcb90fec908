/*
 * Asks the game network for a match ticket and, when it arrives in time, hands its seed, a new
 * recorder and the ticket itself to GameManager::PrepararPartida. The reply comes through a
 * callback, so each request notes its own number and the count of levels built so far, and the
 * reply is checked against both.
 */
#include "match/bilhete_de_partida.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "match/game_manager.hpp"
#include "match/match_recorder.hpp"
#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "social/placares_manager.hpp"

namespace tolvane {

std::uint64_t BilheteDePartida::pedidos = 0;
const bool BilheteDePartida::resetRegistered = platform::ApplicationRun::OnNewRun([] { pedidos = 0; });

void BilheteDePartida::Pedir(platform::Engine& engine, const std::string& nivel) {
    const std::shared_ptr<platform::GameServices>& servicos = engine.GetServices().gameServices;
    if (servicos == nullptr || !servicos->ProvesScores() || !servicos->IsAuthenticated()) return;
    const std::string codigo = PlacaresManager::GetCodDaPlataforma(nivel);
    if (codigo.empty()) return;
    const std::uint64_t pedido = ++pedidos;
    const std::uint64_t montados = GameManager::NiveisMontados();
    servicos->RequestMatchTicket(
        codigo, [nivel, pedido, montados](std::optional<platform::MatchTicket> bilhete) {
            if (!bilhete) return;
            // With requests 3 and 4 both sent, the reply to 3 finds pedidos at 4 and is dropped,
            // even if no level was built in between.
            if (pedido != pedidos || GameManager::NiveisMontados() != montados) {
                platform::Log::Write("Match ticket came after its level was built; that match is not posted");
                return;
            }
            GameManager::PrepararPartida({nivel, bilhete->seed,
                                          std::make_shared<MatchRecorder>(MatchLog::kMaxFrames, nullptr),
                                          std::move(bilhete->ticket)});
        });
}

}  // namespace tolvane
