#include "content/account_transfer.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/texts/textos.hpp"
#include "base/ui_audio_helper.hpp"
#include "content/menu_style.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "social/social_helper.hpp"

namespace content {
namespace {

// "ABCD-EFGH-JKMN": groups of four, as a player copies them.
std::string Agrupado(const std::string& codigo) {
    std::string texto;
    for (std::size_t i = 0; i < codigo.size(); ++i) {
        if (i > 0 && i % 4 == 0) texto += '-';
        texto += codigo[i];
    }
    return texto;
}

}  // namespace

void TrocaDeConta::Start() {
    const auto& servicos = engine().GetServices().gameServices;
    // Only where the network keeps accounts of its own; elsewhere the About screen is as it was.
    const bool temContas = servicos != nullptr && servicos->HasTransferCodes();
    if (btAbrir != nullptr) btAbrir->gameObject().SetActive(temContas);
    if (temContas && vizinho != nullptr) {
        if (auto* lugar = vizinho->gameObject().GetComponent<platform::RectTransform>()) {
            lugar->anchoredPosition.x = -200.0f;
            lugar->SetSize(platform::Vec2{360.0f, lugar->sizeDelta.y});
        }
    }
}

void TrocaDeConta::Abrir() {
    const auto& servicos = engine().GetServices().gameServices;
    if (servicos == nullptr || janela == nullptr) return;
    tolvane::UIAudioHelper::ClickBotao();
    const tolvane::Textos& textos = tolvane::Textos::GetInstance();
    janela->SetActive(true);
    if (estado != nullptr) estado->text = textos.digiteOCodigo;
    Desenhar();
    if (codigo == nullptr) return;
    if (!servicos->IsAuthenticated()) {
        codigo->text = textos.entrarParaTransferir;
        return;
    }
    codigo->text = "...";
    platform::WeakRef<TrocaDeConta> self(this);
    servicos->RequestTransferCode([self](std::optional<std::string> recebido) mutable {
        TrocaDeConta* troca = self.Get();
        if (troca == nullptr || troca->codigo == nullptr) return;
        const tolvane::Textos& textos = tolvane::Textos::GetInstance();
        troca->codigo->text =
            recebido ? textos.seuCodigoDeTransferencia + "\n" + Agrupado(*recebido) : textos.semCodigoAgora;
    });
}

void TrocaDeConta::Fechar() {
    tolvane::UIAudioHelper::ClickBotao();
    if (janela != nullptr) janela->SetActive(false);
}

void TrocaDeConta::Selecionar(std::size_t casa) {
    if (casa >= kLetras) return;
    tolvane::UIAudioHelper::ClickBotao();
    selecionada_ = casa;
    Desenhar();
}

void TrocaDeConta::Mudar(int passo) {
    tolvane::UIAudioHelper::ClickBotao();
    const int letras = static_cast<int>(kAlfabeto.size());
    int& atual = entrada_[selecionada_];
    atual = atual < 0 ? (passo > 0 ? 0 : letras - 1) : ((atual + passo) % letras + letras) % letras;
    Desenhar();
}

std::array<char, TrocaDeConta::kLetras> TrocaDeConta::Entrada() const {
    std::array<char, kLetras> texto{};
    for (std::size_t i = 0; i < kLetras; ++i)
        texto[i] = entrada_[i] < 0 ? '\0' : kAlfabeto[static_cast<std::size_t>(entrada_[i])];
    return texto;
}

void TrocaDeConta::Usar() {
    const auto& servicos = engine().GetServices().gameServices;
    if (servicos == nullptr || aguardando_) return;
    tolvane::UIAudioHelper::ClickBotao();
    const tolvane::Textos& textos = tolvane::Textos::GetInstance();
    if (std::any_of(entrada_.begin(), entrada_.end(), [](int letra) { return letra < 0; })) {
        if (estado != nullptr) estado->text = textos.digiteOCodigo;
        return;
    }
    const auto letras = Entrada();
    aguardando_ = true;
    if (estado != nullptr) estado->text = "...";
    platform::WeakRef<TrocaDeConta> self(this);
    servicos->RedeemTransferCode(std::string(letras.begin(), letras.end()), [self](bool entrou) mutable {
        TrocaDeConta* troca = self.Get();
        if (troca != nullptr) {
            troca->aguardando_ = false;
            const tolvane::Textos& textos = tolvane::Textos::GetInstance();
            if (troca->estado != nullptr)
                troca->estado->text = entrou ? textos.contaTransferida : textos.codigoRecusado;
        }
        // The account's bests and stars come back as after any sign-in.
        if (entrou) tolvane::SocialHelper::GetInstance().ProcessAuthentication(true);
    });
}

void TrocaDeConta::Desenhar() {
    // The picked cell stands out: a yellow cell, as the selection rim of a pad would show it.
    for (std::size_t i = 0; i < kLetras; ++i) {
        if (letras[i] != nullptr)
            letras[i]->text = entrada_[i] < 0
                                  ? std::string("_")
                                  : std::string(1, kAlfabeto[static_cast<std::size_t>(entrada_[i])]);
        if (casas[i] != nullptr) {
            if (auto* fundo = casas[i]->gameObject().GetComponent<platform::Image>())
                fundo->color = i == selecionada_ ? style::kAmarelo : style::kClaro;
        }
    }
}

}  // namespace content
