// Test-only: what the browser tests ask the running game, as JSON, through one exported function:
//   "state"        {"scene":"Menu","paused":false,"matchPaused":false,"matchStarted":false,"frame":N,
//                   "timeScale":1}: paused is the application's (a hidden tab), matchStarted that a
//                   level's match has had its first answer; "gameOver", and "answer" ("left" or
//                   "right"): the gate that answers the front entry rightly
//   "widget NAME"  {"found":true,"visible":true,"interactable":true,"x":..,"y":..,"w":..,"h":..,"text":..}
//                  the widget's rectangle in CSS pixels from the canvas's top left, and
//                  "tapX","tapY","tapW","tapH": where a tap reaches it (at least 44 CSS px each way)
//   "buttons"      {"buttons":[{"name",..., as a widget's place}]} every button a player can press now
//   "frames reset" starts measuring each frame's work (the GL's included)
//   "frames"       {"count":N,"medianMs":..,"p99Ms":..,"maxMs":..} since the reset
//   "memory"       {"heapBytes":N} the program's memory as it has grown so far
//   "drawing"      {"drawn":N,"notDrawn":N,"contextLost":false}: frames drawn, and frames that
//                  changed nothing and were left on the page as they were, so far
//   "selected"     {"name":"btConfirmar"} the widget keys and gamepads steer from ("" for none)
// Nothing in the game calls it.
#if defined(__EMSCRIPTEN__)

#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/web_program.hpp"
#include "match/game_manager.hpp"
#include "match/player_controls.hpp"
#include "match/slot.hpp"
#include "platform/backend/web/web_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_raycast.hpp"

namespace {

std::string RightSide(const tolvane::GameManager* match) {
    if (match == nullptr || match->slots.empty() || match->slots.front() == nullptr) return "";
    const bool faceLeft = match->slots.front()->GetDirecao() == tolvane::Direcao::ESQUERDA;
    return (tolvane::PlayerControls::controlesInvertidos ? faceLeft : !faceLeft) ? "right" : "left";
}

nlohmann::json State(platform::Engine& engine) {
    const tolvane::GameManager* match = tolvane::GameManager::GetInstance();
    return {{"scene", engine.ActiveSceneName()},
            {"paused", engine.ApplicationPaused()},
            {"matchPaused", tolvane::GameManager::JogoEmPausa()},
            {"matchStarted", match != nullptr && match->partidaIniciada},
            {"gameOver", match != nullptr && match->gameOver},
            // The gate that answers the front entry rightly, so a test can play by touch.
            {"answer", RightSide(match)},
            {"frame", engine.GetTime().FrameCount()},
            {"timeScale", engine.GetTime().TimeScale()}};
}

// Whether it can be seen: active, and under no hidden canvas.
bool Shown(const platform::GameObject& object) {
    return object.ActiveInHierarchy() && platform::Canvas::AllEnabledAbove(object);
}

// Its drawn rectangle and where a tap reaches it, in CSS pixels from the canvas's top left.
void Place(app::WebProgram& program, const platform::GameObject& object, nlohmann::json& answer) {
    platform::Engine& engine = program.GetEngine();
    if (auto rect = platform::ComputeScreenRect(object, engine.GetScreen())) {
        const double ratio = program.GetBackend().PixelRatio();
        const platform::Rect& pixels = rect->windowPixels;
        answer["x"] = pixels.min.x / ratio;
        answer["y"] = pixels.min.y / ratio;
        answer["w"] = (pixels.max.x - pixels.min.x) / ratio;
        answer["h"] = (pixels.max.y - pixels.min.y) / ratio;
        // Where a tap reaches it: at least a fingertip each way, however small it is drawn.
        const platform::Rect tap = platform::TapArea(*rect, engine.GetScreen());
        answer["tapX"] = tap.min.x / ratio;
        answer["tapY"] = tap.min.y / ratio;
        answer["tapW"] = (tap.max.x - tap.min.x) / ratio;
        answer["tapH"] = (tap.max.y - tap.min.y) / ratio;
    }
    if (const auto* toggle = object.GetComponent<platform::Toggle>()) answer["on"] = toggle->IsOn();
}

nlohmann::json Widget(app::WebProgram& program, std::string_view name) {
    platform::Engine& engine = program.GetEngine();
    // A pressable one of that name first, as a tap would reach it; else any object of the name.
    const platform::GameObject* object = nullptr;
    const platform::Selectable* widget = nullptr;
    for (const platform::Selectable* selectable : engine.FindObjectsOfType<platform::Selectable>(true)) {
        if (selectable->gameObject().Name() != name) continue;
        if (widget == nullptr || (!widget->IsPressable() && selectable->IsPressable())) widget = selectable;
    }
    if (widget != nullptr) object = &widget->gameObject();
    if (object == nullptr) object = engine.FindObjectIncludingInactive(name);
    if (object == nullptr) return {{"found", false}};
    nlohmann::json answer = {{"found", true},
                             {"visible", Shown(*object)},
                             {"interactable", widget != nullptr && widget->IsPressable()}};
    Place(program, *object, answer);
    // What it says: its own text, or its caption's.
    if (const auto* text = object->GetComponentInChildren<platform::Text>(true)) answer["text"] = text->text;
    return answer;
}

// Every button or switch a player can press now, where it is drawn and where a tap reaches it.
nlohmann::json Buttons(app::WebProgram& program) {
    nlohmann::json list = nlohmann::json::array();
    for (const platform::Selectable* selectable :
         program.GetEngine().FindObjectsOfType<platform::Selectable>()) {
        const platform::GameObject& object = selectable->gameObject();
        if (!Shown(object) || !selectable->IsPressable()) continue;
        nlohmann::json answer = {{"name", object.Name()}};
        Place(program, object, answer);
        list.push_back(std::move(answer));
    }
    return {{"buttons", std::move(list)}};
}

nlohmann::json Frames(app::FrameTimes& times) {
    return {{"count", times.Count()},
            {"medianMs", times.Percentile(0.5)},
            {"p99Ms", times.Percentile(0.99)},
            {"maxMs", times.Max()}};
}

nlohmann::json Answer(std::string_view query) {
    app::WebProgram* program = app::WebProgram::Current();
    if (program == nullptr) return {{"error", "the game is not running"}};
    if (query == "state") return State(program->GetEngine());
    if (query == "frames") return Frames(program->Times());
    if (query == "buttons") return Buttons(*program);
    if (query == "selected") {
        const platform::EventSystem* events = platform::EventSystem::Current(program->GetEngine());
        const platform::GameObject* selected =
            events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
        return {{"name", selected != nullptr ? selected->Name() : std::string()}};
    }
    if (query == "drawing") {
        const platform::WebBackend& backend = program->GetBackend();
        return {{"drawn", backend.FramesDrawn()},
                {"notDrawn", backend.FramesNotDrawn()},
                {"contextLost", backend.IsContextLost()}};
    }
    if (query == "memory") return {{"heapBytes", emscripten_get_heap_size()}};
    if (query == "frames reset") {
        program->Times().Reset();
        return {{"reset", true}};
    }
    constexpr std::string_view kWidget = "widget ";
    if (query.substr(0, kWidget.size()) == kWidget) return Widget(*program, query.substr(kWidget.size()));
    return {{"error", "unknown query"}};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* tolvane_probe(const char* query) {
    // The answer stays valid until the next query, long enough for the caller to copy it.
    static std::string answer;
    answer = Answer(query != nullptr ? std::string_view(query) : std::string_view()).dump();
    return answer.c_str();
}

#endif
