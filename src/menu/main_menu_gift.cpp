#include "menu/main_menu_manager.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/ui_audio_helper.hpp"
#include "menu/menu_widgets.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wait_for_request.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "progress/player_status_menu.hpp"

namespace tolvane {

using namespace menu_ui;

namespace {

// A number of exactly `texto.size()` decimal digits (no sign, no blanks).
std::optional<unsigned> Digitos(std::string_view texto) {
    unsigned valor = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9') return std::nullopt;
        valor = valor * 10 + static_cast<unsigned>(c - '0');
    }
    return valor;
}

// "YYYY-MM-DD" naming a day the calendar has (month 1-12, the month's days, leap years).
std::optional<std::chrono::year_month_day> Data(std::string_view texto) {
    if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-') return std::nullopt;
    const auto ano = Digitos(texto.substr(0, 4));
    const auto mes = Digitos(texto.substr(5, 2));
    const auto dia = Digitos(texto.substr(8, 2));
    if (!ano || !mes || !dia) return std::nullopt;
    const std::chrono::year_month_day data{std::chrono::year{static_cast<int>(*ano)},
                                           std::chrono::month{*mes}, std::chrono::day{*dia}};
    if (!data.ok()) return std::nullopt;
    return data;
}

}  // namespace

// --- Daily gift

std::optional<std::string> MainMenuManager::ChaveDoDia(std::string_view resposta) {
    std::string_view chave = resposta.substr(0, resposta.find('/'));
    // A reply written by hand or by a script often ends in a line end.
    const std::size_t fim = chave.find_last_not_of(" \t\r\n");
    chave = fim == std::string_view::npos ? std::string_view{} : chave.substr(0, fim + 1);
    if (!Data(chave)) return std::nullopt;
    return std::string(chave);
}

bool MainMenuManager::DiaNovo(std::string_view salvo, std::string_view hoje) {
    const auto diaSalvo = Data(salvo);
    const auto diaHoje = Data(hoje);
    if (diaSalvo && diaHoje) return *diaHoje > *diaSalvo;
    return salvo != hoje;
}

bool MainMenuManager::DiaGuardadoImpossivel(std::string_view salvo, std::string_view hoje) {
    const auto diaSalvo = Data(salvo);
    const auto diaHoje = Data(hoje);
    if (!diaSalvo || !diaHoje) return false;
    return std::chrono::sys_days{*diaSalvo} - std::chrono::sys_days{*diaHoje} >
           std::chrono::days{kDiasDeFolga};
}

platform::Sequence MainMenuManager::ChecarData() {
    jaVerificouData = true;
    co_await platform::WaitForSeconds{0.2f};

    const std::optional<std::string> chaveSalva = playerStatus->GetUltimoDiaJogado();
    dataAtual = chaveSalva.value_or("");

    const auto http = engine().GetServices().http;
    if (!http) co_return;
    platform::HttpOptions opcoes;
    opcoes.connectTimeout = std::chrono::milliseconds{kTempoLimiteConexaoMs};
    opcoes.totalTimeout = std::chrono::milliseconds{kTempoLimiteServicoHoraMs};
    opcoes.maxReplyBytes = kMaxRespostaServicoHora;
    const std::shared_ptr<platform::WebRequest> pedido = http->Get(url, opcoes);
    co_await platform::WaitForRequest{pedido};

    // An error status, a timeout or an oversized reply says nothing about today.
    if (!pedido || !pedido->Succeeded()) co_return;
    timeData = pedido->Text();
    const std::optional<std::string> hoje = ChaveDoDia(timeData);
    // No date in the reply: no gift and nothing recorded (an empty day key stored on a first run
    // would read as a new day at the next run).
    if (!hoje) co_return;
    dataAtual = *hoje;
    diaVerificado_ = dataAtual;

    if (!chaveSalva) {
        playerStatus->SetUltimoDiaJogado(dataAtual);
    } else if (DiaNovo(*chaveSalva, dataAtual)) {
        PresentearJogador();
        if (hud != nullptr) hud->MostrarBotaoPresente();
    } else if (DiaGuardadoImpossivel(*chaveSalva, dataAtual)) {
        // Days only go forward, but not from a day that cannot be: today is recorded (no gift this
        // time), and saved at once, so that tomorrow gives one again.
        platform::Log::Write("Gift: the recorded day " + *chaveSalva + " is more than " +
                             std::to_string(kDiasDeFolga) + " days after today's " + dataAtual +
                             "; recorded today instead");
        playerStatus->SetUltimoDiaJogado(dataAtual);
        playerStatus->SalvarSomenteInventario();
    }
}

void MainMenuManager::PresentearJogador() {
    temPresente = true;
}

void MainMenuManager::AbrirJanelaDePresente() {
    // A press that arrives after the gift was collected gives nothing more.
    if (!temPresente) return;
    AbrirTela(TelaMenu::PRESENTE);
}

void MainMenuManager::ObterPresente() {
    temPresente = false;
    recuperouPresente = true;
    playerStatus->SetUltimoDiaJogado(dataAtual);
    if (hud != nullptr) hud->OcultarBotaoPresente();
    const int quantidade = engine().GetRandom().Range(1, 4) * 25;
    quantidadePresenteada = quantidade;
    playerStatus->AddMoedas(quantidade, true);
    playerStatus->SalvarSomenteInventario();
    if (hud != nullptr) hud->AbrirJanelaDePresente(quantidade, false);
    UIAudioHelper::TocarClipe(ganharPresente);
}

void MainMenuManager::FecharJanelaDePresente() {
    if (hud != nullptr) hud->FecharJanelaDePresente();
    AbrirTela(TelaMenu::PRINCIPAL);
    recuperouPresente = false;
    UIAudioHelper::ClickBotao();
}

}  // namespace tolvane
