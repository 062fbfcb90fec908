#ifdef TOLVANE_HAS_WINDOW

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ui_audio_helper.hpp"
#include "content/content.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "sdl_test_support.hpp"
#include "support/test_support.hpp"

namespace content {
namespace {

using platform::sdl_test::ScopedEnv;
using tolvane::MainMenuManager;
using tolvane::UIAudioHelper;

// The device's stream: what SdlAudio opens the mixer with (signed 16-bit, two channels).
constexpr int kDeviceRate = 22050;
constexpr int kDeviceFrameBytes = 4;
// A sample this loud against the sound's loudest counts as heard; quieter is the clip's own fade, and
// the level of both sides cancels out (the mixer plays at the source's and the listener's volume).
constexpr float kAudible = 0.05f;

// The stretch of a clip that is louder than kAudible, in seconds.
double AudibleSeconds(const platform::AudioClip& clip) {
    float peak = 0.0f;
    for (std::size_t f = 0; f < clip.FrameCount(); ++f) {
        for (int c = 0; c < clip.Channels(); ++c) peak = std::max(peak, std::fabs(clip.Sample(f, c)));
    }
    std::size_t first = clip.FrameCount();
    std::size_t last = 0;
    for (std::size_t f = 0; f < clip.FrameCount(); ++f) {
        for (int c = 0; c < clip.Channels(); ++c) {
            if (std::fabs(clip.Sample(f, c)) < kAudible * peak) continue;
            first = std::min(first, f);
            last = f;
        }
    }
    return first > last ? 0.0 : static_cast<double>(last - first + 1) / clip.SampleRate();
}

// The stretch of the device's stream from byte `from` on that is louder than kAudible, in seconds.
double AudibleSeconds(const std::string& stream, std::size_t from) {
    const auto level = [&stream](std::size_t at) {
        std::int16_t left = 0;
        std::int16_t right = 0;
        std::memcpy(&left, stream.data() + at, 2);
        std::memcpy(&right, stream.data() + at + 2, 2);
        return std::max(std::abs(int{left}), std::abs(int{right}));
    };
    const std::size_t start = from - from % kDeviceFrameBytes;
    int peak = 0;
    for (std::size_t at = start; at + kDeviceFrameBytes <= stream.size(); at += kDeviceFrameBytes)
        peak = std::max(peak, level(at));
    std::size_t first = 0;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t at = start; at + kDeviceFrameBytes <= stream.size(); at += kDeviceFrameBytes) {
        if (peak == 0 || static_cast<float>(level(at)) < kAudible * static_cast<float>(peak)) continue;
        if (!any) first = at;
        any = true;
        last = at;
    }
    return any ? static_cast<double>((last - first) / kDeviceFrameBytes + 1) / kDeviceRate : 0.0;
}

// A menu sound, played by the game's own handler, and the clip it plays.
struct MenuSound {
    const char* name;
    std::function<void(MainMenuManager&)> play;
    std::function<std::shared_ptr<const platform::AudioClip>(MainMenuManager&)> clip;
};

struct SoundCase {
    MenuSound sound;
    float frameTime;
};

void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.sound.name << " at " << std::lround(1.0f / c.frameTime) << " fps";
}

class UiSoundsOnTheDeviceTest : public platform::sdl_test::SdlFixture,
                                public ::testing::WithParamInterface<SoundCase> {
  protected:
    void SetUp() override {}
};

// The menu's short sounds reach the sound device whole: the game's clock ends a clip once its
// counted frame time reaches the clip's length, yet the device, a buffer behind and at its own pace,
// plays on to the end. Here the frames take no real time at all, the worst case of that lag, and the
// disk driver writes what the device played.
TEST_P(UiSoundsOnTheDeviceTest, PlaysItsWholeLength) {
    const SoundCase& param = GetParam();
    platform::test_support::TempFolder folder;
    const auto file = folder / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string().c_str());
    auto options = platform::sdl_test::SmallWindow();
    options.audio = true;
    Open(options);
    ASSERT_TRUE(backend);
    ASSERT_EQ(backend->AudioDriver(), "disk");
    RegisterContent(*engine);

    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    for (int i = 0; i < 5; ++i) engine->Step(param.frameTime);
    MainMenuManager* menu = MainMenuManager::GetInstance();
    UIAudioHelper* helper = UIAudioHelper::GetInstance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(helper, nullptr);
    // Only the sound under test is heard: the music and the rest are switched off (a disabled
    // source stops and cannot be played).
    for (platform::AudioSource* source : engine->FindObjectsOfType<platform::AudioSource>(true)) {
        if (source != helper->audioSrc && source != menu->alterarTema) source->SetEnabled(false);
    }
    const auto step = [&] { engine->Step(param.frameTime); };
    const auto clip = param.sound.clip(*menu);
    ASSERT_NE(clip, nullptr);
    const double length = AudibleSeconds(*clip);
    ASSERT_GT(length, 0.03);

    // Wait (bounded) for the device to run and play a while of silence since the music went (the file
    // is written through a buffer, so its end lags the stream), then play from where it has got to.
    // A few frames stop the switched-off sources; the wait itself runs no game time, or on a slow
    // machine the menu would be many seconds further on and playing sounds of its own.
    for (int i = 0; i < 5; ++i) step();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::size_t quiet =
        platform::test_support::ReadFile(file).size() + kDeviceRate * kDeviceFrameBytes / 2;
    while (platform::test_support::ReadFile(file).size() < quiet &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::size_t from = platform::test_support::ReadFile(file).size();
    param.sound.play(*menu);
    // The game's clock runs well past the clip's end in no time.
    const int frames = static_cast<int>(std::ceil((clip->Length() + 0.2) / param.frameTime));
    for (int i = 0; i < frames; ++i) step();
    // Then the device catches up: its stream reaches past the sound, with room for its buffer.
    const std::size_t enough =
        from + static_cast<std::size_t>((clip->Length() + 0.5) * kDeviceRate) * kDeviceFrameBytes;
    std::string stream;
    do {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stream = platform::test_support::ReadFile(file);
    } while (stream.size() < enough && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(5));
    ASSERT_GE(stream.size(), enough) << "the device did not play on";
    const double heard = AudibleSeconds(stream, from);
    // A resampling step's rounding, at most.
    EXPECT_NEAR(heard, length, 0.005) << "heard " << heard << " s of a " << length << " s sound";
}

const MenuSound kSounds[] = {
    {"the click", [](MainMenuManager&) { UIAudioHelper::ClickBotao(); },
     [](MainMenuManager&) { return UIAudioHelper::GetInstance()->clickBotao; }},
    {"the shadows checkbox", [](MainMenuManager& menu) { menu.CheckboxSombras(true); },
     [](MainMenuManager& menu) { return menu.checkboxTrueAc; }},
    {"the sound checkbox", [](MainMenuManager& menu) { menu.CheckboxVibrar(false); },
     [](MainMenuManager& menu) { return menu.checkboxFalseAc; }},
    {"the carousel move", [](MainMenuManager& menu) { menu.TrocarSelecao(1); },
     [](MainMenuManager& menu) { return menu.alterarTema->clip; }},
};

std::vector<SoundCase> Cases() {
    std::vector<SoundCase> cases;
    for (const MenuSound& sound : kSounds) {
        for (float frameTime : {1.0f / 60.0f, 1.0f / 30.0f}) cases.push_back({sound, frameTime});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MenuSounds, UiSoundsOnTheDeviceTest, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace content

#endif
