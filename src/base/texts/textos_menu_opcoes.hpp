#pragma once

#include <string>

#include "base/texts/textos.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace tolvane {

// Fills the labels of the menu's options screen from the text table in force, and reloads them
// after a change of language.
class TextosMenuOpcoes : public platform::Component {
  public:
    void CarregarTextos();
    // `i` is the display name of the chosen language.
    void AlterouIdioma(std::string i);

    std::string codigoVersao;
    platform::Text* cabecalho = nullptr;
    platform::Text* idioma = nullptr;
    platform::Text* bateria = nullptr;
    platform::Text* som = nullptr;
    platform::Text* vibrar = nullptr;
    platform::Text* versao = nullptr;
    platform::Text* idiomaEscolhido = nullptr;
    platform::Text* lbSombras = nullptr;
    platform::Text* lbCriadoPor = nullptr;
    platform::Text* lbMusicBy = nullptr;
    platform::Text* lbSoundsBy = nullptr;
    platform::Text* lbSobre = nullptr;
    platform::Button* btFechar = nullptr;
    platform::Text* lbSeguirNoTwitter = nullptr;
    platform::Button* btSeguirNoTwitter = nullptr;
    // The table the labels were last loaded from.
    Textos* textos = nullptr;

  protected:
    void OnEnable() override;
};

}  // namespace tolvane
