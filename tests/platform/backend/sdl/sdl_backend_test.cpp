#ifdef TOLVANE_HAS_WINDOW

#include <stb/stb_image.h>

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_factory.hpp"
#include "sdl_test_support.hpp"

namespace platform {
namespace {

using sdl_test::PixelIs;
using sdl_test::Rgb;

class SdlBackendTest : public sdl_test::SdlFixture {};

TEST_F(SdlBackendTest, AMissingFontFileIsAStartUpErrorNotACrash) {
    TearDown();
    auto options = sdl_test::SmallWindow();
    options.fontFile = "/no/such/folder/font.ttf";
    const auto failed = SdlBackend::Create(options);
    EXPECT_FALSE(failed.backend);
    EXPECT_NE(failed.error.find("/no/such/folder/font.ttf"), std::string::npos) << failed.error;
    // Everything it opened was closed again: a good start works afterwards.
    Open(sdl_test::SmallWindow());
    EXPECT_TRUE(backend);
}

// How many threads the process had at each fork while watching: a child forked beside another
// thread inherits that thread's locks held, and may wait on them for ever before it runs its program.
class ForkWatch {
  public:
    ForkWatch() {
        static const bool registered = pthread_atfork(&ForkWatch::Prepare, nullptr, nullptr) == 0;
        EXPECT_TRUE(registered);
        forks_ = 0;
        mostThreads_ = 0;
        watching_ = true;
    }
    ~ForkWatch() { watching_ = false; }
    ForkWatch(const ForkWatch&) = delete;
    ForkWatch& operator=(const ForkWatch&) = delete;

    static int Threads() {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
            (void)entry;
            ++count;
        }
        return count;
    }
    int Forks() const { return forks_; }
    int MostThreads() const { return mostThreads_; }

  private:
    static void Prepare() {
        if (!watching_) return;
        ++forks_;
        const int threads = Threads();
        if (threads > mostThreads_) mostThreads_ = threads;
    }
    static inline std::atomic<bool> watching_{false};
    static inline std::atomic<int> forks_{0};
    static inline std::atomic<int> mostThreads_{0};
};

// Not in the fixture: SDL tries its D-Bus start once a process, so this start must be the first.
TEST(SdlStartTest, NoOtherThreadRunsWhenSdlStartsAndMayFork) {
    // With no session bus, SDL's D-Bus start forks a helper: the case where another thread hurts.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> savedBus =
        bus != nullptr ? std::optional<std::string>(bus) : std::nullopt;
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const int before = ForkWatch::Threads();
    int forks = 0;
    int most = 0;
    SdlBackend::CreateResult started;
    {
        ForkWatch watch;
        started = SdlBackend::Create(sdl_test::SmallWindow());  // names no font file: it is looked up
        forks = watch.Forks();
        most = watch.MostThreads();
    }
    if (savedBus) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus->c_str(), 1);
    ASSERT_TRUE(started.backend) << started.error;
    if (forks == 0) GTEST_SKIP() << "SDL's start forked nothing here";
    EXPECT_EQ(most, before) << forks << " fork(s) during the start";
}

TEST_F(SdlBackendTest, OnlyOneWindowOpensAtATime) {
    const auto second = SdlBackend::Create(sdl_test::SmallWindow());
    EXPECT_FALSE(second.backend);
    EXPECT_FALSE(second.error.empty());
    Step();  // the first one is unharmed
    EXPECT_EQ(backend->LastFrameStats().cameras, 0);
}

TEST_F(SdlBackendTest, TheWindowsSizeReachesTheEnginesScreenAndTheCameras) {
    Camera* camera = nullptr;
    engine->Build([&] { camera = &sdl_test::AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}); });
    Step();
    EXPECT_EQ(engine->GetScreen().width, backend->DrawableWidth());
    EXPECT_EQ(engine->GetScreen().height, backend->DrawableHeight());
    EXPECT_EQ(backend->DrawableWidth(), 320);
    EXPECT_FLOAT_EQ(camera->aspect, 320.0f / 180.0f);
    // The driver the tests chose (offscreen unless the environment names another).
    EXPECT_EQ(backend->VideoDriver(), std::string_view(getenv("SDL_VIDEODRIVER")));
}

// Two cameras side by side, each clearing only its half, each with the aspect of its half.
TEST_F(SdlBackendTest, CamerasDrawIntoTheirViewports) {
    Camera* left = nullptr;
    Camera* right = nullptr;
    engine->Build([&] {
        left =
            &sdl_test::AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
        left->viewport = Vec4{0.0f, 0.0f, 0.5f, 1.0f};
        right =
            &sdl_test::AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f}, Color{0.0f, 0.0f, 1.0f, 1.0f});
        right->viewport = Vec4{0.5f, 0.0f, 0.5f, 1.0f};
        right->depth = 1.0f;
    });
    backend->RequestScreenshot("");
    Step();
    const auto frame = backend->TakeScreenshotPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->PixelAt(40, 90), 0xFF0000FFu);
    EXPECT_EQ(frame->PixelAt(280, 90), 0x0000FFFFu);
    EXPECT_FLOAT_EQ(left->aspect, 160.0f / 180.0f);
    EXPECT_FLOAT_EQ(right->aspect, 160.0f / 180.0f);
}

TEST_F(SdlBackendTest, AScreenshotIsThePresentedFrameAsAPng) {
    test_support::TempFolder folder;
    engine->Build([&] {
        GameObject& canvas = UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f});
        Image& corner = UiFactory::CreateImage(canvas, "Corner", {}, Color{0.0f, 1.0f, 0.0f, 1.0f});
        auto* rect = corner.GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2{0.0f, 1.0f};  // the top left corner
        rect->sizeDelta = Vec2{40.0f, 20.0f};
    });
    const auto path = folder / "shot.png";
    backend->RequestScreenshot(path.string());
    Step();
    const auto pixels = backend->TakeScreenshotPixels();
    ASSERT_TRUE(pixels);
    EXPECT_FALSE(backend->TakeScreenshotPixels()) << "taken once";
    EXPECT_TRUE(PixelIs(*pixels, 5, 5, Rgb{0, 255, 0})) << "rows run from the top";
    EXPECT_TRUE(PixelIs(*pixels, 5, 175, Rgb{0, 0, 0}));

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* decoded = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);
    EXPECT_TRUE(std::equal(pixels->rgba.begin(), pixels->rgba.end(), decoded));
    stbi_image_free(decoded);

    // An unwritable place is logged, and the frame goes on.
    backend->RequestScreenshot((folder / "missing-folder" / "shot.png").string());
    Step();
    EXPECT_TRUE(backend->TakeScreenshotPixels());
    EXPECT_TRUE(log.Contains("Screenshot: " + (folder / "missing-folder" / "shot.png").string() +
                             " could not be written"));
}

TEST_F(SdlBackendTest, TheSameShadersDrawOnOpenGlEs) {
    auto options = sdl_test::SmallWindow();
    options.preferGles = true;
    Open(options);
    ASSERT_TRUE(backend);
    if (!backend->IsGles()) GTEST_SKIP() << "no GLES context here: " << backend->GlDescription();
    engine->Build([&] {
        sdl_test::AddCamera(*engine, Vec3{0.0f, 0.0f, -5.0f}, Vec3{0.0f});
        sdl_test::AddSun(*engine, Vec3{0.0f});
        sdl_test::AddShape(*engine, MeshFactory::Quad(2.0f, 2.0f), Vec3{0.0f}, Color{1.0f, 0.0f, 0.0f, 1.0f});
        GameObject& canvas = UiFactory::CreateCanvas(*engine, "Canvas", Vec2{320.0f, 180.0f});
        UiFactory::CreateImage(canvas, "Square", {}, Color{0.0f, 0.0f, 1.0f, 1.0f})
            .GetComponent<RectTransform>()
            ->sizeDelta = Vec2{20.0f};
    });
    const FramePixels frame = Capture();
    EXPECT_TRUE(PixelIs(frame, 160, 90, Rgb{0, 0, 255}));
    EXPECT_TRUE(PixelIs(frame, 130, 90, Rgb{255, 0, 0}));  // lit red
    // Multisampled and resolved the same way.
    backend->SetAllowance(AllowanceFor(RendererKind::Hardware));  // whatever this machine's GL
    engine->GetRenderSettings().antiAliasing = 4;
    const FramePixels smooth = Capture();
    EXPECT_TRUE(PixelIs(smooth, 160, 90, Rgb{0, 0, 255}));
    EXPECT_TRUE(PixelIs(smooth, 130, 90, Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace platform

#endif  // TOLVANE_HAS_WINDOW
