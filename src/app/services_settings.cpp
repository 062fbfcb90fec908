#include "app/services_settings.hpp"

#include "content/services_overlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"

namespace app {
namespace {

std::string AchievementName(const tolvane::Conquista& conquista) {
    const std::string value = std::to_string(conquista.valor);
    switch (conquista.tipo) {
        case tolvane::TipoConquista::ESTRELAS:
            return conquista.nomeNivel + ": " + value + (conquista.valor == 1 ? " star" : " stars");
        case tolvane::TipoConquista::NOTURNO:
            return conquista.nomeNivel + " at night: " + value + " points";
        case tolvane::TipoConquista::INDEFINIDO:
            break;
    }
    return conquista.nomeNivel + ": " + conquista.codigo;
}

}  // namespace

platform::NetworkReachability ReachabilityFrom(const std::string& name) {
    if (name == "none") return platform::NetworkReachability::NotReachable;
    if (name == "carrier") return platform::NetworkReachability::ViaCarrierData;
    return platform::NetworkReachability::ViaLocalAreaNetwork;
}

platform::LocalGameServicesSettings GameServicesSettings(const Settings& settings) {
    platform::LocalGameServicesSettings local;
    const std::string& signIn = settings.Get("game_services.sign_in");
    using SignIn = platform::LocalGameServicesSettings::SignIn;
    local.signIn = signIn == "fail" ? SignIn::Fail : signIn == "slow" ? SignIn::Slow : SignIn::Succeed;
    local.slowSignInSeconds = settings.Seconds("game_services.slow_sign_in_seconds");
    local.playerName = settings.Get("game_services.player_name");
    return local;
}

std::optional<platform::OnlineGameServicesSettings> OnlineGameServicesSettingsOf(const Settings& settings) {
    const std::string& url = settings.Get("game_services.url");
    if (url.empty()) return std::nullopt;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        platform::Log::Write(
            "game services: game_services.url must begin with http:// or https://; the local "
            "game services are used");
        return std::nullopt;
    }
    platform::OnlineGameServicesSettings online;
    online.url = url;
    online.playerName = settings.Get("game_services.player_name");
    return online;
}

platform::SimulatedHostSettings HostSettings(const Settings& settings) {
    platform::SimulatedHostSettings host;
    const std::string& answer = settings.Get("host.answer");
    using Answer = platform::SimulatedHostSettings::Answer;
    host.answer = answer == "failure" ? Answer::Failure : answer == "never" ? Answer::Never : Answer::Success;
    host.advertSeconds = settings.Seconds("host.advert_seconds");
    return host;
}

std::shared_ptr<platform::GameConfig> ConfigFrom(const Settings& settings) {
    auto config = std::make_shared<platform::GameConfig>();
    for (const SettingDefinition& definition : settings.Table()) {
        config->Set(definition.key, settings.Get(definition.key));
    }
    return config;
}

platform::GameServicesCatalog GameServicesCatalogOf(const tolvane::ConquistasManager& achievements,
                                                    const platform::GameConfig& config) {
    platform::GameServicesCatalog catalog;
    if (achievements.listaConquistas) {
        for (const auto& conquista : *achievements.listaConquistas) {
            if (conquista)
                catalog.achievements.push_back({conquista->codigoGoogleGames, AchievementName(*conquista)});
        }
    }
    const tolvane::PlacaresManager boards(&config);
    for (const auto& placar : boards.GetPlacares()) {
        catalog.leaderboards.push_back({placar.codigoGoogleGames, placar.nomeNivel});
    }
    return catalog;
}

void ShowLocalServicesInGame(platform::Engine& engine) {
    platform::Services& services = engine.GetServices();
    auto present = [&engine](platform::ServicesView view) {
        content::ShowServicesView(engine, std::move(view));
    };
    if (auto local = std::dynamic_pointer_cast<platform::LocalGameServices>(services.gameServices)) {
        local->SetViewPresenter(present);
    }
    if (auto online = std::dynamic_pointer_cast<platform::OnlineGameServices>(services.gameServices)) {
        online->SetViewPresenter(present);
    }
    if (auto host = std::dynamic_pointer_cast<platform::SimulatedHostActivity>(services.host)) {
        host->SetPresenter([&engine](platform::HostAdvertKind kind, bool shown, double seconds) {
            if (shown) {
                content::ShowHostAdvert(engine, kind, seconds);
            } else if (kind == platform::HostAdvertKind::Banner) {
                content::HideHostBanner(engine);
            }
        });
    }
}

}  // namespace app
