#pragma once

#ifdef TOLVANE_HAS_WINDOW

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/frame_limiter.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"
#include "platform/backend/sdl/text_cache.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_factory.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services.hpp"
#include "support/test_support.hpp"

namespace platform::sdl_test {

// Sets an environment variable for a test and puts the old value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Tests draw offscreen, so they run with or without a display (an explicit SDL_VIDEODRIVER wins,
// for runs under Xvfb), and keep Mesa's shader cache in a temporary folder.
inline void PrepareEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto cache = std::filesystem::temp_directory_path() / "tolvane-test-mesa-cache";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    setenv("MESA_SHADER_CACHE_DIR", cache.string().c_str(), 1);
}

// A clock that only moves when told to, or when the limiter sleeps on it: pacing without waiting.
class ManualClock final : public FrameClock {
  public:
    std::chrono::nanoseconds Now() override { return now; }
    void SleepFor(std::chrono::nanoseconds duration) override {
        slept += duration;
        now += duration + oversleep;
        ++sleeps;
    }

    std::chrono::nanoseconds now{1'000'000'000};
    std::chrono::nanoseconds slept{0};
    std::chrono::nanoseconds oversleep{0};  // how much longer than asked each sleep lasts
    int sleeps = 0;
};

// Keeps every library loaded so far (the GL driver SDL loaded for the window among them) in memory
// for good. Drivers keep memory through their own globals; unloaded with the window, that memory
// would read as leaked to the leak checker of sanitizer runs.
inline void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

inline SdlBackendOptions SmallWindow(int width = 320, int height = 180) {
    SdlBackendOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.audio = false;
    // The renderers' tests measure drawing, so every frame is drawn; showing an unchanged frame
    // again has tests of its own.
    options.keepViews = false;
    return options;
}

// A backend and an engine driven by it. Tests skip when this machine cannot make a GL context.
class SdlFixture : public ::testing::Test {
  protected:
    void SetUp() override { Open(SmallWindow()); }

    void TearDown() override {
        if (engine) engine->SetBackend(nullptr);
        engine.reset();
        backend.reset();
    }

    void Open(const SdlBackendOptions& options) {
        TearDown();
        PrepareEnvironment();
        SdlBackendOptions paced = options;
        if (paced.clock == nullptr) paced.clock = &clock;
        auto created = SdlBackend::Create(paced);
        if (!created.backend) {
            if (created.error.find("OpenGL context") != std::string::npos) GTEST_SKIP() << created.error;
            FAIL() << created.error;
        }
        backend = std::move(created.backend);
        PinLoadedLibraries();
        engine = std::make_unique<Engine>(std::make_unique<Services>(MakeTestServices()));
        engine->SetBackend(backend.get());
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
    }

    // The next frame's pixels.
    FramePixels Capture() {
        backend->RequestScreenshot("");
        Step();
        return backend->TakeScreenshotPixels().value_or(FramePixels{});
    }

    test_support::LogCapture log;  // declared first: it outlives the backend's last lines
    ManualClock clock;             // frames are paced on it, so many frames take no real time
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};

// --- Scene pieces

inline Camera& AddCamera(Engine& engine, Vec3 position, Vec3 target, Color background = colors::kBlack) {
    GameObject& object = engine.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition(position);
    if (target != position) object.transform().LookAt(target);
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = background;
    return camera;
}

inline Light& AddSun(Engine& engine, Vec3 eulerDegrees, LightShadows shadows = LightShadows::Hard) {
    GameObject& object = engine.CreateObject("Sun");
    object.transform().SetEulerAngles(eulerDegrees);
    Light& light = object.AddComponent<Light>();
    light.shadows = shadows;
    return light;
}

inline MeshRenderer& AddShape(Engine& engine, std::shared_ptr<Mesh> mesh, Vec3 position, Color color,
                              bool lit = true) {
    GameObject& object = engine.CreateObject("Shape");
    object.transform().SetPosition(position);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    auto material = std::make_shared<Material>("Shape", color);
    material->lit = lit;
    renderer.SetSharedMaterial(material);
    return renderer;
}

struct Rgb {
    int r;
    int g;
    int b;
};

inline Rgb At(const FramePixels& frame, int x, int y) {
    const std::uint32_t p = frame.PixelAt(x, y);
    return Rgb{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
               static_cast<int>((p >> 8) & 0xff)};
}

inline bool Near(Rgb actual, Rgb expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

inline ::testing::AssertionResult PixelIs(const FramePixels& frame, int x, int y, Rgb expected,
                                          int tolerance = 3) {
    const Rgb actual = At(frame, x, y);
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << actual.r << ", " << actual.g << ", " << actual.b
           << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace platform::sdl_test

#endif  // TOLVANE_HAS_WINDOW
