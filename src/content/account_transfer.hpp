#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/core/component.hpp"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace content {

// "Other device" on the options' About screen, where the game network has accounts of its own:
// the window shows this device's one-time transfer code for the other device, and takes the code
// of another device, letter by letter (a cell is picked, the arrows turn its letter), so that this
// device plays on that account from then on; its bests come back by the sign-in's synchronisation.
class TrocaDeConta final : public platform::Component {
  public:
    static constexpr std::size_t kLetras = 12;
    // The letters a code is made of: no 0/O, 1/I/L, which a player would mix up.
    static constexpr std::string_view kAlfabeto = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

    platform::Button* btAbrir = nullptr;  // on the About screen
    // The button whose row it shares: it moves over to make room when btAbrir is shown.
    platform::Button* vizinho = nullptr;
    platform::GameObject* janela = nullptr;
    platform::Text* codigo = nullptr;  // this device's code, or why there is none
    std::array<platform::Button*, kLetras> casas{};
    std::array<platform::Text*, kLetras> letras{};
    platform::Text* estado = nullptr;  // what became of the entered code

    void Abrir();
    void Fechar();
    void Selecionar(std::size_t casa);
    void Mudar(int passo);
    void Usar();

    // The code as entered so far; '\0' for a cell left empty.
    std::array<char, kLetras> Entrada() const;

  protected:
    void Start() override;

  private:
    void Desenhar();

    // Index into kAlfabeto, -1 while empty; empty from the start, whether or not the screen that
    // holds the component has been shown yet.
    std::array<int, kLetras> entrada_ = [] {
        std::array<int, kLetras> vazia{};
        vazia.fill(-1);
        return vazia;
    }();
    std::size_t selecionada_ = 0;
    bool aguardando_ = false;  // a code sent, its answer not back yet
};

}  // namespace content
