#include "menu/main_menu_manager.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "menu/menu_widgets.hpp"
#include "platform/core/wait_for_request.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "presentation/ui_audio_helper.hpp"
#include "progress/player_status_menu.hpp"

namespace tolvane {

using namespace menu_ui;

// --- Daily gift

std::optional<std::string> MainMenuManager::ChaveDoDia(std::string_view resposta) {
    const std::string_view chave = resposta.substr(0, resposta.find('/'));
    if (chave.empty() || chave.size() > kMaxChaveDoDia) return std::nullopt;
    // Binary, control bytes or anything beyond ASCII is not a day; the key is kept in the record.
    const bool legivel = std::all_of(chave.begin(), chave.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!legivel) return std::nullopt;
    return std::string(chave);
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
    // No key in the reply, or nonsense: no gift and nothing recorded (an empty day key stored on a
    // first run would read as a new day at the next run).
    if (!hoje) co_return;
    dataAtual = *hoje;
    diaVerificado_ = dataAtual;

    if (!chaveSalva) {
        playerStatus->SetUltimoDiaJogado(dataAtual);
    } else if (*chaveSalva != dataAtual) {
        PresentearJogador();
        if (hud != nullptr) hud->MostrarBotaoPresente();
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
