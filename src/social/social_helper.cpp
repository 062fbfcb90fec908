#include "social/social_helper.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"

namespace tolvane {
namespace {

platform::GameServices* ServicosDeJogo() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? engine->GetServices().gameServices.get() : nullptr;
}

// One synchronisation run, shared by its score queries: it lives until the last of them has
// answered, and keeps every query object alive until then so each can still be read in its
// callback.
struct Sincronizacao {
    SocialHelper::Conquistas achievements;
    std::int32_t placaresASincronizar = 0;
    std::vector<std::unique_ptr<platform::LeaderboardQuery>> consultas;
};

void AoCarregarPlacar(const std::shared_ptr<Sincronizacao>& execucao, std::size_t indice, bool carregado) {
    --execucao->placaresASincronizar;
    const platform::LeaderboardQuery* consulta = execucao->consultas[indice].get();
    if (carregado && consulta != nullptr) {
        if (const auto score = consulta->LocalUserScore(); score && score->value >= 1)
            PlacaresManager::GetInstance().SincronizarPlacar(consulta->id, score->value);
    }
    if (execucao->placaresASincronizar == 0)
        SocialHelper::GetInstance().SincronizaAchievements(execucao->achievements);
}

}  // namespace

std::unique_ptr<SocialHelper> SocialHelper::instance;
bool SocialHelper::conectando = false;
bool SocialHelper::sincronizando = false;
const bool SocialHelper::resetRegistered = platform::ApplicationRun::OnNewRun([] {
    instance.reset();
    conectando = false;
    sincronizando = false;
});

SocialHelper& SocialHelper::GetInstance() {
    if (!instance) instance = std::make_unique<SocialHelper>();
    return *instance;
}

void SocialHelper::Logar() {
    conectando = true;
    platform::GameServices* servicos = ServicosDeJogo();
    if (servicos == nullptr) {
        platform::Log::Write("Sign-in skipped: no game services");
        GetInstance().ProcessAuthentication(false);
        return;
    }
    servicos->Authenticate([](bool success) { GetInstance().ProcessAuthentication(success); });
}

void SocialHelper::Deslogar() {}

void SocialHelper::MostrarPlacarEspecifico(const std::string& codigoPlacar) {
    if (platform::GameServices* servicos = ServicosDeJogo()) servicos->ShowLeaderboardView(codigoPlacar);
}

void SocialHelper::ProcessAuthentication(bool success) {
    if (success) {
        platform::GameServices* servicos = ServicosDeJogo();
        if (servicos != nullptr) {
            sincronizando = true;
            servicos->LoadAchievements(
                [](Conquistas achievements) { GetInstance().ProcessLoadedAchievements(achievements); });
        }
    }
    conectando = false;
}

void SocialHelper::ProcessLoadedAchievements(const Conquistas& achievements) {
    CarregarPlacares(achievements);
}

void SocialHelper::CarregarPlacares(const Conquistas& achievements) {
    const std::vector<Placar>& placares = PlacaresManager::GetInstance().GetPlacares();
    platform::GameServices* servicos = ServicosDeJogo();
    if (placares.empty() || servicos == nullptr) {
        sincronizando = false;
        return;
    }

    auto execucao = std::make_shared<Sincronizacao>();
    execucao->achievements = achievements;
    execucao->placaresASincronizar = static_cast<std::int32_t>(placares.size());
    const std::string usuario = servicos->UserId();
    for (const Placar& placar : placares) {
        std::unique_ptr<platform::LeaderboardQuery> consulta = servicos->CreateLeaderboard();
        if (consulta) {
            consulta->id = placar.GetCodigoDaPlataformaSocial();
            consulta->timeScope = platform::LeaderboardTimeScope::AllTime;
            consulta->userIds = {usuario};
        }
        execucao->consultas.push_back(std::move(consulta));
    }
    // Every query is in the record before any starts, so an answer can never find its slot missing.
    for (std::size_t indice = 0; indice < execucao->consultas.size(); ++indice) {
        platform::LeaderboardQuery* consulta = execucao->consultas[indice].get();
        auto aoCarregar = [execucao, indice](bool carregado) {
            AoCarregarPlacar(execucao, indice, carregado);
        };
        if (consulta != nullptr) {
            consulta->LoadScores(std::move(aoCarregar));
        } else {
            aoCarregar(false);  // a board the platform cannot query counts as answered
        }
    }
}

void SocialHelper::SincronizaAchievements(const Conquistas& achievements) {
    for (const platform::AchievementStatus& achievement : achievements) {
        if (achievement.completed) ConquistasManager::GetInstance().SincronizarConquistas(achievement.id);
    }
    sincronizando = false;
}

}  // namespace tolvane
