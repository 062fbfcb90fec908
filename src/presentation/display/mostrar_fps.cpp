#include "presentation/display/mostrar_fps.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/text.hpp"

namespace tolvane {
namespace {

// A whole value in plain digits, however large (the shortest form would print a million as
// "1e+06"); an unbounded rate (a frozen clock divides by zero) prints as "inf" instead of going
// through an integer. The largest float has 39 digits.
std::string Formatar(float valor) {
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

}  // namespace

void MostrarFPS::Update() {
    deltaTime += (engine().GetTime().DeltaTime() - deltaTime) * 0.1f;
    texto = Formatar(std::ceil(1.0f / deltaTime));
    if (textoLab != nullptr) textoLab->text = texto;
}

}  // namespace tolvane
