#pragma once

#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "progress/arquivo_de_progresso.hpp"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace content {

// "Export my progress" and "Import" on the options' About screen, where the player can take files
// away and bring them back (the browser): export hands over a file of the record and the options;
// import reads a picked file, refuses one that is not such a file with a message in the game's
// language, and replaces nothing before the player says yes, after which the game starts again
// to read it all.
class TrocaDeProgresso final : public platform::Component {
  public:
    platform::Button* btExportar = nullptr;
    platform::Button* btImportar = nullptr;
    platform::GameObject* janela = nullptr;  // the question or the refusal, over the options
    platform::Text* mensagem = nullptr;
    platform::Button* btSim = nullptr;
    platform::Button* btNao = nullptr;
    platform::Button* btEntendi = nullptr;

    void Exportar();
    void Importar();
    void Confirmar();
    void Fechar();

  protected:
    void Start() override;
    void Update() override;

  private:
    void Recebeu(std::optional<std::string> texto);
    void Mostrar(const std::string& texto, bool pergunta);

    std::optional<tolvane::ArquivoDeProgresso::Valores> aguardando_;  // read, waiting for a yes
};

}  // namespace content
