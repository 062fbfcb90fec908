#include "social/placares_manager.hpp"

#include <limits>
#include <memory>

#include "platform/core/application_run.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "progress/player_info.hpp"

namespace tolvane {
namespace {

struct PlacarPadrao {
    const char* codigo;
    const char* nomeNivel;
    const char* codigoGameCenter;
    const char* codigoGoogleGames;  // default of the settings key
};

constexpr PlacarPadrao kPlacares[] = {
    {"P01", "Porto", "tolvane.porto_highscore", "CgkI9tKpx7oUEAIQFg"},
    {"P02", "Militar", "tolvane.militar_highscore", "CgkI9tKpx7oUEAIQFw"},
    {"P03", "Shopping", "tolvane.shopping_highscore", "CgkI9tKpx7oUEAIQGA"},
    {"P04", "Halloween", "tolvane.halloween_highscore", "CgkI9tKpx7oUEAIQGQ"},
    {"P05", "Natal", "tolvane.northpole_highscore", "CgkI9tKpx7oUEAIQGg"},
};

platform::GameServices* ServicosDeJogo() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? engine->GetServices().gameServices.get() : nullptr;
}

}  // namespace

std::unique_ptr<PlacaresManager> PlacaresManager::instance;
const bool PlacaresManager::resetRegistered = platform::ApplicationRun::OnNewRun([] { instance.reset(); });

PlacaresManager& PlacaresManager::GetInstance() {
    if (!instance) {
        platform::Engine* engine = platform::Engine::Current();
        instance = std::make_unique<PlacaresManager>(engine != nullptr ? engine->GetServices().config.get()
                                                                       : nullptr);
    }
    return *instance;
}

PlacaresManager::PlacaresManager(const platform::GameConfig* config) {
    listaPlacares.reserve(std::size(kPlacares));
    for (const PlacarPadrao& padrao : kPlacares) {
        Placar placar;
        placar.codigo = padrao.codigo;
        placar.nomeNivel = padrao.nomeNivel;
        placar.codigoGameCenter = padrao.codigoGameCenter;
        placar.codigoGoogleGames =
            config != nullptr
                ? config->Get(std::string(kPrefixoDaChave) + padrao.codigo, padrao.codigoGoogleGames)
                : std::string(padrao.codigoGoogleGames);
        listaPlacares.push_back(std::move(placar));
    }
}

void PlacaresManager::AtualizarPlacar(const std::string& nomeNivel, int pontos, const ProvaDaPartida* prova) {
    platform::GameServices* servicos = ServicosDeJogo();
    if (servicos == nullptr || !servicos->IsAuthenticated()) return;
    for (const Placar& placar : listaPlacares) {
        if (placar.nomeNivel != nomeNivel) continue;
        if (!aoReportar_) {
            aoReportar_ = [](bool reportado) {
                platform::Log::Write(reportado ? "Reported score successfully" : "Failed to report score");
            };
        }
        if (!servicos->ProvesScores()) {
            servicos->ReportScore(static_cast<std::int64_t>(pontos), placar.codigoGoogleGames, aoReportar_);
            return;
        }
        if (prova == nullptr) {
            // It still counts here (the level's best); the network never sees it.
            platform::Log::Write("Score not posted: the match was played without a match ticket");
            return;
        }
        servicos->ReportMatch(
            {placar.codigoGoogleGames, static_cast<std::int64_t>(pontos), prova->bilhete, prova->registro},
            aoReportar_);
        return;
    }
}

std::string PlacaresManager::GetCodDaPlataforma(const std::string& nomeNivel) {
    for (const Placar& placar : GetInstance().listaPlacares) {
        if (placar.nomeNivel == nomeNivel) return placar.codigoGoogleGames;
    }
    return {};
}

void PlacaresManager::SincronizarPlacar(const std::string& codigoSocial, std::int64_t pontos) {
    for (const Placar& placar : listaPlacares) {
        if (placar.codigoGoogleGames != codigoSocial) continue;
        // An account score beyond what a best score can hold is taken as the largest one, not
        // wrapped round into some small or negative number.
        constexpr std::int64_t kMaximo = std::numeric_limits<std::int32_t>::max();
        const auto acertos = static_cast<int>(pontos > kMaximo ? kMaximo : pontos < 0 ? 0 : pontos);
        PlayerInfo::GetInstance().AtualizarPlacaresDoNivel(placar.nomeNivel, acertos);
        return;
    }
}

}  // namespace tolvane
