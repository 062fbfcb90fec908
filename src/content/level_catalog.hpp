#pragma once

#include <array>
#include <string_view>

#include "platform/math/math.hpp"

namespace content {

// What makes one level scene its own: its tuning, its colours by day and by night, its vehicles.
struct LevelTheme {
    std::string_view name;  // the scene's name and the level's key everywhere

    // Tuning of the match: every level states each number, and nothing else holds them.
    int qtdVeiculos = 0;
    float espacamentoVeiculos = 0.0f;
    float tempoInicialDeReacao = 0.0f;
    float incrementoDeTempoAoAcertar = 0.0f;
    int probabilidadeItens = 0;  // a placement becomes a power-up with chance 1 in this
    bool inverterControles = false;

    // Vehicles: one model in several colours, several models, or the sleigh.
    enum class Vehicles { Simple, Variable, Sleigh } vehicles = Vehicles::Simple;
    float pitchBuzina = 1.0f;

    // Look.
    platform::Color ground;
    platform::Color road;
    platform::Color sky;
    platform::Color ambient;
    platform::Color accent;  // the theme's signature colour on props and gates
    bool temNoturno = true;
    platform::Color nightLight;
    float nightIntensity = 0.35f;
    platform::Color nightAmbient;
    platform::Color nightSky;
    bool themeMusic = false;  // the level plays a tune of its own
};

// The five levels, in the order the menu shows them.
const std::array<LevelTheme, 5>& LevelThemes();
const LevelTheme* FindLevelTheme(std::string_view name);

}  // namespace content
