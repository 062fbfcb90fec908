#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/content.hpp"
#include "content/menu_sounds.hpp"
#include "content/ui_audio_helper_template.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace platform::races {
namespace {

using Clip = std::shared_ptr<const AudioClip>;

bool SameSamples(const Clip& a, const Clip& b) {
    if (!a || !b || a->Name() != b->Name() || a->FrameCount() != b->FrameCount()) return false;
    const auto x = a->FloatSamples();
    const auto y = b->FloatSamples();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

std::vector<Clip> UiClips(const content::UiSounds& s) {
    return {s.clickBotao, s.ganharEstrela, s.sequenciaMoedas,  s.maosInstrutivas,
            s.pausar,     s.retomar,       s.alternarBotoesUI, s.music};
}

std::vector<Clip> MenuClips(const content::MenuSounds& s) {
    return {s.selectionMove, s.levelChosen, s.unlock, s.gift, s.checkboxOn, s.checkboxOff};
}

// What each bank hands over when nothing made them in the background: made in place.
struct InPlace {
    std::vector<Clip> ui;
    std::vector<Clip> menu;
};

InPlace MadeInPlace() {
    const Engine fresh{nullptr};  // a new run: the banks start empty
    return {UiClips(content::UiSoundBank::Get()), MenuClips(content::MenuSoundBank::Get())};
}

// The sounds the program starts making at start-up, asked for at once (before the making is
// surely done): the same samples as sounds made in place, made once for the run however often
// they are asked for, and made again in a new run.
TEST(RacesSoundBanks, SoundsMadeInTheBackgroundMatchTheOnesMadeInPlaceAndAreMadeOnce) {
    const InPlace expected = MadeInPlace();
    const Engine engine{nullptr};
    content::StartMakingSounds();
    const std::vector<Clip> ui = UiClips(content::UiSoundBank::Get());
    const std::vector<Clip> menu = MenuClips(content::MenuSoundBank::Get());
    ASSERT_EQ(ui.size(), expected.ui.size());
    for (std::size_t i = 0; i < ui.size(); ++i) {
        EXPECT_TRUE(SameSamples(ui[i], expected.ui[i])) << expected.ui[i]->Name();
        EXPECT_NE(ui[i], expected.ui[i]) << "a new run makes its own";
    }
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_TRUE(SameSamples(menu[i], expected.menu[i])) << expected.menu[i]->Name();
    }
    content::StartMakingSounds();  // started again: nothing is made twice
    EXPECT_EQ(UiClips(content::UiSoundBank::Get()), ui);
    EXPECT_EQ(MenuClips(content::MenuSoundBank::Get()), menu);
}

}  // namespace
}  // namespace platform::races
