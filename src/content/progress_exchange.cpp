#include "content/progress_exchange.hpp"

#include <utility>

#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace content {

void TrocaDeProgresso::Start() {
    // Only where files can go and come back; elsewhere the About screen is as it was.
    const bool podeTrocar = engine().GetServices().files != nullptr;
    for (platform::Button* botao : {btExportar, btImportar}) {
        if (botao != nullptr) botao->gameObject().SetActive(podeTrocar);
    }
    if (janela != nullptr) janela->SetActive(false);
}

void TrocaDeProgresso::Update() {
    if (platform::FileExchange* files = engine().GetServices().files.get()) files->Pump();
}

void TrocaDeProgresso::Exportar() {
    const platform::Services& services = engine().GetServices();
    if (services.files == nullptr || services.prefs == nullptr) return;
    // What the store holds: the record as last saved, and the options.
    tolvane::UIAudioHelper::ClickBotao();
    services.files->Offer(tolvane::ArquivoDeProgresso::kNomeDoArquivo, tolvane::ArquivoDeProgresso::kTipo,
                          tolvane::ArquivoDeProgresso::Exportar(*services.prefs));
}

void TrocaDeProgresso::Importar() {
    platform::FileExchange* files = engine().GetServices().files.get();
    if (files == nullptr) return;
    tolvane::UIAudioHelper::ClickBotao();
    // The answer comes in a later frame; this component may be gone by then (the scene left).
    platform::WeakRef<TrocaDeProgresso> self(this);
    files->Choose([self](std::optional<std::string> texto) mutable {
        if (TrocaDeProgresso* troca = self.Get()) troca->Recebeu(std::move(texto));
    });
}

void TrocaDeProgresso::Recebeu(std::optional<std::string> texto) {
    const tolvane::Textos& textos = tolvane::Textos::GetInstance();
    std::string problema = "no file was read";
    std::optional<tolvane::ArquivoDeProgresso::Valores> valores;
    if (texto) valores = tolvane::ArquivoDeProgresso::Ler(*texto, problema);
    if (!texto) {
        platform::Log::Write("Import: no file picked");
        return;
    }
    if (!valores) {
        platform::Log::Write("Import: refused the file: " + problema);
        Mostrar(textos.importacaoRecusada, false);
        return;
    }
    aguardando_ = std::move(valores);
    Mostrar(textos.confirmarImportacao, true);
}

void TrocaDeProgresso::Confirmar() {
    platform::Services& services = engine().GetServices();
    if (!aguardando_ || services.prefs == nullptr) return Fechar();
    tolvane::UIAudioHelper::ClickBotao();
    const bool gravou = tolvane::ArquivoDeProgresso::Aplicar(*services.prefs, *aguardando_);
    aguardando_.reset();
    if (!gravou) {
        // The store said no (full, refused): its notice tells the player; the game plays on.
        platform::Log::Write("Import: the imported progress could not be saved");
        return Fechar();
    }
    platform::Log::Write("Import: the progress was replaced; starting again");
    if (services.files != nullptr) services.files->Restart();
}

void TrocaDeProgresso::Fechar() {
    aguardando_.reset();
    if (janela != nullptr) janela->SetActive(false);
}

void TrocaDeProgresso::Mostrar(const std::string& texto, bool pergunta) {
    if (mensagem != nullptr) mensagem->text = texto;
    for (platform::Button* botao : {btSim, btNao}) {
        if (botao != nullptr) botao->gameObject().SetActive(pergunta);
    }
    if (btEntendi != nullptr) btEntendi->gameObject().SetActive(!pergunta);
    if (janela != nullptr) janela->SetActive(true);
}

}  // namespace content
