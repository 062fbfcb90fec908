#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace tolvane {

class Textos;

// The boot scene's controller: shows a splash picture and a bar that fills in `duracao` seconds,
// warms up what the menu wants ready (shadows, push notifications, the automatic sign-in, the first
// adverts) and then loads "Menu". On a Fire TV device it waits for the remote's select button first.
class Splash : public platform::Component {
  public:
    static constexpr const char* kCenaMenu = "Menu";
    static constexpr const char* kChavePushAppId = "push.app_id";
    static constexpr const char* kPushAppIdPadrao = "5b2e8f4c-1d3a-4e6b-9c7f-2a8d0e4b6c13";
    // Fire TV model names begin with these letters.
    static constexpr const char* kModeloFireTV = "aft";

    platform::Image* barra = nullptr;
    platform::Image* imgSplash = nullptr;
    float duracao = 4.0f;
    float pct = 0.0f;
    platform::Text* pressionarBotao = nullptr;
    platform::GameObject* grupoBarra = nullptr;
    bool amazonTV = false;
    Textos* textos = nullptr;
    // Picture names; one is shown at random.
    std::vector<std::string> telasSplash;

    platform::Sequence CarregarConteudoOnline();
    platform::Sequence CarregarJogo();
    void SairSplash();
    // Opening a notification only brings the game to the front; nothing more to do here.
    void HandleNotificationOpened(const std::string& result);

  protected:
    void Start() override;
    void Update() override;

  private:
    void IniciarNotificacoes();
    bool EmFireTV() const;
};

}  // namespace tolvane
