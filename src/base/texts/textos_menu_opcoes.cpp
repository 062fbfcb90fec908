#include "base/texts/textos_menu_opcoes.hpp"

#include <string>

#include "base/game_info.hpp"
#include "platform/core/game_object.hpp"

namespace tolvane {

namespace {

void SetText(platform::Text* label, const std::string& text) {
    if (label != nullptr) label->text = text;
}

template <typename T>
void SetShown(T* widget, bool shown) {
    if (widget != nullptr) widget->gameObject().SetActive(shown);
}

}  // namespace

void TextosMenuOpcoes::OnEnable() {
    // The close and follow buttons are for touch: hidden while a gamepad is in use, and back once it
    // is gone, so that a touch player is never left without a way to close the screen.
    const bool touch = !GameInfo::UsandoGamepad();
    SetShown(btFechar, touch);
    SetShown(lbSeguirNoTwitter, touch);
    SetShown(btSeguirNoTwitter, touch);
    CarregarTextos();
}

void TextosMenuOpcoes::CarregarTextos() {
    textos = &Textos::GetInstance();
    SetText(cabecalho, textos->configuracoes);
    SetText(idioma, textos->idioma);
    SetText(bateria, textos->svBateria);
    SetText(som, textos->audio);
    SetText(vibrar, textos->vibrar);
    SetText(versao, "Tolvane - v" + codigoVersao);
    SetText(lbSombras, textos->sombras);
    SetText(lbCriadoPor, textos->criadoPor);
    SetText(lbMusicBy, textos->musicaPor);
    SetText(lbSoundsBy, textos->sonsPor);
    SetText(lbSobre, textos->sobre);
    SetText(lbSeguirNoTwitter, textos->msg09);
}

void TextosMenuOpcoes::AlterouIdioma(std::string i) {
    SetText(idiomaEscolhido, i);
    Textos::RenovarInstance();
    CarregarTextos();
}

}  // namespace tolvane
