#include "base/ui_audio_helper.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ui_audio_helper_template.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "sound_fixture.hpp"

namespace tolvane {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UiSounds : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};

    int HelpersAlive() const {
        return static_cast<int>(engine.FindObjectsOfType<UIAudioHelper>(true).size());
    }
};

TEST_F(UiSounds, OneHelperServesTheWholeRunAcrossSceneLoads) {
    test::RegisterTestSounds(engine);
    engine.RegisterScene("Menu", [](platform::Engine&) {});
    engine.RegisterScene("Porto", [](platform::Engine& e) {
        // A copy placed in a scene never replaces the one already serving.
        e.CreateObject("Placed").AddComponent<UIAudioHelper>();
    });
    engine.LoadSceneImmediately("Menu");

    UIAudioHelper* first = UIAudioHelper::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UIAudioHelper::GetInstance(), first) << "a second call makes no second copy";
    EXPECT_EQ(HelpersAlive(), 1);

    engine.LoadScene("Porto");
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(UIAudioHelper::GetInstance(), first) << "survives the load, and the placed copy gave way";
    EXPECT_EQ(HelpersAlive(), 1);
    EXPECT_EQ(engine.FindObjectIncludingInactive("Placed"), nullptr);
}

TEST_F(UiSounds, AHelperPlacedInTheFirstSceneServesWithoutATemplate) {
    engine.RegisterScene("Boot",
                         [](platform::Engine& e) { e.CreateObject("Placed").AddComponent<UIAudioHelper>(); });
    engine.LoadSceneImmediately("Boot");
    ASSERT_NE(UIAudioHelper::GetInstance(), nullptr);
    EXPECT_EQ(&UIAudioHelper::GetInstance()->gameObject(), engine.FindObject("Placed"));
    EXPECT_TRUE(UIAudioHelper::GetInstance()->gameObject().SurvivesSceneLoads());
}

TEST_F(UiSounds, WithoutTheTemplateThereIsNoHelperAndNothingPlays) {
    EXPECT_EQ(UIAudioHelper::GetInstance(), nullptr);
    UIAudioHelper::ClickBotao();
    UIAudioHelper::GanharEstrela();
    UIAudioHelper::Pausar();
    UIAudioHelper::TocarClipe(test::LongClip("coin"));
    EXPECT_EQ(UIAudioHelper::GetTrilhaAudioSource(), nullptr);
    EXPECT_TRUE(engine.GetAudio().ActiveOneShots().empty());
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(UiSounds, TheSharedSourceCutsShortWhatItPlayed) {
    test::RegisterTestSounds(engine);
    UIAudioHelper* helper = UIAudioHelper::GetInstance();
    ASSERT_NE(helper, nullptr);
    platform::AudioSource& source = *helper->audioSrc;

    struct Case {
        void (*play)();
        std::string clip;
        float volume;
    };
    const Case cases[] = {
        {[] { UIAudioHelper::TocarClipe(test::LongClip("coin")); }, "coin", 1.0f},
        {[] { UIAudioHelper::AlternarBotoesUI(); }, "move", 0.7f},
        {[] { UIAudioHelper::ClickBotao(); }, "click", 1.0f},
    };
    for (const Case& c : cases) {
        c.play();
        ASSERT_NE(source.clip, nullptr);
        EXPECT_EQ(source.clip->Name(), c.clip);
        EXPECT_FLOAT_EQ(source.Volume(), c.volume) << c.clip;
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f) << "from the beginning";
        engine.Step(kFrame);
    }
    EXPECT_TRUE(engine.GetAudio().ActiveOneShots().empty());
}

TEST_F(UiSounds, OneShotsPlayAtTheMainCameraAndOverlap) {
    test::RegisterTestSounds(engine);
    engine.Build([&] {
        platform::GameObject& camera = engine.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
        camera.transform().SetPosition(platform::Vec3{3.0f, 4.0f, -10.0f});
    });
    struct Case {
        void (*play)();
        std::string clip;
        float volume;
    };
    const Case cases[] = {
        {&UIAudioHelper::GanharEstrela, "star", 1.0f},    {&UIAudioHelper::SequenciaMoedas, "coins", 1.0f},
        {&UIAudioHelper::MaosInstrutivas, "hands", 0.5f}, {&UIAudioHelper::Pausar, "pause", 0.5f},
        {&UIAudioHelper::Retomar, "resume", 0.5f},
    };
    for (const Case& c : cases) c.play();
    UIAudioHelper::TocarClipeAtPoint(test::LongClip("unlock"));
    UIAudioHelper::TocarClipeAtPoint(nullptr);

    const auto& shots = engine.GetAudio().ActiveOneShots();
    ASSERT_EQ(shots.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shots[i].clip->Name(), cases[i].clip);
        EXPECT_FLOAT_EQ(shots[i].volume, cases[i].volume) << cases[i].clip;
        EXPECT_EQ(shots[i].position, (platform::Vec3{3.0f, 4.0f, -10.0f}));
    }
    EXPECT_EQ(shots[5].clip->Name(), "unlock");
    EXPECT_FLOAT_EQ(shots[5].volume, 1.0f);
    EXPECT_FALSE(UIAudioHelper::GetInstance()->audioSrc->IsPlaying())
        << "one-shots leave the shared source alone";
}

TEST_F(UiSounds, MissingClipsPlayNothing) {
    engine.RegisterTemplate(UIAudioHelper::kTemplatePath,
                            platform::Template("UIAudioHelper", [](platform::GameObject& root) {
                                auto& helper = root.AddComponent<UIAudioHelper>();
                                helper.audioSrc = &root.AddComponent<platform::AudioSource>();
                                helper.audioSrc->playOnAwake = false;
                            }));
    for (void (*play)() : {&UIAudioHelper::GanharEstrela, &UIAudioHelper::SequenciaMoedas,
                           &UIAudioHelper::MaosInstrutivas, &UIAudioHelper::Pausar, &UIAudioHelper::Retomar,
                           &UIAudioHelper::AlternarBotoesUI, &UIAudioHelper::ClickBotao}) {
        play();
    }
    EXPECT_TRUE(engine.GetAudio().ActiveOneShots().empty());
    EXPECT_FALSE(UIAudioHelper::GetInstance()->audioSrc->IsPlaying());
    EXPECT_EQ(UIAudioHelper::GetTrilhaAudioSource(), nullptr);
}

TEST_F(UiSounds, TheGamesTemplateStartsTheDefaultMusicLooping) {
    content::RegisterUiAudioHelper(engine);
    UIAudioHelper* helper = UIAudioHelper::GetInstance();
    ASSERT_NE(helper, nullptr);
    platform::AudioSource* music = UIAudioHelper::GetTrilhaAudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_GT(music->Volume(), 0.0f);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_GT(music->clip->Length(), 5.0f);

    for (const auto& clip :
         {helper->clickBotao, helper->ganharEstrela, helper->sequenciaMoedas, helper->maosInstrutivas,
          helper->pausar, helper->retomar, helper->alternarBotoesUI}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.0f) << clip->Name();
    }
    // The coin sound lasts as long as the count-up it goes with.
    EXPECT_NEAR(helper->sequenciaMoedas->Length(), 1.0f, 0.1f);

    UIAudioHelper::ClickBotao();
    EXPECT_TRUE(music->IsPlaying()) << "a click never cuts the music";
}

}  // namespace
}  // namespace tolvane
