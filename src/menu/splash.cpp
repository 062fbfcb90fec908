#include "menu/splash.hpp"

#include <algorithm>
#include <cctype>

#include "base/chaves_de_preferencia.hpp"
#include "base/game_info.hpp"
#include "base/texts/textos.hpp"
#include "monetization/anuncios_helper.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/weak_ref.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "presentation/display/sombras_helper.hpp"
#include "social/social_helper.hpp"

namespace tolvane {

void Splash::Start() {
    pct = 0.0f;
    if (!telasSplash.empty()) {
        const int escolhida = engine().GetRandom().Range(0, static_cast<int>(telasSplash.size()));
        const std::string& tela = telasSplash[static_cast<std::size_t>(escolhida)];
        if (!tela.empty() && imgSplash != nullptr) imgSplash->picture = tela;
    }
    StartSequence(CarregarConteudoOnline());
    StartSequence(CarregarJogo());
    SombrasHelper::Setup();
    IniciarNotificacoes();
}

void Splash::IniciarNotificacoes() {
    platform::Services& services = engine().GetServices();
    if (!services.push) return;
    const std::string appId = services.config ? services.config->Get(kChavePushAppId, kPushAppIdPadrao)
                                              : std::string(kPushAppIdPadrao);
    services.push->StartInit(appId);
    // The service keeps the handler after this scene is gone, so it must not reach a dead splash.
    services.push->SetNotificationOpenedHandler(
        [splash = platform::WeakRef<Splash>(this)](const std::string& payload) {
            if (Splash* vivo = splash.Get()) vivo->HandleNotificationOpened(payload);
        });
    services.push->EndInit();
    services.push->SetInFocusDisplaying(platform::InFocusDisplay::Notification);
}

void Splash::HandleNotificationOpened(const std::string& /*result*/) {}

platform::Sequence Splash::CarregarConteudoOnline() {
    if (GameInfo::GetPlataformaAndroid() == PlataformaAndroid::GOOGLE_PLAY) {
        const auto& prefs = engine().GetServices().prefs;
        if (prefs && prefs->HasKey(ChavesDePreferencia::Social) &&
            prefs->GetInt(ChavesDePreferencia::Social) == 1)
            SocialHelper::Logar();
    }
    co_await platform::WaitForSeconds{1.0f};
    if (AnunciosHelper* anuncios = AnunciosHelper::GetInstance()) {
        platform::Log::Write("Splash: requesting the first interstitial");
        anuncios->RequisitarAnuncio();
    }
    co_await platform::WaitForSeconds{1.0f};
    // Taken again: the controller may have gone during the wait.
    if (AnunciosHelper* anuncios = AnunciosHelper::GetInstance()) {
        platform::Log::Write("Splash: requesting the first rewarded advert");
        anuncios->RequisitarRewardedAd();
    }
}

platform::Sequence Splash::CarregarJogo() {
    // Summed in double: 240 float steps of 1/240 fall just short of 1 and would cost a frame.
    double progresso = pct;
    while (progresso < 1.0) {
        if (barra != nullptr) barra->SetFillAmount(pct);
        progresso += static_cast<double>(engine().GetTime().DeltaTime()) / duracao;
        pct = static_cast<float>(progresso);
        co_await platform::WaitForEndOfFrame{};
    }
    pct = 1.0f;
    if (barra != nullptr) barra->SetFillAmount(1.0f);
    SairSplash();
}

bool Splash::EmFireTV() const {
    if (GameInfo::GetPlataformaAndroid() != PlataformaAndroid::AMAZON) return false;
    const auto& device = engine().GetServices().device;
    if (!device) return false;
    std::string modelo = device->ModelName();
    std::transform(modelo.begin(), modelo.end(), modelo.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return modelo.find(kModeloFireTV) != std::string::npos;
}

void Splash::SairSplash() {
    if (!EmFireTV()) {
        engine().LoadScene(kCenaMenu);
        return;
    }
    if (grupoBarra != nullptr) grupoBarra->SetActive(false);
    textos = &Textos::GetInstance();
    if (pressionarBotao != nullptr) {
        pressionarBotao->text = textos->GetMsgBotaoStart();
        pressionarBotao->gameObject().SetActive(true);
    }
    amazonTV = true;
}

void Splash::Update() {
    if (!amazonTV) return;
    if (pressionarBotao != nullptr) {
        const float opacidade = platform::PingPong(static_cast<float>(engine().GetTime().GameTime()), 1.0f);
        pressionarBotao->color = platform::Color{1.0f, 1.0f, 1.0f, opacidade};
    }
    if (engine().GetInput().GetKeyDown(platform::Key::JoystickButton0)) {
        amazonTV = false;
        engine().LoadScene(kCenaMenu);
    }
}

}  // namespace tolvane
