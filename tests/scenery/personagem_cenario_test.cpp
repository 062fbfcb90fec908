#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "scenery_fixture.hpp"

namespace tolvane::scenery_test {
namespace {

using platform::Vec3;

class WalkerTest : public SceneryFixture {
  protected:
    // Counts the waves the animator fires, and remembers how the voice stood at each.
    void CountWaves(PersonagemCenario& walker, platform::AudioSource* voice = nullptr) {
        walker.animator->OnTrigger.Subscribe([this, voice](const std::string& name) {
            if (name != "acenar") return;
            ++waves;
            if (voice != nullptr) {
                playingAtWave.push_back(voice->IsPlaying());
                clipAtWave.push_back(voice->clip);
            }
        });
    }

    int waves = 0;
    std::vector<bool> playingAtWave;
    std::vector<std::shared_ptr<const platform::AudioClip>> clipAtWave;
};

TEST_F(WalkerTest, StartTurnsToAWholeDegreeHeadingAndKeepsThePlaceAsTheCentre) {
    DuendeCenario& elf = AddElf(Vec3{2.0f, 0.5f, -3.0f});
    Step();
    EXPECT_EQ(elf.startPos, (Vec3{2.0f, 0.5f, -3.0f}));
    const Vec3 euler = elf.transform().EulerAngles();
    EXPECT_NEAR(euler.y, std::round(euler.y), 1e-3f);
    EXPECT_NEAR(std::fmod(euler.x + 180.0f, 360.0f), 180.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(euler.z + 180.0f, 360.0f), 180.0f, 1e-3f);
    EXPECT_TRUE(elf.animator->HasParameter("andar"));
    EXPECT_FALSE(elf.animator->GetBool("andar"));
    EXPECT_GE(elf.tempoIdle, elf.minMaxIdle.x);
    EXPECT_LE(elf.tempoIdle, elf.minMaxIdle.y);
}

// An elf goes along x only, from 5 below to 6 above its start; a reindeer the same on x and,
// independently, on z. Both stay at the start's height.
TEST_F(WalkerTest, DestinationsLieWithinTheLopsidedRadius) {
    DuendeCenario& elf = AddElf(Vec3{2.0f, 0.5f, -3.0f});
    RenaCenario& reindeer = AddWalker<RenaCenario>(Vec3{-4.0f, 0.25f, 7.0f});
    Step();
    float elfLow = 1e9f, elfHigh = -1e9f, zLow = 1e9f, zHigh = -1e9f;
    int sameOffsets = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec3 e = elf.ObterPorDestino();
        EXPECT_GE(e.x - 2.0f, -5.0f);
        EXPECT_LE(e.x - 2.0f, 6.0f);
        EXPECT_EQ(e.y, 0.5f);
        EXPECT_EQ(e.z, -3.0f);
        elfLow = std::min(elfLow, e.x - 2.0f);
        elfHigh = std::max(elfHigh, e.x - 2.0f);

        const Vec3 r = reindeer.ObterPorDestino();
        for (float offset : {r.x + 4.0f, r.z - 7.0f}) {
            EXPECT_GE(offset, -5.0f);
            EXPECT_LE(offset, 6.0f);
        }
        EXPECT_EQ(r.y, 0.25f);
        zLow = std::min(zLow, r.z - 7.0f);
        zHigh = std::max(zHigh, r.z - 7.0f);
        if (std::abs((r.x + 4.0f) - (r.z - 7.0f)) < 1e-4f) ++sameOffsets;
    }
    // The whole range is used, the extra unit on the positive side included.
    EXPECT_LT(elfLow, -4.9f);
    EXPECT_GT(elfHigh, 5.9f);
    EXPECT_LT(zLow, -4.9f);
    EXPECT_GT(zHigh, 5.9f);
    EXPECT_EQ(sameOffsets, 0) << "the reindeer's z is drawn apart from its x";
}

// A destination nearer than half the radius is never walked to: the elf draws again, exactly once
// a frame, until one is far enough. Each draw is foreseen with a copy of the generator taken
// before the frame, so a second draw in a frame would show.
TEST_F(WalkerTest, ANearDestinationIsDrawnAgainOnceAFrameAndNeverWalkedTo) {
    DuendeCenario& elf = AddElf(Vec3{2.0f, 0.0f, -3.0f});
    elf.minMaxIdle = platform::Vec2{0.2f, 0.4f};
    Step();
    Vec3 destination = elf.posDestino;
    bool walking = false;
    int draws = 0;
    int redraws = 0;
    int walks = 0;
    bool choosing = false;
    for (int frame = 0; frame < 6000; ++frame) {
        platform::Random foreseen = engine.GetSceneryRandom();
        Step();
        if (elf.posDestino != destination) {
            ++draws;
            if (choosing) ++redraws;
            choosing = true;
            EXPECT_FLOAT_EQ(elf.posDestino.x, elf.startPos.x + foreseen.Range(-5.0f, 6.0f))
                << "frame " << frame;
            destination = elf.posDestino;
        }
        const bool nowWalking = elf.animator->GetBool("andar");
        const float distance = platform::Distance(elf.transform().Position(), elf.posDestino);
        if (nowWalking && !walking) {
            ++walks;
            choosing = false;
            EXPECT_GE(distance, 2.5f) << "frame " << frame;
        }
        if (!nowWalking && walking) {
            EXPECT_LE(distance, 1.0f) << "frame " << frame;
            EXPECT_EQ(elf.rb->velocity, Vec3{0.0f});
        }
        walking = nowWalking;
    }
    EXPECT_GT(walks, 20);
    EXPECT_GT(redraws, 10) << "the run never drew a destination too near";
    EXPECT_EQ(draws, walks + redraws + (choosing ? 1 : 0));
}

// While walking the body heads for the destination at its speed and turns towards it.
TEST_F(WalkerTest, AWalkHeadsStraightForTheDestinationAndTurnsThatWay) {
    RenaCenario& reindeer = AddWalker<RenaCenario>(Vec3{0.0f});
    reindeer.minMaxRuminando = platform::Vec2{0.1f, 0.1f};
    // Slow enough that even the shortest walk lasts past the turn checked below.
    reindeer.velocidade = 1.0f;
    Step();
    int frame = 0;
    while (!reindeer.animator->GetBool("andar") && frame++ < 600) Step();
    ASSERT_TRUE(reindeer.animator->GetBool("andar"));
    const Vec3 toward = platform::Normalize(reindeer.posDestino - reindeer.transform().Position());
    EXPECT_NEAR(platform::Distance(reindeer.rb->velocity, toward * reindeer.velocidade), 0.0f, 1e-4f);
    Step(80);
    ASSERT_TRUE(reindeer.animator->GetBool("andar"));
    const Vec3 now = platform::Normalize(reindeer.posDestino - reindeer.transform().Position());
    EXPECT_GT(glm::dot(now, toward), 0.999f) << "a straight line";
    EXPECT_GT(glm::dot(reindeer.transform().Forward(), now), 0.99f);
}

// A stop lasts its drawn time: the elf's two halves add up to it, the reindeer waits it whole.
TEST_F(WalkerTest, AStopLastsItsDrawnTime) {
    DuendeCenario& elf = AddElf(Vec3{-20.0f, 0.0f, 0.0f});
    RenaCenario& reindeer = AddWalker<RenaCenario>(Vec3{20.0f, 0.0f, 0.0f});
    struct Watch {
        PersonagemCenario* walker;
        const float* drawn;
        bool standing = true;
        bool wasWalking = false;
        int frames = 0;
        float stop = 0.0f;
        Vec3 destination{0.0f};
        int stops = 0;
    };
    Watch watches[] = {{&elf, &elf.tempoIdle}, {&reindeer, &reindeer.tempoRuminando}};
    Step();
    for (Watch& w : watches) {
        w.stop = *w.drawn;
        w.destination = w.walker->posDestino;
    }
    for (int frame = 0; frame < 8000; ++frame) {
        Step();
        for (Watch& w : watches) {
            if (w.standing) ++w.frames;
            // The first draw of a destination ends the stop.
            if (w.standing && w.walker->posDestino != w.destination) {
                EXPECT_NEAR(static_cast<float>(w.frames) * kFrame, w.stop, 2.5f * kFrame);
                ++w.stops;
                w.standing = false;
            }
            w.destination = w.walker->posDestino;
            const bool walking = w.walker->animator->GetBool("andar");
            if (w.wasWalking && !walking) {
                w.standing = true;
                w.frames = 0;
                w.stop = *w.drawn;
            }
            w.wasWalking = walking;
        }
    }
    EXPECT_GT(watches[0].stops, 5);
    EXPECT_GT(watches[1].stops, 5);
}

// With the time scale at 0 no stop ends and no walk goes on; time running again picks up.
TEST_F(WalkerTest, APausedGameFreezesStopsAndWalks) {
    DuendeCenario& elf = AddElf();
    RenaCenario& reindeer = AddWalker<RenaCenario>(Vec3{9.0f, 0.0f, 9.0f});
    elf.minMaxIdle = platform::Vec2{1.0f, 1.0f};
    reindeer.minMaxRuminando = platform::Vec2{1.0f, 1.0f};
    CountWaves(elf);
    Step();
    engine.GetTime().SetTimeScale(0.0f);
    Step(1200);
    for (PersonagemCenario* walker : std::initializer_list<PersonagemCenario*>{&elf, &reindeer}) {
        EXPECT_EQ(walker->posDestino, walker->startPos);
        EXPECT_FALSE(walker->animator->GetBool("andar"));
    }
    EXPECT_EQ(waves, 0);

    engine.GetTime().SetTimeScale(1.0f);
    Step(62);
    for (PersonagemCenario* walker : std::initializer_list<PersonagemCenario*>{&elf, &reindeer}) {
        EXPECT_NE(walker->posDestino, walker->startPos);
    }
    // Paused in the middle of a walk, the body stays where it is.
    for (int frame = 0; frame < 120 && !reindeer.animator->GetBool("andar"); ++frame) Step();
    ASSERT_TRUE(reindeer.animator->GetBool("andar"));
    Step(5);
    engine.GetTime().SetTimeScale(0.0f);
    const Vec3 at = reindeer.transform().Position();
    Step(300);
    EXPECT_EQ(reindeer.transform().Position(), at);
    EXPECT_TRUE(reindeer.animator->GetBool("andar"));
}

// The wave is the animator's trigger; the voice comes on top when there is one to play.
struct VoiceCase {
    const char* name;
    int clips;
    bool source;
};

class ElfVoiceTest : public WalkerTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(ElfVoiceTest, AnElfWavesWithOrWithoutAVoice) {
    const VoiceCase c = GetParam();
    DuendeCenario& elf = AddElf();
    elf.minMaxIdle = platform::Vec2{0.1f, 0.2f};
    for (int i = 0; i < c.clips; ++i) {
        elf.sons.push_back(std::make_shared<const platform::AudioClip>(
            platform::AudioClip::Silent("voz" + std::to_string(i), 2.0f, 8000)));
    }
    platform::AudioSource* voice = elf.aSource;
    if (!c.source) elf.aSource = nullptr;
    CountWaves(elf, voice);
    Step();
    for (int frame = 0; frame < 20000 && waves < 4; ++frame) Step();
    ASSERT_GE(waves, 4);
    for (std::size_t i = 0; i < playingAtWave.size(); ++i) {
        const bool speaks = c.clips > 0 && c.source;
        EXPECT_EQ(playingAtWave[i], speaks);
        if (speaks) {
            EXPECT_NE(std::find(elf.sons.begin(), elf.sons.end(), clipAtWave[i]), elf.sons.end());
        } else {
            EXPECT_EQ(clipAtWave[i], nullptr);
        }
    }
    EXPECT_FALSE(log.Contains("Audio source on 'personagem' has no clip to play"));
}

INSTANTIATE_TEST_SUITE_P(Voices, ElfVoiceTest,
                         ::testing::Values(VoiceCase{"NoClips", 0, true}, VoiceCase{"Clips", 3, true},
                                           VoiceCase{"ClipsButNoSource", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// About one stop in four has a wave; the reindeer never waves. The seed is fixed, so the count is
// the same on every run; the bounds are more than three standard deviations wide.
TEST_F(WalkerTest, AboutOneStopInFourEndsItsFirstHalfWithAWave) {
    DuendeCenario& elf = AddElf();
    elf.raioCaminhada = 2.0f;
    elf.minMaxIdle = platform::Vec2{0.05f, 0.1f};
    CountWaves(elf);
    RenaCenario& reindeer = AddWalker<RenaCenario>(Vec3{30.0f, 0.0f, 0.0f});
    reindeer.raioCaminhada = 2.0f;
    reindeer.minMaxRuminando = platform::Vec2{0.05f, 0.1f};
    int reindeerWaves = 0;
    reindeer.animator->OnTrigger.Subscribe([&](const std::string&) { ++reindeerWaves; });
    Step();
    int stops = 0;
    bool walking = false;
    bool wavedWhileWalking = false;
    for (int frame = 0; frame < 200000 && stops < 800; ++frame) {
        const int before = waves;
        Step();
        const bool nowWalking = elf.animator->GetBool("andar");
        if (nowWalking && !walking) ++stops;
        if (waves != before && nowWalking) wavedWhileWalking = true;
        walking = nowWalking;
    }
    ASSERT_EQ(stops, 800);
    EXPECT_GT(waves, 160);
    EXPECT_LT(waves, 240);
    EXPECT_FALSE(wavedWhileWalking);
    EXPECT_EQ(reindeerWaves, 0);
}

// Each reindeer wears one of the coats on its own copy of the material; the shared one is untouched.
TEST_F(WalkerTest, AReindeerWearsOneOfTheCoats) {
    std::vector<std::shared_ptr<platform::Texture>> coats;
    for (int i = 0; i < 3; ++i) coats.push_back(std::make_shared<platform::Texture>(2, 2, "pelagem"));
    auto shared = std::make_shared<platform::Material>("rena");
    std::vector<RenaCenario*> herd;
    for (int i = 0; i < 12; ++i) {
        RenaCenario& reindeer = AddWalker<RenaCenario>(Vec3{static_cast<float>(i) * 20.0f, 0.0f, 0.0f});
        Build([&] {
            auto& coat = reindeer.gameObject().AddComponent<platform::SkinnedMeshRenderer>();
            coat.SetSharedMaterial(shared);
            reindeer.meshRenderer = &coat;
        });
        reindeer.texturas = coats;
        herd.push_back(&reindeer);
    }
    // Without coats or a body there is nothing to dress, and it walks all the same.
    RenaCenario& bare = AddWalker<RenaCenario>(Vec3{-50.0f, 0.0f, 0.0f});
    bare.minMaxRuminando = platform::Vec2{0.1f, 0.1f};
    Step();
    std::set<platform::Texture*> worn;
    for (RenaCenario* reindeer : herd) {
        const auto& texture = reindeer->meshRenderer->SharedMaterial()->mainTexture;
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(std::find(coats.begin(), coats.end(), texture), coats.end());
        worn.insert(texture.get());
    }
    EXPECT_GE(worn.size(), 2u);
    EXPECT_EQ(shared->mainTexture, nullptr);
    Step(10);
    EXPECT_NE(bare.posDestino, bare.startPos);
}

}  // namespace
}  // namespace tolvane::scenery_test
