#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "content/content.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services.hpp"
#include "scenery/abobora.hpp"
#include "scenery/duende_cenario.hpp"
#include "scenery/fantasma.hpp"
#include "scenery/noel.hpp"
#include "scenery/pisca_projector.hpp"
#include "scenery/rena_cenario.hpp"

namespace tolvane::scenery_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The lanes run along x at z = -4 and z = +4, each 3.6 wide.
constexpr float kFarEdgeOfTheRoad = -5.8f;

class LevelSceneryTest : public ::testing::Test {
  protected:
    LevelSceneryTest() {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(5);
        content::RegisterContent(engine);
    }

    template <typename T>
    std::size_t Count() const {
        return engine.FindObjectsOfType<T>(true).size();
    }

    platform::HeadlessBackend backend;
    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};
};

// Elves, reindeer and Father Christmas at Christmas, fully wired, and all of them beyond the road:
// no walk of theirs reaches a lane.
TEST_F(LevelSceneryTest, ChristmasHasItsElvesReindeerAndFatherChristmasBeyondTheRoad) {
    ASSERT_TRUE(engine.LoadSceneImmediately("Natal"));
    engine.Step(kFrame);
    const auto elves = engine.FindObjectsOfType<DuendeCenario>(true);
    const auto herd = engine.FindObjectsOfType<RenaCenario>(true);
    ASSERT_GE(elves.size(), 2u);
    ASSERT_GE(herd.size(), 1u);
    EXPECT_EQ(Count<Noel>(), 1u);
    for (const DuendeCenario* elf : elves) {
        ASSERT_NE(elf->animator, nullptr);
        ASSERT_NE(elf->rb, nullptr);
        ASSERT_NE(elf->aSource, nullptr);
        EXPECT_FALSE(elf->sons.empty());
        EXPECT_FALSE(elf->aSource->playOnAwake);
        EXPECT_TRUE(elf->animator->HasParameter("acenar"));
        EXPECT_LT(elf->startPos.z, kFarEdgeOfTheRoad - 0.5f);
    }
    std::set<std::string> coats;
    for (const RenaCenario* reindeer : herd) {
        ASSERT_NE(reindeer->animator, nullptr);
        ASSERT_NE(reindeer->rb, nullptr);
        ASSERT_NE(reindeer->meshRenderer, nullptr);
        EXPECT_GE(reindeer->texturas.size(), 2u);
        const auto& coat = reindeer->meshRenderer->SharedMaterial()->mainTexture;
        ASSERT_NE(coat, nullptr);
        coats.insert(coat->Name());
        EXPECT_LT(reindeer->startPos.z + reindeer->raioCaminhada + 1.0f, kFarEdgeOfTheRoad);
    }
    const Noel* noel = engine.FindObjectOfType<Noel>(true);
    ASSERT_NE(noel->aSource, nullptr);
    EXPECT_FALSE(noel->sons.empty());
    EXPECT_TRUE(noel->aSource->IsPlaying());
}

// The ghost and the pumpkins at Halloween. The ghost starts unseen and stays a small figure, so
// drifting over the lanes it never hides a vehicle for long; the pumpkins act at start and leave.
TEST_F(LevelSceneryTest, HalloweenHasItsGhostAndPumpkins) {
    ASSERT_TRUE(engine.LoadSceneImmediately("Halloween"));
    const auto pumpkins = engine.FindObjectsOfType<Abobora>(true);
    ASSERT_GE(pumpkins.size(), 2u);
    for (const Abobora* pumpkin : pumpkins) {
        ASSERT_NE(pumpkin->aboboraDia, nullptr);
        ASSERT_NE(pumpkin->aboboraNoite, nullptr);
        EXPECT_TRUE(pumpkin->aboboraDia->ActiveSelf());
        EXPECT_FALSE(pumpkin->aboboraNoite->ActiveSelf());
    }
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(Count<Abobora>(), 0u);

    ASSERT_EQ(Count<Fantasma>(), 1u);
    const Fantasma* ghost = engine.FindObjectOfType<Fantasma>(true);
    ASSERT_NE(ghost->meshRenderer, nullptr);
    const auto& material = ghost->meshRenderer->SharedMaterial();
    EXPECT_TRUE(material->IsTransparent());
    EXPECT_EQ(material->color, (platform::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    const platform::BoundingBox bounds = ghost->meshRenderer->DrawnMesh()->Bounds();
    EXPECT_LT(bounds.Size().y, 2.0f);
    EXPECT_LT(std::max(bounds.Size().x, bounds.Size().z), 1.5f);
    EXPECT_FALSE(ghost->meshRenderer->castShadows);
}

// Where the level has stage lights, one blinker drives four lamps.
TEST_F(LevelSceneryTest, StageLightLevelsBlinkFourProjectors) {
    for (const char* level : {"Shopping", "Militar"}) {
        ASSERT_TRUE(engine.LoadSceneImmediately(level));
        const auto blinkers = engine.FindObjectsOfType<PiscaProjector>(true);
        ASSERT_EQ(blinkers.size(), 1u) << level;
        const PiscaProjector* blink = blinkers.front();
        std::set<const platform::GameObject*> lamps{blink->projectorA, blink->projectorB, blink->projectorC,
                                                    blink->projectorD};
        EXPECT_EQ(lamps.size(), 4u) << level;
        EXPECT_EQ(lamps.count(nullptr), 0u) << level;
        engine.Step(kFrame);
        EXPECT_TRUE(blink->projectorA->ActiveSelf());
        EXPECT_FALSE(blink->projectorC->ActiveSelf());
    }
}

// The harbour has none of it.
TEST_F(LevelSceneryTest, TheHarbourHasNoThemedScenery) {
    ASSERT_TRUE(engine.LoadSceneImmediately("Porto"));
    EXPECT_EQ(Count<DuendeCenario>() + Count<RenaCenario>() + Count<Noel>() + Count<Fantasma>() +
                  Count<Abobora>() + Count<PiscaProjector>(),
              0u);
}

}  // namespace
}  // namespace tolvane::scenery_test
