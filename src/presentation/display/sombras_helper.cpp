#include "presentation/display/sombras_helper.hpp"

#include "platform/core/engine.hpp"

namespace tolvane {
namespace {

// The engine's shadow levels the game uses.
constexpr int kSemSombras = 0;
constexpr int kSombrasDuras = 1;

platform::PreferenceStore* Prefs() {
    platform::Engine* engine = platform::Engine::Current();
    return engine != nullptr ? engine->GetServices().prefs.get() : nullptr;
}

void AplicarSombras(int nivel) {
    if (platform::Engine* engine = platform::Engine::Current())
        engine->GetRenderSettings().shadowQuality = nivel;
}

void Gravar(int valor) {
    if (platform::PreferenceStore* prefs = Prefs()) {
        prefs->SetInt(SombrasHelper::kChave, valor);
        // The switch takes effect at once; so does the stored choice.
        prefs->Flush();
    }
}

}  // namespace

void SombrasHelper::Setup() {
    platform::PreferenceStore* prefs = Prefs();
    if (prefs == nullptr) return;
    if (!prefs->HasKey(kChave)) {
        // First run: record "off" but leave this run's shadows as the project set them.
        Gravar(0);
        return;
    }
    AplicarSombras(prefs->GetInt(kChave, 0) == 1 ? kSombrasDuras : kSemSombras);
}

void SombrasHelper::LigarSombras() {
    Gravar(1);
    AplicarSombras(kSombrasDuras);
}

void SombrasHelper::DesligarSombras() {
    Gravar(0);
    AplicarSombras(kSemSombras);
}

bool SombrasHelper::GetSombrasOn() {
    const platform::PreferenceStore* prefs = Prefs();
    return prefs != nullptr && prefs->GetInt(kChave, 0) == 1;
}

}  // namespace tolvane
