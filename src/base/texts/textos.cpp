#include "base/texts/textos.hpp"

#include <string>
#include <utility>

#include "base/game_info.hpp"
#include "base/texts/textos_cn.hpp"
#include "platform/core/application_run.hpp"

namespace tolvane {

std::unique_ptr<Textos> Textos::instance;
std::vector<std::unique_ptr<Textos>> Textos::retired;

const bool Textos::resetRegistered = platform::ApplicationRun::OnNewRun([] {
    instance.reset();
    retired.clear();
});

Textos::Textos() {
    static constexpr Cell kCells[] = {
        {&Textos::sim, "Yes"},
        {&Textos::nao, "No"},
        {&Textos::sair, "Quit"},
        {&Textos::moedas, "coins"},
        {&Textos::msg01, "Loading store..."},
        {&Textos::msg02, "Store unavailable right now.\nPlease, try again later."},
        {&Textos::vibrar, "Vibrate"},
        {&Textos::svBateria, "Save Battery"},
        {&Textos::audio, "Audio"},
        {&Textos::versao, "Version"},
        {&Textos::idioma, "Language"},
        {&Textos::configuracoes, "Settings"},
        {&Textos::jogoPausado, "Game Paused"},
        {&Textos::ladoErrado, "Wrong side"},
        {&Textos::fimDoTempo, "Time over"},
        {&Textos::melhor, "Best"},
        {&Textos::msg03, "No bonus available"},
        {&Textos::resultados, "Results"},
        {&Textos::bonus, "Bonus"},
        {&Textos::msg04, "Double coins ->"},
        {&Textos::novoMelhor, "New best"},
        {&Textos::msgSocial,
         "Tolvane has Achievements and Leaderboards. Click on the big button bellow to login with Google "
         "Games and unlock those features."},
        {&Textos::conectandoSocial, "Connecting to Google Games. Please, wait."},
        {&Textos::conectado, "Connected"},
        {&Textos::falhouConexao, "Connection failed"},
        {&Textos::agoraNao, "Not now"},
        {&Textos::sombras, "Shadows"},
        {&Textos::sincronizando, "synching data..."},
        {&Textos::criadoPor, "Created by"},
        {&Textos::musicaPor, "Music by"},
        {&Textos::sonsPor, "Sound by"},
        {&Textos::sobre, "About"},
        {&Textos::resgatar, "Retrieve"},
        {&Textos::msg05, "Retrieving purchases. Please, wait."},
        {&Textos::msg06, "Automatic ads removed"},
        {&Textos::removerAds, "Remove Ads"},
        {&Textos::msg07, "Press any button to continue"},
        {&Textos::maisJogos, "More games"},
        {&Textos::obrigado, "Thank you!"},
        {&Textos::msg08, "A gift for you!"},
        {&Textos::msg09, "Follow us on Twitter ->"},
        {&Textos::entendi, "Got it"},
        {&Textos::claro, "Sure"},
        {&Textos::msg10, "Enjoying the game?"},
        {&Textos::msg11, "Would you like to rate the game now?"},
        {&Textos::msg12, "Please, if you can, visit our website and send us your feedback"},
        {&Textos::depois, "Later"},
        {&Textos::continuar, "Continue?"},
        {&Textos::gratis, "Free"},
        {&Textos::girarAparelho, "Turn your device sideways to play"},
        {&Textos::atualizacaoPronta, "A new version is ready"},
        {&Textos::aplicarAtualizacao, "Update now"},
        {&Textos::jogoEncerrado, "The game has ended"},
        {&Textos::iniciarDeNovo, "Start again"},
        {&Textos::instalar, "Install"},
        {&Textos::dicaIos, "Share, then Add to Home Screen"},
        {&Textos::tentarDeNovo, "Try again"},
        {&Textos::falhouCarregar, "The game could not be loaded"},
        {&Textos::exportarProgresso, "Export my progress"},
        {&Textos::importarProgresso, "Import"},
        {&Textos::importacaoRecusada, "This file is not a Tolvane progress file"},
        {&Textos::confirmarImportacao, "Replace the progress on this device with the imported one?"},
        {&Textos::armazenamentoCheio, "Storage is full: your progress could not be saved"},
        {&Textos::armazenamentoRecusado, "The browser refuses to store data: your progress will not be kept"},
        {&Textos::naoPodeIniciar, "Tolvane cannot start"},
        {&Textos::semWebGl2,
         "This browser does not offer WebGL 2, which the game draws with. Try a current Chrome, Edge, "
         "Firefox or Safari, and check that hardware acceleration is turned on."},
        {&Textos::enderecoInvalido, "The address has a parameter the game does not take:"},
        {&Textos::jaAberto, "Tolvane is already open"},
        {&Textos::jaAbertoExplicacao,
         "Tolvane is running in another tab or window of this browser. Play there, or close it and reload "
         "this page."},
        {&Textos::transferirConta, "Other device"},
        {&Textos::seuCodigoDeTransferencia, "Your code for the other device (10 minutes):"},
        {&Textos::entrarParaTransferir, "Sign in to get a code"},
        {&Textos::semCodigoAgora, "No code right now; try again later"},
        {&Textos::digiteOCodigo, "A code from your other device:"},
        {&Textos::usarCodigo, "Use code"},
        {&Textos::contaTransferida, "Done: this device now plays on that account"},
        {&Textos::codigoRecusado, "That code was not accepted"},
    };
    Apply(kCells);
}

Textos& Textos::GetInstance() {
    if (!instance) RenovarInstance();
    return *instance;
}

void Textos::RenovarInstance() {
    // This edition always shows the Chinese table, whatever language was chosen.
    auto fresh = std::make_unique<Textos_CN>();
    if (instance) retired.push_back(std::move(instance));
    instance = std::move(fresh);
}

std::string Textos::GetMsgBotaoStart() const {
    return GetMsgBotaoStartPara(GameInfo::GetPlataformaAndroid());
}

std::string Textos::GetMsgTwitter(int pontos) const {
    return GetMsgTwitterPara(pontos, GameInfo::GetPlataformaAndroid());
}

std::string Textos::GetCodigoIdioma() const {
    return "en";
}

std::string Textos::GetNomeMapa(std::string_view vl) const {
    static constexpr LevelNames kNames = {
        "Port", "Military Base", "Mall", "Halloween", "North Pole",
    };
    return LevelName(kNames, vl);
}

std::string Textos::GetMsgBotaoStartPara(PlataformaAndroid plataforma) const {
    static constexpr StartPrompts kPrompts = {"Press select button to continue",
                                              "Press start button to continue"};
    return StartPrompt(kPrompts, plataforma);
}

std::string Textos::GetMsgTwitterPara(int pontos, PlataformaAndroid plataforma) const {
    static constexpr TweetPieces kPieces = {
        "I've just scored ",
        " points playing Tolvane developed by @PerselGames that I downloaded for free ",
        "from #AmazonAppstore",
        "from #GalaxyApps",
        "from #GooglePlay",
    };
    return Tweet(kPieces, pontos, plataforma);
}

void Textos::Apply(std::span<const Cell> cells) {
    for (const Cell& cell : cells) this->*cell.field = cell.text;
}

std::string Textos::LevelName(const LevelNames& names, std::string_view vl) {
    // Level identifiers are compared exactly, as scene names are.
    if (vl == "Porto") return names.porto;
    if (vl == "Militar") return names.militar;
    if (vl == "Shopping") return names.shopping;
    if (vl == "Halloween") return names.halloween;
    if (vl == "Natal") return names.natal;
    return {};
}

std::string Textos::StartPrompt(const StartPrompts& prompts, PlataformaAndroid plataforma) {
    return plataforma == PlataformaAndroid::AMAZON ? prompts.amazon : prompts.other;
}

std::string Textos::Tweet(const TweetPieces& pieces, int pontos, PlataformaAndroid plataforma) {
    const char* ending = pieces.other;
    if (plataforma == PlataformaAndroid::AMAZON) ending = pieces.amazon;
    if (plataforma == PlataformaAndroid::SAMSUNG) ending = pieces.samsung;
    return std::string(pieces.opening) + std::to_string(pontos) + pieces.middle + ending;
}

}  // namespace tolvane
