#include "content/splash_scene.hpp"

#include "content/menu_pictures.hpp"
#include "content/menu_scene.hpp"
#include "content/menu_style.hpp"
#include "content/ui_layout.hpp"
#include "menu/splash.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_factory.hpp"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using namespace ui;

void BuildSplash(platform::Engine& engine) {
    StartMenuPictures(engine);
    EnsureMenuRunObjects(engine);
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<platform::Camera>().backgroundColor = Color{0.05f, 0.06f, 0.1f, 1.0f};

    GameObject& root = engine.CreateObject("HUDSplash");
    root.AddComponent<platform::RectTransform>().FillParent();
    root.AddComponent<platform::Canvas>();
    auto& scaler = root.AddComponent<platform::CanvasScaler>();
    scaler.referenceResolution = Vec2{1280.0f, 720.0f};
    scaler.matchWidthOrHeight = 1.0f;

    auto& splash = root.AddComponent<tolvane::Splash>();
    splash.telasSplash = SplashPictures();

    // The picture covers the screen; the boot picks one of the candidates when it starts.
    platform::Image& picture =
        platform::UiFactory::CreateImage(root, "imgSplash", splash.telasSplash.front());
    picture.GetComponent<platform::RectTransform>()->FillParent();
    picture.raycastTarget = false;
    splash.imgSplash = &picture;

    // The game's name, with a drop shadow so it reads on every picture.
    Label(root, "sombraTitulo", 120.0f, Vec2{0.5f, 1.0f}, Vec2{5.0f, -145.0f}, Vec2{1000.0f, 150.0f},
          Color{0.0f, 0.0f, 0.0f, 0.55f});
    Label(root, "titulo", 120.0f, Vec2{0.5f, 1.0f}, Vec2{0.0f, -140.0f}, Vec2{1000.0f, 150.0f}, style::kOuro);
    for (const char* name : {"sombraTitulo", "titulo"}) {
        root.engine().FindObjectIncludingInactive(name)->GetComponent<platform::Text>()->text = "TOLVANE";
    }

    GameObject& grupo = GroupAt(root, "grupoBarra", Vec2{0.5f, 0.0f}, Vec2{0.0f, 70.0f}, Vec2{760.0f, 40.0f});
    Panel(grupo, "moldura", Color{0.0f, 0.0f, 0.0f, 0.6f}, Vec2{0.5f}, Vec2{0.0f}, Vec2{760.0f, 40.0f})
        .raycastTarget = false;
    platform::Image& barra =
        Panel(grupo, "barra", style::kAmarelo, Vec2{0.5f}, Vec2{0.0f}, Vec2{744.0f, 24.0f});
    barra.type = platform::ImageType::Filled;
    barra.fillMethod = platform::FillMethod::Horizontal;
    barra.SetFillAmount(0.0f);
    barra.raycastTarget = false;
    splash.barra = &barra;
    splash.grupoBarra = &grupo;

    // Asks a TV player for the remote's select button; shown only on a Fire TV device.
    platform::Text& prompt =
        Label(root, "pressionarBotao", 40.0f, Vec2{0.5f, 0.0f}, Vec2{0.0f, 80.0f}, Vec2{1000.0f, 60.0f});
    prompt.gameObject().SetActive(false);
    splash.pressionarBotao = &prompt;
}

}  // namespace content
