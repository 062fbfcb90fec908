#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/bot_player.hpp"
#include "content/content.hpp"
#include "content/level_catalog.hpp"
#include "content/level_scene.hpp"
#include "content/scenery_placement.hpp"
#include "match/game_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/services/services.hpp"
#include "progress/player_status_game.hpp"
#include "scenery/duende_cenario.hpp"
#include "scenery/fantasma.hpp"
#include "support/test_support.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 7;

// What one match of the bot on a level ends with.
struct Outcome {
    int score = 0;
    int coins = 0;
    std::uint64_t sceneryAfter = 0;  // the scenery generator's next draw when the match ended
};

// One match on the shipped level, played by the bot with a fixed seed and frame time until it ends.
Outcome PlayOneMatch(const LevelTheme& theme, const LevelParts& parts = {}) {
    platform::test_support::LogCapture log;
    platform::HeadlessBackend backend;
    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    engine.SetBackend(&backend);
    engine.GetRandom().Seed(kSeed);
    RegisterContent(engine);
    engine.RegisterScene(std::string(theme.name),
                         [&theme, &parts](platform::Engine& e) { BuildLevel(e, theme, parts); });
    EXPECT_TRUE(engine.LoadSceneImmediately(std::string(theme.name)));

    app::BotPlayer bot(engine, {.delay = 0.3f, .miss = 0.03f, .seed = 3});
    Outcome outcome;
    for (int frame = 0; frame < 60 * 180; ++frame) {
        bot.BeforeFrame();
        engine.Step(kFrame);
        if (auto* status = engine.FindObjectOfType<tolvane::PlayerStatusGame>())
            outcome.coins = status->GetMoedasColetadas();
        tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
        if (gm != nullptr && gm->gameOver) {
            outcome.score = gm->Pontuacao();
            outcome.sceneryAfter = engine.GetSceneryRandom().NextBits();
            return outcome;
        }
    }
    ADD_FAILURE() << theme.name << ": the match did not end";
    return outcome;
}

// What the bot scores and collects on each level with seed 7. A change to these means a seed
// no longer gives the match it gave: say so where the change lands.
struct Pinned {
    const char* level;
    int score;
    int coins;
};

class SeededMatchTest : public ::testing::TestWithParam<Pinned> {};

TEST_P(SeededMatchTest, TheBotScoresAndCollectsWhatTheSeedGives) {
    const Pinned pinned = GetParam();
    const LevelTheme* theme = FindLevelTheme(pinned.level);
    ASSERT_NE(theme, nullptr);
    const Outcome outcome = PlayOneMatch(*theme);
    EXPECT_EQ(outcome.score, pinned.score);
    EXPECT_EQ(outcome.coins, pinned.coins);
}

// A prop more in the background: a wandering elf and a ghost, which draw chance all match long.
void AddOneMoreProp(platform::Engine& engine) {
    platform::GameObject& elf = engine.CreateObject("DuendeExtra");
    elf.transform().SetPosition(platform::Vec3{6.0f, 0.0f, -12.0f});
    auto& walker = elf.AddComponent<tolvane::DuendeCenario>();
    walker.rb = &elf.AddComponent<platform::Rigidbody>();
    walker.animator = &elf.AddComponent<platform::Animator>();
    walker.aSource = &elf.AddComponent<platform::AudioSource>();
    walker.aSource->playOnAwake = false;
    walker.minMaxIdle = platform::Vec2{0.2f, 0.5f};
    engine.CreateObject("FantasmaExtra").AddComponent<tolvane::Fantasma>();
}

TEST_P(SeededMatchTest, AddingAPropLeavesTheMatchAsItWas) {
    const LevelTheme* theme = FindLevelTheme(GetParam().level);
    ASSERT_NE(theme, nullptr);
    const Outcome shipped = PlayOneMatch(*theme);
    LevelParts parts;
    parts.scenery = [](platform::Engine& engine, const LevelTheme& t) {
        AddScenery(engine, t);
        AddOneMoreProp(engine);
    };
    const Outcome withProp = PlayOneMatch(*theme, parts);
    // The prop did draw: the scenery's generator stands elsewhere at the end.
    EXPECT_NE(withProp.sceneryAfter, shipped.sceneryAfter);
    EXPECT_EQ(withProp.score, shipped.score);
    EXPECT_EQ(withProp.coins, shipped.coins);
}

INSTANTIATE_TEST_SUITE_P(Levels, SeededMatchTest,
                         ::testing::Values(Pinned{"Shopping", 86, 118}, Pinned{"Porto", 86, 111},
                                           Pinned{"Militar", 86, 111}, Pinned{"Halloween", 86, 118},
                                           Pinned{"Natal", 65, 43}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace content
