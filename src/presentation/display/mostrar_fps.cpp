#include "presentation/display/mostrar_fps.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/number_text.hpp"
#include "platform/ui/text.hpp"

namespace tolvane {
namespace {

// Shortest form that reads back the same: whole values print without decimals, and an unbounded
// rate (a frozen clock divides by zero) prints as "inf" instead of going through an integer.
std::string Formatar(float valor) {
    char buffer[32];
    const auto result = platform::ToChars(buffer, buffer + sizeof buffer, valor);
    return std::string(buffer, result.ptr);
}

}  // namespace

void MostrarFPS::Update() {
    deltaTime += (engine().GetTime().DeltaTime() - deltaTime) * 0.1f;
    texto = Formatar(std::ceil(1.0f / deltaTime));
    if (textoLab != nullptr) textoLab->text = texto;
}

}  // namespace tolvane
