#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/services/json.hpp"

namespace tolvane {

// An analytics event as the game prepares it: category, action, optional label and value, and a
// parameter map (an object, keys in insertion order).
struct EventoAnalytics {
    std::string categoria;
    std::string acao;
    std::string label;
    std::optional<std::int64_t> value;
    platform::Json parametros = platform::Json::object();
};

// The game's single door to an analytics service. This edition has none: every operation prepares
// at most its parameters and drops them, so no event leaves the game. The operations stay the
// points where a service attaches.
class AnalyticsHelper : public platform::Component {
  public:
    static void GoogleLogEvent(const std::string& categoria, const std::string& acao);
    static void GoogleLogEvent(const std::string& categoria, const std::string& acao,
                               const std::string& label);
    static void GoogleLogEvent(const std::string& categoria, const std::string& acao,
                               const std::string& label, std::int64_t value);

    static void VisitouTela(const std::string& nomeDaTela);
    static void AbriuLoja();
    static void ClicouEmItemDaLoja(const std::string& idDoitem);
    static void FalhouNivel(const std::string& nomeDoNivel);
    static void TerminouNivel(const std::string& nomeDoNivel);
    static void SaiuDoNivel(const std::string& nomeDoNivel);
    static void CompartilharNoTwitter();
    static void SeguirNoTwitter();
    // Keyed by the loaded level's name, not `nomeNivel`; a no-op outside a level scene.
    static void ConquistouEstrela(const std::string& nomeNivel, int quantidade);
    static void PausouJogo();
    static void RetomouJogo();
    static void VerMaisJogos();
    static void AvaliarJogo();
    static void ToggleOpcaoEvent(const std::string& tela, const std::string& opcao, bool vl);
    static void DesbloquearCenario(const std::string& nome, int custo);
    static void DesbloqueouConquista(const std::string& id);

    // What the three operations with parameters prepare. nullopt: nothing to report.
    static std::optional<EventoAnalytics> PrepararConquistouEstrela(const std::string& nomeNivel,
                                                                    int quantidade);
    static EventoAnalytics PrepararToggleOpcao(const std::string& tela, const std::string& opcao, bool vl);
    static EventoAnalytics PrepararDesbloquearCenario(const std::string& nome, int custo);
};

}  // namespace tolvane
