#include <gtest/gtest.h>

#include <string>

#include "base/level_manager.hpp"
#include "platform/core/engine.hpp"
#include "social/analytics_helper.hpp"

namespace tolvane {
namespace {

TEST(AnalyticsOptionSwitch, CarriesTheScreenTheOptionAndTheNewStateAsText) {
    struct Case {
        bool vl;
        const char* texto;
    };
    for (const Case c : {Case{false, "False"}, Case{true, "True"}}) {
        const EventoAnalytics evento = AnalyticsHelper::PrepararToggleOpcao("Opções", "Poupar Bateria", c.vl);
        EXPECT_EQ(evento.label, "Alterar Opções (Opções)");
        EXPECT_EQ(platform::ToCompactJson(evento.parametros),
                  std::string(R"({"Tela":"Opções","Opcao":"Poupar Bateria","Valor":")") + c.texto + "\"}");
    }
}

TEST(AnalyticsStars, AreKeyedByTheLoadedLevelNotByTheNamePassed) {
    platform::Engine engine{nullptr};
    EXPECT_FALSE(AnalyticsHelper::PrepararConquistouEstrela("Porto", 3).has_value());  // no level loaded
    AnalyticsHelper::ConquistouEstrela("Porto", 3);                                    // and no harm done

    engine.Build([&] { engine.CreateObject("Nivel").AddComponent<LevelManager>().nomeDoNivel = "Natal"; });
    const auto evento = AnalyticsHelper::PrepararConquistouEstrela("Porto", 3);
    ASSERT_TRUE(evento.has_value());
    EXPECT_EQ(platform::ToCompactJson(evento->parametros), R"({"Natal":3})");
}

TEST(AnalyticsLevelUnlock, CarriesTheLevelAndItsCost) {
    const EventoAnalytics evento = AnalyticsHelper::PrepararDesbloquearCenario("Militar", 750);
    EXPECT_EQ(platform::ToCompactJson(evento.parametros), R"({"Cenario":"Militar","Custo Em Moedas":750})");
}

}  // namespace
}  // namespace tolvane
