#include "app/setting_table.hpp"

#include "match/game_manager.hpp"
#include "menu/main_menu_manager.hpp"
#include "menu/splash.hpp"
#include "monetization/anuncios_helper.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"

namespace app {
namespace {

using K = SettingKind;
using tolvane::MainMenuManager;

// The browser asks the page's own server, wherever the page is served from.
#if defined(TOLVANE_WEB_BUILD)
constexpr std::string_view kTimeServiceDefault = "/time.php";
#else
constexpr std::string_view kTimeServiceDefault = MainMenuManager::kUrlServicoHoraPadrao;
#endif

std::vector<SettingDefinition> ProgramSettings() {
    return {
        {"data_dir", "", K::Text,
         "where the preference store and the game services' store live; empty: $XDG_DATA_HOME/tolvane, "
         "else ~/.local/share/tolvane (--data-dir)"},
        {"language", "", K::Text,
         "the system language the game sees, as a locale such as pt_BR; empty: the system's"},
        {"device_model", "Desktop", K::Text,
         "the device model name the game sees (\"AFT...\" models are Fire TV)"},
        {"network_reachability", "lan", K::Choice, "the network the game sees", {"none", "carrier", "lan"}},
        {"font_file", "", K::Text,
         "a TrueType font for the window's texts; empty: a system font with Chinese glyphs"},
        {"window_size", "1280x720", K::WindowSize, "the window's size, WIDTHxHEIGHT"},
        {"frame_limit",
         "on",
         K::Choice,
         "off: frames as fast as they can be drawn instead of the game's 60 (30 in economy mode) per "
         "second, for measuring",
         {"on", "off"}},
    };
}

std::vector<SettingDefinition> ServiceSettings() {
    return {
        {std::string(MainMenuManager::kChaveUrlServicoHora), std::string(kTimeServiceDefault), K::Text,
         "the time service the daily gift asks for today's date (--time-service)"},
        {"game_services.url", "", K::Text,
         "the game network's server (tolvane-services), http or https; empty: the local game services"},
        {"game_services.sign_in",
         "succeed",
         K::Choice,
         "how the local game services answer a sign-in: succeed, fail, or succeed slowly",
         {"succeed", "fail", "slow"}},
        {"game_services.slow_sign_in_seconds", "5", K::Seconds, "how long a slow sign-in takes"},
        {"game_services.player_name", "Player", K::Text, "the local game-services account's name"},
        {"host.answer",
         "success",
         K::Choice,
         "how the simulated publisher host answers an advert: success, failure, or never",
         {"success", "failure", "never"}},
        {"host.advert_seconds", "3", K::Seconds, "how long the simulated host shows an advert"},
        {tolvane::Splash::kChavePushAppId, tolvane::Splash::kPushAppIdPadrao, K::Text,
         "the push-notification service's application id"},
    };
}

std::vector<SettingDefinition> StoreSettings() {
    return {
        {std::string(MainMenuManager::kChavePacote), std::string(MainMenuManager::kPacotePadrao), K::Text,
         "the game's package id in the stores' links"},
        {std::string(MainMenuManager::kChaveEditora), std::string(MainMenuManager::kEditoraPadrao), K::Text,
         "the publisher's name in the store's more-games link"},
        {std::string(MainMenuManager::kChaveVendedor), std::string(MainMenuManager::kVendedorPadrao), K::Text,
         "the seller code in the store's more-games link"},
        {std::string(MainMenuManager::kChaveTwitter), std::string(MainMenuManager::kTwitterPadrao), K::Text,
         "the game's Twitter profile, opened from the menu"},
        {tolvane::GameManager::kChaveTwitterHost, tolvane::GameManager::kTwitterHostPadrao, K::Text,
         "the host of the tweet composer that shares a score"},
        {tolvane::AnunciosHelper::kChaveAppId, "", K::Text, "the advert network's application id"},
        {tolvane::AnunciosHelper::kChaveRequestId, "", K::Text, "the advert network's interstitial unit id"},
        {tolvane::AnunciosHelper::kChaveRewardedRequestId, "", K::Text,
         "the advert network's rewarded-video unit id"},
    };
}

std::vector<SettingDefinition> CodeSettings(const platform::Resources& resources) {
    std::vector<SettingDefinition> codes;
    const tolvane::ConquistasManager achievements(&resources, nullptr);
    if (achievements.listaConquistas) {
        for (const auto& conquista : *achievements.listaConquistas) {
            if (!conquista || conquista->codigo.empty()) continue;
            codes.push_back({std::string(tolvane::ConquistasManager::kPrefixoDaChave) + conquista->codigo,
                             conquista->codigoGoogleGames, K::Text,
                             "game-services code of the achievement " + conquista->codigo + " (" +
                                 conquista->nomeNivel + ")"});
        }
    }
    const tolvane::PlacaresManager boards(nullptr);
    for (const auto& placar : boards.GetPlacares()) {
        codes.push_back({std::string(tolvane::PlacaresManager::kPrefixoDaChave) + placar.codigo,
                         placar.codigoGoogleGames, K::Text,
                         "game-services code of the " + placar.nomeNivel + " leaderboard"});
    }
    return codes;
}

}  // namespace

std::vector<SettingDefinition> SettingTable(const platform::Resources& resources) {
    std::vector<SettingDefinition> table = ProgramSettings();
    for (auto part : {ServiceSettings(), StoreSettings(), CodeSettings(resources)}) {
        table.insert(table.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return table;
}

}  // namespace app
