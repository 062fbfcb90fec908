#include "presentation/display/mostrar_fps.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/ui/text.hpp"

namespace tolvane {
namespace {

// A whole value in plain digits, however large (the shortest form would print a million as
// "1e+06"); an unbounded rate (a frozen clock divides by zero) prints as "inf" instead of going
// through an integer. The largest float has 39 digits.
std::string Formatar(float valor) {
    char buffer[48];
    // printf's fixed form: every library has it, where a fixed to_chars of a float is not everywhere.
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(valor));
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

void MostrarFPS::Update() {
    deltaTime += (engine().GetTime().DeltaTime() - deltaTime) * 0.1f;
    texto = Formatar(std::ceil(1.0f / deltaTime));
    if (textoLab != nullptr) textoLab->text = texto;
}

}  // namespace tolvane
