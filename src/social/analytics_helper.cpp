#include "social/analytics_helper.hpp"

#include "base/level_manager.hpp"

namespace tolvane {

// No analytics service is bound in this edition: every operation prepares at most its parameters
// and drops them. A service would be called where the prepared events are dropped.

void AnalyticsHelper::GoogleLogEvent(const std::string&, const std::string&) {}

void AnalyticsHelper::GoogleLogEvent(const std::string&, const std::string&, const std::string&) {}

void AnalyticsHelper::GoogleLogEvent(const std::string&, const std::string&, const std::string&,
                                     std::int64_t) {}

void AnalyticsHelper::VisitouTela(const std::string&) {}

void AnalyticsHelper::AbriuLoja() {}

void AnalyticsHelper::ClicouEmItemDaLoja(const std::string&) {}

void AnalyticsHelper::FalhouNivel(const std::string&) {}

void AnalyticsHelper::TerminouNivel(const std::string&) {}

void AnalyticsHelper::SaiuDoNivel(const std::string&) {}

void AnalyticsHelper::CompartilharNoTwitter() {}

void AnalyticsHelper::SeguirNoTwitter() {}

void AnalyticsHelper::ConquistouEstrela(const std::string& nomeNivel, int quantidade) {
    [[maybe_unused]] const auto evento = PrepararConquistouEstrela(nomeNivel, quantidade);
}

void AnalyticsHelper::PausouJogo() {}

void AnalyticsHelper::RetomouJogo() {}

void AnalyticsHelper::VerMaisJogos() {}

void AnalyticsHelper::AvaliarJogo() {}

void AnalyticsHelper::ToggleOpcaoEvent(const std::string& tela, const std::string& opcao, bool vl) {
    [[maybe_unused]] const auto evento = PrepararToggleOpcao(tela, opcao, vl);
}

void AnalyticsHelper::DesbloquearCenario(const std::string& nome, int custo) {
    [[maybe_unused]] const auto evento = PrepararDesbloquearCenario(nome, custo);
}

void AnalyticsHelper::DesbloqueouConquista(const std::string&) {}

std::optional<EventoAnalytics> AnalyticsHelper::PrepararConquistouEstrela(const std::string& /*nomeNivel*/,
                                                                          int quantidade) {
    // Keyed by the level that is loaded, whatever name the caller passed; outside a level scene
    // there is nothing to key it by.
    if (LevelManager::GetInstance() == nullptr) return std::nullopt;
    EventoAnalytics evento;
    evento.parametros[LevelManager::GetNomeDoNivel()] = quantidade;
    return evento;
}

EventoAnalytics AnalyticsHelper::PrepararToggleOpcao(const std::string& tela, const std::string& opcao,
                                                     bool vl) {
    EventoAnalytics evento;
    evento.label = "Alterar Opções (" + tela + ")";
    evento.parametros["Tela"] = tela;
    evento.parametros["Opcao"] = opcao;
    evento.parametros["Valor"] = vl ? "True" : "False";
    return evento;
}

EventoAnalytics AnalyticsHelper::PrepararDesbloquearCenario(const std::string& nome, int custo) {
    EventoAnalytics evento;
    evento.parametros["Cenario"] = nome;
    evento.parametros["Custo Em Moedas"] = custo;
    return evento;
}

}  // namespace tolvane
