#ifdef TOLVANE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/level_manager.hpp"
#include "content/content.hpp"
#include "match/game_manager.hpp"
#include "match/slot.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selection_rim.hpp"
#include "sdl_test_support.hpp"

namespace content {
namespace {

using platform::sdl_test::At;
using platform::sdl_test::Rgb;
using tolvane::MainMenuManager;

double Luminance(Rgb p) {
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A widget a gamepad selects, on which scene, and how the scene is brought to show it.
struct RimCase {
    const char* name;
    const char* widget;
    const char* scene = "Menu";
    std::function<void(platform::Engine&)> open;
    std::optional<bool> night = std::nullopt;  // a level by night or by day
};

void PrintTo(const RimCase& c, std::ostream* out) {
    *out << c.name;
}

// The menu's controller, for cases that open one of its screens.
std::function<void(platform::Engine&)> OnMenu(std::function<void(MainMenuManager&)> open) {
    return [open = std::move(open)](platform::Engine&) {
        MainMenuManager* menu = MainMenuManager::GetInstance();
        ASSERT_NE(menu, nullptr);
        open(*menu);
    };
}

class SelectionRimTest : public platform::sdl_test::SdlFixture,
                         public ::testing::WithParamInterface<RimCase> {
  protected:
    void SetUp() override { Open(platform::sdl_test::SmallWindow(1280, 720)); }

    // Loads the case's scene, a level by the night or the day it asks for.
    void LoadScene(const RimCase& c) {
        if (!c.night) {
            ASSERT_TRUE(engine->LoadSceneImmediately(c.scene));
            return;
        }
        bool found = false;
        for (std::uint64_t seed = 1; seed < 40 && !found; ++seed) {
            engine->GetRandom().Seed(seed);
            ASSERT_TRUE(engine->LoadSceneImmediately(c.scene));
            found = tolvane::LevelManager::EstaNoite() == *c.night;
        }
        ASSERT_TRUE(found) << (*c.night ? "no night" : "no day");
    }
};

// On the screens the game ships, the selected widget is drawn with a rim that stands out at 3:1 or
// more against what the same pixels show while the mouse steers (no rim), across the rim's whole ring.
TEST_P(SelectionRimTest, TheSelectedWidgetsRimStandsOutAtThreeToOne) {
    ASSERT_TRUE(backend);
    RegisterContent(*engine);
    LoadScene(GetParam());
    Step(90);  // the scene's opening wipe is over (a pause would hold it half way)
    GetParam().open(*engine);
    Step(90);  // windows, the camera and the final screen's stars settle
    platform::GameObject* widget = engine->FindObject(GetParam().widget);
    ASSERT_NE(widget, nullptr);
    platform::EventSystem* events = platform::EventSystem::Current(*engine);
    ASSERT_NE(events, nullptr);
    events->SetSelectedGameObject(widget);
    const platform::FramePixels plain = Capture();

    // A key steers: the rim shows (Tab does nothing on any of these screens).
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_TAB;
    SDL_PushEvent(&key);
    const platform::FramePixels marked = Capture();
    ASSERT_EQ(events->CurrentSelectedGameObject(), widget);

    const auto rect = platform::ComputeScreenRect(*widget, engine->GetScreen());
    ASSERT_TRUE(rect);
    const float unit = rect->scaleFactor;
    const float inner = platform::SelectionRim::kGap * unit + 1.0f;
    const float outer =
        (platform::SelectionRim::kGap + platform::SelectionRim::kBand + platform::SelectionRim::kEdge) *
            unit -
        1.0f;
    const platform::Rect box = rect->windowPixels;
    std::vector<double> contrasts;
    for (int y = static_cast<int>(box.min.y - outer); y <= static_cast<int>(box.max.y + outer); ++y) {
        for (int x = static_cast<int>(box.min.x - outer); x <= static_cast<int>(box.max.x + outer); ++x) {
            const float dx = std::max({box.min.x - x, x - box.max.x, 0.0f});
            const float dy = std::max({box.min.y - y, y - box.max.y, 0.0f});
            const float away = std::max(dx, dy);
            if (away < inner || away > outer || x < 0 || y < 0 || x >= 1280 || y >= 720) continue;
            contrasts.push_back(Contrast(At(plain, x, y), At(marked, x, y)));
        }
    }
    ASSERT_GT(contrasts.size(), 400u);
    std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
    EXPECT_GE(contrasts[contrasts.size() / 2], 3.0) << "median contrast on the rim";
}

std::string CaseName(const ::testing::TestParamInfo<RimCase>& info) {
    std::string name = info.param.widget;
    if (info.param.night) name += *info.param.night ? "AtNight" : "ByDay";
    return name;
}

INSTANTIATE_TEST_SUITE_P(Menu, SelectionRimTest,
                         ::testing::Values(RimCase{"the play button", "btConfirmar", "Menu",
                                                   OnMenu([](MainMenuManager&) {})},
                                           RimCase{"the carousel's arrow", "btDireita", "Menu",
                                                   OnMenu([](MainMenuManager& m) { m.TrocarSelecao(1); })},
                                           RimCase{"the options close button", "btFecharOpcoes", "Menu",
                                                   OnMenu([](MainMenuManager& m) { m.AbrirMenuOpcoes(); })},
                                           RimCase{"the About screen's button", "btSeguirNoTwitter", "Menu",
                                                   OnMenu([](MainMenuManager& m) {
                                                       m.AbrirMenuOpcoes();
                                                       m.AbrirTelaSobre();
                                                   })}),
                         CaseName);

// The match's own screens, over Natal's snow (the brightest ground) by day and by night.
void Pause(platform::Engine&) {
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->slots.empty());
    gm->ProcessarInput(gm->slots.front()->GetDirecao());  // the match starts with a right answer
    gm->PauseToggle();
    ASSERT_TRUE(tolvane::GameManager::JogoEmPausa());
}
void EndTheMatch(platform::Engine&) {
    tolvane::GameManager* gm = tolvane::GameManager::GetInstance();
    ASSERT_NE(gm, nullptr);
    gm->Errou(tolvane::MotivoGameOver::LADO_ERRADO);
}

INSTANTIATE_TEST_SUITE_P(
    Match, SelectionRimTest,
    ::testing::Values(
        RimCase{"the pause panel's sound switch by day", "toggleAudio", "Natal", Pause, false},
        RimCase{"the pause panel's sound switch at night", "toggleAudio", "Natal", Pause, true},
        RimCase{"the pause panel's menu button by day", "menuDoEmPausa", "Natal", Pause, false},
        RimCase{"the final screen's play again by day", "jogarDeNovo", "Natal", EndTheMatch, false},
        RimCase{"the final screen's play again at night", "jogarDeNovo", "Natal", EndTheMatch, true},
        RimCase{"the final screen's menu button at night", "menu", "Natal", EndTheMatch, true}),
    CaseName);

}  // namespace
}  // namespace content

#endif
