#include "content/level_catalog.hpp"

#include <algorithm>

namespace content {
namespace {

platform::Color Rgb(int r, int g, int b) {
    return platform::Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                           static_cast<float>(b) / 255.0f, 1.0f};
}

// The mall is the level a new player owns and the harbour keeps its teaching hands for beginners,
// so both are gentle; each later theme asks a little more, and the winter one, the only level with
// the sleigh, is the hardest.
const std::array<LevelTheme, 5> kThemes = {{
    {.name = "Shopping",
     .qtdVeiculos = 8,
     .espacamentoVeiculos = 4.4f,
     .tempoInicialDeReacao = 3.5f,
     .incrementoDeTempoAoAcertar = 0.25f,
     .probabilidadeItens = 10,
     .vehicles = LevelTheme::Vehicles::Variable,
     .ground = Rgb(172, 158, 142),
     .road = Rgb(80, 82, 90),
     .sky = Rgb(150, 200, 240),
     .ambient = Rgb(135, 135, 148),
     .accent = Rgb(230, 80, 140),
     .nightLight = Rgb(120, 130, 200),
     .nightAmbient = Rgb(40, 40, 70),
     .nightSky = Rgb(20, 20, 45)},
    {.name = "Porto",
     .qtdVeiculos = 8,
     .espacamentoVeiculos = 4.8f,
     .tempoInicialDeReacao = 4.0f,
     .incrementoDeTempoAoAcertar = 0.3f,
     .probabilidadeItens = 10,
     .vehicles = LevelTheme::Vehicles::Simple,
     .pitchBuzina = 0.8f,
     .ground = Rgb(150, 140, 120),
     .road = Rgb(70, 70, 75),
     .sky = Rgb(135, 190, 230),
     .ambient = Rgb(160, 170, 185),
     .accent = Rgb(240, 160, 30),
     .nightLight = Rgb(110, 120, 190),
     .nightAmbient = Rgb(30, 35, 60),
     .nightSky = Rgb(10, 15, 40)},
    {.name = "Militar",
     .qtdVeiculos = 8,
     .espacamentoVeiculos = 4.2f,
     .tempoInicialDeReacao = 3.2f,
     .incrementoDeTempoAoAcertar = 0.25f,
     .probabilidadeItens = 10,
     .vehicles = LevelTheme::Vehicles::Simple,
     .pitchBuzina = 0.7f,
     .ground = Rgb(110, 120, 80),
     .road = Rgb(90, 85, 70),
     .sky = Rgb(170, 185, 190),
     .ambient = Rgb(150, 155, 140),
     .accent = Rgb(200, 180, 60),
     .nightLight = Rgb(100, 140, 110),
     .nightAmbient = Rgb(25, 40, 30),
     .nightSky = Rgb(10, 20, 15),
     .themeMusic = true},
    {.name = "Halloween",
     .qtdVeiculos = 8,
     .espacamentoVeiculos = 4.4f,
     .tempoInicialDeReacao = 3.0f,
     .incrementoDeTempoAoAcertar = 0.25f,
     .probabilidadeItens = 10,
     .vehicles = LevelTheme::Vehicles::Variable,
     .pitchBuzina = 1.1f,
     .ground = Rgb(70, 60, 50),
     .road = Rgb(50, 45, 50),
     .sky = Rgb(230, 130, 60),
     .ambient = Rgb(140, 110, 100),
     .accent = Rgb(255, 120, 0),
     .nightLight = Rgb(140, 90, 200),
     .nightIntensity = 0.4f,
     .nightAmbient = Rgb(45, 20, 60),
     .nightSky = Rgb(25, 5, 35),
     .themeMusic = true},
    {.name = "Natal",
     .qtdVeiculos = 8,
     .espacamentoVeiculos = 4.8f,
     .tempoInicialDeReacao = 2.8f,
     .incrementoDeTempoAoAcertar = 0.22f,
     .probabilidadeItens = 10,
     .vehicles = LevelTheme::Vehicles::Sleigh,
     .pitchBuzina = 1.3f,
     .ground = Rgb(235, 240, 250),
     .road = Rgb(200, 205, 220),
     .sky = Rgb(180, 210, 235),
     .ambient = Rgb(190, 200, 220),
     .accent = Rgb(200, 30, 40),
     .nightLight = Rgb(150, 170, 230),
     .nightIntensity = 0.45f,
     .nightAmbient = Rgb(40, 50, 90),
     .nightSky = Rgb(15, 20, 50),
     .themeMusic = true},
}};

}  // namespace

const std::array<LevelTheme, 5>& LevelThemes() {
    return kThemes;
}

const LevelTheme* FindLevelTheme(std::string_view name) {
    const auto found = std::find_if(kThemes.begin(), kThemes.end(),
                                    [&](const LevelTheme& theme) { return theme.name == name; });
    return found != kThemes.end() ? &*found : nullptr;
}

}  // namespace content
