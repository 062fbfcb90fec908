#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/level_manager.hpp"
#include "platform/render/mesh_factory.hpp"
#include "platform/render/renderer.hpp"
#include "scenery/abobora.hpp"
#include "scenery/fantasma.hpp"
#include "scenery/noel.hpp"
#include "scenery/pisca_projector.hpp"
#include "scenery_fixture.hpp"

namespace tolvane::scenery_test {
namespace {

using platform::Vec3;

class GhostTest : public SceneryFixture {
  protected:
    GhostTest() {
        Build([&] {
            platform::GameObject& object = engine.CreateObject("Fantasma");
            object.transform().SetPosition(Vec3{40.0f, 2.0f, 40.0f});
            platform::GameObject& body = engine.CreateObject("corpo", &object.transform());
            auto& renderer = body.AddComponent<platform::MeshRenderer>();
            renderer.mesh = platform::MeshFactory::Sphere();
            renderer.SetSharedMaterial(std::make_shared<platform::Material>("ghost"));
            ghost = &object.AddComponent<Fantasma>();
            ghost->meshRenderer = &renderer;
        });
    }

    float Alpha() const { return ghost->meshRenderer->SharedMaterial()->color.a; }
    Vec3 Position() const { return ghost->transform().Position(); }

    // Frames until the ghost is out, at most `limit`.
    int StepUntilOut(int limit) {
        int frames = 0;
        while (!ghost->vagar && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    Fantasma* ghost = nullptr;
};

// Each spot is off both axes, within 10 units of the origin, and its heading comes from its
// quadrant: along z (0 degrees on the right half, 180 on the left) or along x (-90 in front of
// the x axis, 90 behind it), the two with even chances.
TEST_F(GhostTest, ASpotsQuadrantGivesOneOfItsTwoHeadings) {
    Step();
    std::map<std::pair<bool, bool>, std::array<int, 2>> counts;  // quadrant -> {along z, along x}
    for (int i = 0; i < 4000; ++i) {
        ghost->Reposicionar();
        const Vec3 spot = ghost->posInicial;
        ASSERT_NE(spot.x, 0.0f);
        ASSERT_NE(spot.z, 0.0f);
        EXPECT_LE(std::abs(spot.x), 10.0f);
        EXPECT_LE(std::abs(spot.z), 10.0f);
        EXPECT_EQ(spot.y, 0.0f);
        EXPECT_EQ(Position(), spot);
        EXPECT_TRUE(ghost->vagar);
        EXPECT_EQ(Alpha(), 0.0f);

        const Vec3 forward = ghost->transform().Forward();
        const Vec3 alongZ{0.0f, 0.0f, spot.x > 0.0f ? 1.0f : -1.0f};
        const Vec3 alongX{spot.z > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f};
        const bool z = platform::Distance(forward, alongZ) < 1e-4f;
        const bool x = platform::Distance(forward, alongX) < 1e-4f;
        ASSERT_TRUE(z || x) << "spot " << spot.x << ", " << spot.z << " faces " << forward.x << ", "
                            << forward.z;
        ++counts[{spot.x > 0.0f, spot.z > 0.0f}][z ? 0 : 1];
    }
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [quadrant, headings] : counts) {
        const int total = headings[0] + headings[1];
        EXPECT_GT(headings[0], total * 4 / 10);
        EXPECT_GT(headings[1], total * 4 / 10);
    }
}

// Hidden for 5 s; then an appearance of about 4 s, 2 in and 2 out, gliding straight ahead about
// 20 units; hidden for intervaloAparicoes; out again somewhere else. Always white.
TEST_F(GhostTest, AppearsAfterFiveSecondsFadesInAndOutWhileGlidingAndPausesBetween) {
    Step();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(ghost->vagar);
    const int hidden = StepUntilOut(600);
    EXPECT_NEAR(static_cast<float>(hidden + 1) * kFrame, 5.0f, 2.0f * kFrame);

    for (int appearance = 0; appearance < 3; ++appearance) {
        ASSERT_TRUE(ghost->vagar);
        const Vec3 spot = ghost->posInicial;
        const Vec3 heading = ghost->transform().Forward();
        float peak = 0.0f;
        int out = 0;
        while (ghost->vagar && out < 600) {
            Step();
            ++out;
            peak = std::max(peak, Alpha());
            const platform::Color color = ghost->meshRenderer->SharedMaterial()->color;
            EXPECT_EQ(color.r, 1.0f);
            EXPECT_EQ(color.g, 1.0f);
            EXPECT_EQ(color.b, 1.0f);
        }
        EXPECT_NEAR(static_cast<float>(out) * kFrame, 4.0f, 6.0f * kFrame);
        EXPECT_GE(peak, 1.0f);
        EXPECT_LE(peak, 1.0f + 0.5f * kFrame + 1e-5f);
        EXPECT_LE(Alpha(), 0.0f);
        const Vec3 travel = Position() - spot;
        EXPECT_NEAR(glm::length(travel), 20.0f, 0.5f);
        EXPECT_GT(glm::dot(platform::Normalize(travel), heading), 0.9999f);
        EXPECT_FALSE(ghost->fadeOut);

        const int pause = StepUntilOut(600);
        EXPECT_NEAR(static_cast<float>(pause) * kFrame, ghost->intervaloAparicoes, 2.0f * kFrame);
        EXPECT_NE(ghost->posInicial, spot);
    }
}

// A paused game stops the fading, the glide and the waits.
TEST_F(GhostTest, APausedGameFreezesTheGhost) {
    Step();
    engine.GetTime().SetTimeScale(0.0f);
    Step(600);
    EXPECT_FALSE(ghost->vagar) << "the first wait ran out while paused";
    engine.GetTime().SetTimeScale(1.0f);
    StepUntilOut(600);
    Step(30);
    ASSERT_TRUE(ghost->vagar);
    const Vec3 at = Position();
    const float alpha = Alpha();
    engine.GetTime().SetTimeScale(0.0f);
    Step(600);
    EXPECT_EQ(Position(), at);
    EXPECT_EQ(Alpha(), alpha);
    EXPECT_TRUE(ghost->vagar);

    engine.GetTime().SetTimeScale(1.0f);
    while (ghost->vagar) Step();
    engine.GetTime().SetTimeScale(0.0f);
    const Vec3 spot = ghost->posInicial;
    Step(600);
    EXPECT_FALSE(ghost->vagar) << "the pause between appearances ran out while paused";
    EXPECT_EQ(ghost->posInicial, spot);
}

// A ghost without a body keeps its rhythm all the same.
TEST_F(SceneryFixture, AGhostWithoutABodyStillComesAndGoes) {
    Fantasma* ghost = nullptr;
    Build([&] { ghost = &engine.CreateObject("Fantasma").AddComponent<Fantasma>(); });
    Step(305);
    EXPECT_TRUE(ghost->vagar);
    Step(250);
    EXPECT_FALSE(ghost->vagar);
}

// A and B are lit for two frames, then C and D for two, on and on; the frames count, not the
// time, so a paused game blinks the same. Seen by a probe as each frame updates and draws.
class ProjectorTest : public SceneryFixture, public ::testing::WithParamInterface<float> {};

class LitProbe : public platform::Component {
  public:
    std::array<platform::GameObject*, 4> projectors{};
    std::vector<std::array<bool, 4>> seen;

  protected:
    void Update() override {
        std::array<bool, 4> lit{};
        for (std::size_t i = 0; i < 4; ++i) lit[i] = projectors[i]->ActiveSelf();
        seen.push_back(lit);
    }
};

TEST_P(ProjectorTest, PairsTakeTurnsEveryTwoFrames) {
    engine.GetTime().SetTimeScale(GetParam());
    LitProbe* probe = nullptr;
    Build([&] {
        platform::GameObject& rig = engine.CreateObject("projectores");
        auto& blink = rig.AddComponent<PiscaProjector>();
        std::array<platform::GameObject*, 4> lamps{};
        for (std::size_t i = 0; i < 4; ++i) lamps[i] = &engine.CreateObject("projector" + std::to_string(i));
        blink.projectorA = lamps[0];
        blink.projectorB = lamps[1];
        blink.projectorC = lamps[2];
        blink.projectorD = lamps[3];
        probe = &engine.CreateObject("sonda").AddComponent<LitProbe>();
        probe->projectors = lamps;
    });
    Step(40);
    ASSERT_EQ(probe->seen.size(), 40u);
    for (std::size_t frame = 0; frame < probe->seen.size(); ++frame) {
        const bool first = (frame / 2) % 2 == 0;
        EXPECT_EQ(probe->seen[frame], (std::array<bool, 4>{first, first, !first, !first}))
            << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ProjectorTest, ::testing::Values(1.0f, 0.0f));

// A missing projector is skipped; the others blink on.
TEST_F(SceneryFixture, AProjectorRigWithMissingLampsBlinksTheRest) {
    platform::GameObject* c = nullptr;
    Build([&] {
        auto& blink = engine.CreateObject("projectores").AddComponent<PiscaProjector>();
        c = &engine.CreateObject("c");
        blink.projectorC = c;
    });
    Step();
    EXPECT_FALSE(c->ActiveSelf());
    Step(2);
    EXPECT_TRUE(c->ActiveSelf());
}

// The night look only replaces the day's when the level is played at night; by day, or with no
// level at all, both looks stay as the scene set them. Either way the pumpkin acts once and leaves.
struct PumpkinCase {
    const char* name;
    enum class Level { None, Day, Night } level;
    bool dayShown;
    bool nightShown;
    bool dayAfter;
    bool nightAfter;
};

class PumpkinTest : public SceneryFixture, public ::testing::WithParamInterface<PumpkinCase> {};

TEST_P(PumpkinTest, ShowsItsNightLookOnlyAtNightAndRemovesItself) {
    const PumpkinCase c = GetParam();
    platform::GameObject* root = nullptr;
    platform::GameObject* day = nullptr;
    platform::GameObject* night = nullptr;
    Build([&] {
        if (c.level != PumpkinCase::Level::None) {
            auto& level = engine.CreateObject("LevelManager").AddComponent<LevelManager>();
            level.temNoturno = c.level == PumpkinCase::Level::Night;
            level.probablidadeNoite = 1;  // a level with a night always plays at night
        }
        root = &engine.CreateObject("abobora");
        day = &engine.CreateObject("aboboraDia", &root->transform());
        night = &engine.CreateObject("aboboraNoite", &root->transform());
        day->SetActive(c.dayShown);
        night->SetActive(c.nightShown);
        auto& pumpkin = root->AddComponent<Abobora>();
        pumpkin.aboboraDia = day;
        pumpkin.aboboraNoite = night;
    });
    ASSERT_EQ(LevelManager::EstaNoite(), c.level == PumpkinCase::Level::Night);
    Step(2);
    EXPECT_EQ(day->ActiveSelf(), c.dayAfter);
    EXPECT_EQ(night->ActiveSelf(), c.nightAfter);
    EXPECT_EQ(root->GetComponent<Abobora>(), nullptr);
    EXPECT_NE(engine.FindObjectIncludingInactive("aboboraDia"), nullptr);
}

using Level = PumpkinCase::Level;
INSTANTIATE_TEST_SUITE_P(Levels, PumpkinTest,
                         ::testing::Values(PumpkinCase{"Night", Level::Night, true, false, false, true},
                                           PumpkinCase{"Day", Level::Day, true, false, true, false},
                                           PumpkinCase{"DayKeepsAnUnusualSetting", Level::Day, false, true,
                                                       false, true},
                                           PumpkinCase{"NoLevel", Level::None, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Father Christmas says one of his lines at start, and nothing at all without any.
TEST_F(SceneryFixture, NoelSaysOneLineAtStartOrNothingWithoutLines) {
    std::vector<std::shared_ptr<const platform::AudioClip>> lines;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(std::make_shared<const platform::AudioClip>(
            platform::AudioClip::Silent("fala" + std::to_string(i), 2.0f, 8000)));
    }
    Noel* speaking = nullptr;
    Noel* silent = nullptr;
    Noel* voiceless = nullptr;
    Build([&] {
        for (Noel** noel : {&speaking, &silent, &voiceless}) {
            platform::GameObject& object = engine.CreateObject("Noel");
            auto& source = object.AddComponent<platform::AudioSource>();
            source.playOnAwake = false;
            *noel = &object.AddComponent<Noel>();
            (*noel)->aSource = &source;
        }
        speaking->sons = lines;
        voiceless->sons = lines;
    });
    platform::AudioSource* voicelessSource = voiceless->aSource;
    voiceless->aSource = nullptr;
    Step();
    EXPECT_TRUE(speaking->aSource->IsPlaying());
    EXPECT_NE(std::find(lines.begin(), lines.end(), speaking->aSource->clip), lines.end());
    EXPECT_FALSE(silent->aSource->IsPlaying());
    EXPECT_EQ(silent->aSource->clip, nullptr);
    EXPECT_FALSE(voicelessSource->IsPlaying());
    EXPECT_FALSE(log.Contains("Audio source on 'Noel' has no clip to play"));

    // Once only.
    Step(180);
    EXPECT_FALSE(speaking->aSource->IsPlaying());
}

}  // namespace
}  // namespace tolvane::scenery_test
