#include "monkey/monkey_player.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/game_info.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/doubles/fake_host_activity.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tolvane::monkey {

// How often each kind of mischief happens, as chances per frame at 60 frames a second. During a
// running match it is rare, so matches last; elsewhere (menus, pauses, final screens) it is common.
struct Mischief {
    float key;
    float tap;
    float escape;
    float background;
    float gamepad;
    float sceneChange;
    float clickWidget;
    float resize;  // the window changes size or the device turns
};

namespace {

constexpr Mischief kInMatch{0.001f, 0.0005f, 0.0004f, 0.0003f, 0.0003f, 1.0f / (60.0f * 180.0f),
                            0.0f,   0.0001f};
constexpr Mischief kInMenu{0.01f, 0.005f, 0.002f, 0.0015f, 0.001f, 1.0f / (60.0f * 12.0f), 0.03f, 0.0005f};
constexpr Mischief kElsewhere{0.01f, 0.005f, 0.002f, 0.0015f, 0.001f, 1.0f / (60.0f * 45.0f), 0.03f, 0.0005f};
constexpr int kMaxGamepads = 2;
// Phones both ways round, a television, a small tablet.
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {800, 480}, {2400, 1080}};

const char* const kHostCommandVideo = "\"cmd\":\"6\"";
const char* const kHostCommandInterstitial = "\"cmd\":\"7\"";

bool RunningMatch(const GameManager* gm) {
    return gm != nullptr && gm->setupCompleto && !gm->gameOver && !gm->saindoDoGameOver &&
           !GameManager::JogoEmPausa();
}

// The centre of a widget in window pixels, as a finger would find it.
std::optional<platform::Vec2> CentreOf(const platform::Engine& engine, const platform::GameObject& object) {
    const std::optional<platform::ScreenRect> rect = platform::ComputeScreenRect(object, engine.GetScreen());
    if (!rect) return std::nullopt;
    return rect->windowPixels.Center();
}

}  // namespace

MonkeyPlayer::MonkeyPlayer(std::uint64_t seed, std::vector<std::string> scenes)
    : random_(seed * 0x9E3779B97F4A7C15ull + 0x4D4F4E4Bull), scenes_(std::move(scenes)) {}

void MonkeyPlayer::NewEngine() {
    nextAnswer_ = 0.0;
    nextSkillChange_ = 0.0;
    resumeAt_ = -1.0;
    hostSeen_ = 0;
    hostAnswers_.clear();
    lastScene_.clear();
    gamepads_ = 0;
}

void MonkeyPlayer::BeforeFrame(platform::Engine& engine, platform::HeadlessBackend& backend) {
    platform::Services& services = engine.GetServices();
    const double now = engine.GetTime().UnscaledTime();
    if (auto host = std::dynamic_pointer_cast<platform::FakeHostActivity>(services.host))
        AnswerHost(*host, now);
    if (engine.ActiveSceneName() != lastScene_) {
        lastScene_ = engine.ActiveSceneName();
        if (auto http = std::dynamic_pointer_cast<platform::FakeHttpClient>(services.http)) {
            VaryTimeService(engine, *http);
        }
    }

    // In the background nothing is pressed; frames go on as the system allows.
    if (resumeAt_ >= 0.0) {
        if (now < resumeAt_) return;
        engine.SetApplicationPaused(false);
        resumeAt_ = -1.0;
        ++actions_;
    }
    if (now >= nextSkillChange_) {
        // Long stretches of near-perfect play reach the later steps of the bar's ramp; poor ones
        // end matches on the wrong side.
        const float roll = random_.Value();
        if (roll < 0.45f) {
            skill_ = 1.0f;
            pace_ = {0.07f, 0.2f};
        } else if (roll < 0.8f) {
            skill_ = 0.99f;
            pace_ = {0.1f, 0.25f};
        } else {
            skill_ = 0.8f;
            pace_ = {0.15f, 0.6f};
        }
        nextSkillChange_ = now + random_.Range(30.0f, 120.0f);
    }

    const GameManager* gm = GameManager::GetInstance();
    const bool running = RunningMatch(gm);
    const Mischief& odds = running ? kInMatch : engine.ActiveSceneName() == "Menu" ? kInMenu : kElsewhere;
    if (running && now >= nextAnswer_) Answer(engine);
    if (!running && random_.Value() < odds.clickWidget) ClickSomething(engine);
    Chaos(engine, backend, odds);
}

void MonkeyPlayer::Answer(platform::Engine& engine) {
    const GameManager* gm = GameManager::GetInstance();
    nextAnswer_ = engine.GetTime().UnscaledTime() + random_.Range(pace_.first, pace_.second);
    if (gm->slots.empty()) return;
    // The controls not inverted, the right button answers a left-facing entry.
    const bool faceLeft = gm->slots.front()->GetDirecao() == Direcao::ESQUERDA;
    bool right = PlayerControls::controlesInvertidos ? faceLeft : !faceLeft;
    if (random_.Value() > skill_) right = !right;
    ++answers_;
    ++actions_;

    const float how = random_.Value();
    if (how < 0.3f && GameInfo::UsandoGamepad()) {
        engine.GetScriptedInput().PushHorizontalAxis(right ? 1.0f : -1.0f);
    } else if (how < 0.65f) {
        const bool arrows = random_.Value() < 0.5f;
        engine.GetScriptedInput().PressKey(right ? (arrows ? platform::Key::RightArrow : platform::Key::D)
                                                 : (arrows ? platform::Key::LeftArrow : platform::Key::A));
    } else {
        const platform::Button* button = platform::FindButton(engine, right ? "btDireita" : "btEsquerda");
        if (button == nullptr) return;
        if (const auto at = CentreOf(engine, button->gameObject()))
            engine.GetScriptedInput().PointerPress(*at);
    }
}

void MonkeyPlayer::ClickSomething(platform::Engine& engine) {
    const GameManager* gm = GameManager::GetInstance();
    // A paused player mostly comes back; one at the final screen mostly plays again.
    if (gm != nullptr && GameManager::JogoEmPausa() && random_.Value() < 0.8f) {
        engine.GetScriptedInput().PressKey(platform::Key::Escape);
        ++actions_;
        return;
    }
    // Whatever a player could press now, on every live canvas.
    const std::vector<platform::GameObject*> widgets = platform::PressableWidgets(engine);
    if (widgets.empty()) return;
    platform::GameObject* choice =
        widgets[static_cast<std::size_t>(random_.Range(0, static_cast<int>(widgets.size())))];
    if (gm != nullptr && gm->gameOver && random_.Value() < 0.5f) {
        const auto again = std::find_if(widgets.begin(), widgets.end(), [](const platform::GameObject* w) {
            return w->Name() == "jogarDeNovo";
        });
        if (again != widgets.end()) choice = *again;
    }
    platform::GameObject& widget = *choice;
    ++actions_;
    // Mostly a tap where it is drawn, so whatever lies over it takes the tap instead; sometimes
    // straight on the widget, as a controller's submit would.
    if (random_.Value() < 0.7f) {
        if (const auto at = CentreOf(engine, widget)) {
            engine.GetScriptedInput().PointerPress(*at);
            return;
        }
    }
    if (auto* selectable = widget.GetComponent<platform::Selectable>()) selectable->Click();
}

void MonkeyPlayer::Chaos(platform::Engine& engine, platform::HeadlessBackend& backend, const Mischief& odds) {
    if (random_.Value() < odds.key) {
        const auto key = static_cast<platform::Key>(random_.Range(0, static_cast<int>(platform::Key::Count)));
        engine.GetScriptedInput().PressKey(key);
        ++actions_;
    }
    if (random_.Value() < odds.tap) {
        engine.GetScriptedInput().PointerPress(
            platform::Vec2{random_.Range(0.0f, static_cast<float>(backend.ScreenWidth())),
                           random_.Range(0.0f, static_cast<float>(backend.ScreenHeight()))},
            random_.Range(0, 3));
        ++actions_;
    }
    if (random_.Value() < odds.escape) {
        // The pause keys, or the pause button where it is drawn.
        const float how = random_.Value();
        const platform::Button* pause = platform::FindButton(engine, "btPause");
        const auto at = how < 0.3f && pause != nullptr ? CentreOf(engine, pause->gameObject()) : std::nullopt;
        if (at) {
            engine.GetScriptedInput().PointerPress(*at);
        } else {
            engine.GetScriptedInput().PressKey(how < 0.65f ? platform::Key::Escape : platform::Key::Pause);
        }
        ++actions_;
    }
    if (random_.Value() < odds.background) {
        engine.SetApplicationPaused(true);
        resumeAt_ = engine.GetTime().UnscaledTime() + random_.Range(0.05f, 4.0f);
        ++actions_;
    }
    if (random_.Value() < odds.gamepad) {
        const bool connect = gamepads_ == 0 || (gamepads_ < kMaxGamepads && random_.Value() < 0.5f);
        if (connect) {
            engine.GetScriptedInput().ConnectGamepad(random_.Value() < 0.5f ? "Xbox Controller"
                                                                            : "Generic USB Joystick");
            ++gamepads_;
        } else {
            engine.GetScriptedInput().DisconnectGamepad();
            --gamepads_;
        }
        ++actions_;
    }
    if (random_.Value() < odds.resize) {
        const auto [width, height] = kScreens[random_.Range(0, static_cast<int>(std::size(kScreens)))];
        backend.SetScreenSize(width, height);
        ++actions_;
    }
    // A player reaches another scene only through the game's own ways out of a pause.
    if (random_.Value() < odds.sceneChange && !scenes_.empty() && !GameManager::JogoEmPausa()) {
        engine.LoadScene(
            scenes_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(scenes_.size())))]);
        ++scenesRequested_;
        ++actions_;
    }
}

void MonkeyPlayer::AnswerHost(platform::FakeHostActivity& host, double now) {
    const std::vector<std::string> received = host.ReceivedMessages();
    for (; hostSeen_ < received.size(); ++hostSeen_) {
        const std::string& command = received[hostSeen_];
        const bool video = command.find(kHostCommandVideo) != std::string::npos;
        const bool interstitial = command.find(kHostCommandInterstitial) != std::string::npos;
        if (!video && !interstitial) continue;
        const float roll = random_.Value();
        std::string answer;
        if (roll < 0.6f) {
            answer = video ? R"({"cmd":"8","flag":"1"})" : R"({"cmd":"9","flag":"1"})";
        } else if (roll < 0.85f) {
            answer = video ? R"({"cmd":"8","flag":"0"})" : R"({"cmd":"9","flag":"0"})";
        } else if (roll < 0.95f) {
            // A host in trouble: something that is not an answer at all.
            const char* const junk[] = {"",        "{", "null", R"({"cmd":8})", R"({"cmd":"9","flag":1})",
                                        "\xff\xfe"};
            answer = junk[random_.Range(0, 6)];
        } else {
            continue;  // never answered
        }
        hostAnswers_.emplace_back(now + random_.Range(0.1f, 4.0f), std::move(answer));
    }
    // Delivered from the host's thread; the game sees each on the main thread in the next frame.
    for (auto due = hostAnswers_.begin(); due != hostAnswers_.end();) {
        if (due->first <= now) {
            host.SendFromHostThreadAndWait(due->second);
            due = hostAnswers_.erase(due);
        } else {
            ++due;
        }
    }
}

void MonkeyPlayer::VaryTimeService(platform::Engine& engine, platform::FakeHttpClient& http) {
    const std::string url = engine.GetServices().config
                                ? engine.GetServices().config->Get(MainMenuManager::kChaveUrlServicoHora,
                                                                   MainMenuManager::kUrlServicoHoraPadrao)
                                : std::string(MainMenuManager::kUrlServicoHoraPadrao);
    const float roll = random_.Value();
    platform::FakeReply reply;
    if (roll < 0.5f) {
        const int day = random_.Range(1, 29);
        reply = platform::FakeReply::Text("2026-12-" + std::string(day < 10 ? "0" : "") +
                                          std::to_string(day) + "/10:00:00");
    } else if (roll < 0.65f) {
        reply = platform::FakeReply::Failure("timeout");
    } else if (roll < 0.75f) {
        reply = platform::FakeReply::Text("busy", 503);
    } else if (roll < 0.9f) {
        const char* const junk[] = {
            "", "/", "no slash at all", "\x01\x02\x03/x", "\xc3\x28/10:00", "2026-12-\xff"};
        reply = platform::FakeReply::Text(junk[random_.Range(0, 6)]);
    } else {
        reply =
            platform::FakeReply::Text(std::string(static_cast<std::size_t>(random_.Range(33, 5000)), 'x'));
    }
    reply.AfterPumps(random_.Range(0, 240));  // 0: never answers
    http.SetReply(url, std::move(reply));
}

}  // namespace tolvane::monkey
