#include <gtest/gtest.h>

#include "base/level_manager.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/light.hpp"

namespace tolvane {
namespace {

class LevelManagerTest : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};
    platform::Light* luz = nullptr;
    platform::GameObject* decoracaoNoturna = nullptr;
    platform::Animation* animacaoNoturna = nullptr;
    std::vector<platform::GameObject*> variaveis;

    LevelManager& Montar(bool temNoturno, int probablidadeNoite, std::uint64_t semente = 7) {
        engine.GetRandom().Seed(semente);
        // Built outside a scene load, so the decorations' generator is seeded by hand.
        engine.GetSceneryRandom().Seed(semente);
        LevelManager* nivel = nullptr;
        engine.Build([&] {
            luz = &engine.CreateObject("luz").AddComponent<platform::Light>();
            luz->shadows = platform::LightShadows::Soft;
            decoracaoNoturna = &engine.CreateObject("lanternas");
            decoracaoNoturna->SetActive(false);
            animacaoNoturna = &engine.CreateObject("pisca").AddComponent<platform::Animation>();
            animacaoNoturna->SetEnabled(false);
            variaveis.clear();
            for (const char* nome : {"a", "b", "c"}) variaveis.push_back(&engine.CreateObject(nome));
            nivel = &engine.CreateObject("LevelManager").AddComponent<LevelManager>();
            nivel->nomeDoNivel = "Militar";
            nivel->luzPrincipal = luz;
            nivel->temNoturno = temNoturno;
            nivel->probablidadeNoite = probablidadeNoite;
            nivel->corDaLuzNoite = platform::Color{0.2f, 0.3f, 0.6f, 1.0f};
            nivel->intensidadeDaLuz = 0.4f;
            nivel->corAmbienteNoite = platform::Color{0.05f, 0.05f, 0.1f, 1.0f};
            nivel->listaDeObjetosNoturnos = {decoracaoNoturna};
            nivel->animacoesObjsNoturnos = {animacaoNoturna};
            nivel->objetosQueVariam = variaveis;
        });
        return *nivel;
    }
};

TEST_F(LevelManagerTest, WithoutANightVersionItIsNeverNight) {
    for (std::uint64_t semente = 1; semente <= 20; ++semente) {
        Montar(false, 1, semente);
        EXPECT_FALSE(LevelManager::EstaNoite());
        EXPECT_EQ(luz->shadows, platform::LightShadows::Soft);
        EXPECT_FALSE(decoracaoNoturna->ActiveSelf());
    }
}

TEST_F(LevelManagerTest, ANightLoadSwitchesLightAmbientAndDecorations) {
    const LevelManager& nivel = Montar(true, 1);
    EXPECT_TRUE(LevelManager::EstaNoite());
    EXPECT_EQ(luz->color, nivel.corDaLuzNoite);
    EXPECT_FLOAT_EQ(luz->intensity, 0.4f);
    EXPECT_EQ(luz->shadows, platform::LightShadows::None);
    EXPECT_EQ(engine.GetRenderSettings().ambientSkyColor, nivel.corAmbienteNoite);
    EXPECT_TRUE(decoracaoNoturna->ActiveSelf());
    EXPECT_TRUE(animacaoNoturna->Enabled());
}

TEST_F(LevelManagerTest, NightComesAboutOneLoadInFive) {
    int noites = 0;
    for (std::uint64_t semente = 1; semente <= 500; ++semente) {
        Montar(true, 5, semente);
        noites += LevelManager::EstaNoite() ? 1 : 0;
        engine.Destroy(*engine.FindObject("LevelManager"));
        engine.Step(0.01f);
    }
    EXPECT_NEAR(noites, 100, 30);
}

TEST_F(LevelManagerTest, OutsideALevelThereIsNoNightAndNoName) {
    EXPECT_EQ(LevelManager::GetInstance(), nullptr);
    EXPECT_FALSE(LevelManager::EstaNoite());
    EXPECT_EQ(LevelManager::GetNomeDoNivel(), "");
    EXPECT_FALSE(LevelManager::GetPrefabDoVeiculo());
    Montar(true, 1);
    EXPECT_EQ(LevelManager::GetNomeDoNivel(), "Militar");
    engine.Destroy(*engine.FindObject("LevelManager"));
    engine.Step(0.01f);
    EXPECT_FALSE(LevelManager::EstaNoite());
}

TEST_F(LevelManagerTest, EachVaryingDecorationIsShownOnItsOwnDraw) {
    for (std::uint64_t semente = 1; semente <= 8; ++semente) {
        Montar(false, 5, semente);
        // The draws at scene start are the only ones made: replay them.
        platform::Random replay(semente);
        engine.Step(0.01f);
        for (platform::GameObject* objeto : variaveis) {
            EXPECT_EQ(objeto->ActiveSelf(), replay.Range(0, 2) == 1) << objeto->Name() << " seed " << semente;
        }
    }
}

}  // namespace
}  // namespace tolvane
