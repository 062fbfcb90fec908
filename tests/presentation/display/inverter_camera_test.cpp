#include "presentation/display/inverter_camera.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "../menu_hud_fixture.hpp"
#include "platform/core/backend.hpp"
#include "platform/render/camera.hpp"

namespace tolvane {
namespace {

// Notes, for every camera drawn, the projection it draws with and the culling in force.
class RecordingBackend final : public platform::Backend {
  public:
    struct Draw {
        const platform::Camera* camera;
        platform::Mat4 projection;
        platform::Mat4 view;
        bool invertedCulling;
    };
    std::vector<Draw> draws;
    bool invertedDuringUi = false;

    void PollInput(platform::Engine&) override {}
    void RenderCamera(platform::Engine& engine, platform::Camera& camera) override {
        draws.push_back({&camera, camera.ProjectionMatrix(), camera.ViewMatrix(),
                         engine.GetRenderSettings().invertCulling});
    }
    void RenderUi(platform::Engine& engine) override {
        invertedDuringUi = invertedDuringUi || engine.GetRenderSettings().invertCulling;
    }
    void Present(platform::Engine&) override {}
    void RequestScreenshot(const std::string&) override {}
};

const platform::Mat4 kMirror = glm::scale(platform::Mat4{1.0f}, platform::Vec3{-1.0f, 1.0f, 1.0f});

class MirroredCamera : public ::testing::Test, public test::MenuEngine {
  protected:
    RecordingBackend backend;
    platform::Camera* mirrored = nullptr;
    platform::Camera* plain = nullptr;
    InverterCamera* inverter = nullptr;

    void SetUp() override {
        engine.SetBackend(&backend);
        engine.Build([&] {
            platform::GameObject& a = engine.CreateObject("Espelho");
            mirrored = &a.AddComponent<platform::Camera>();
            mirrored->depth = 0.0f;
            inverter = &a.AddComponent<InverterCamera>();
            a.transform().SetPosition(platform::Vec3{0.0f, 1.0f, -10.0f});
            platform::GameObject& b = engine.CreateObject("Normal");
            plain = &b.AddComponent<platform::Camera>();
            plain->depth = 1.0f;
        });
    }

    const RecordingBackend::Draw& LastDrawOf(const platform::Camera* camera) const {
        for (auto it = backend.draws.rbegin(); it != backend.draws.rend(); ++it) {
            if (it->camera == camera) return *it;
        }
        ADD_FAILURE() << "camera not drawn";
        return backend.draws.front();
    }
};

TEST_F(MirroredCamera, DrawsMirroredWithInvertedCullingOnlyForItsOwnPass) {
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        backend.draws.clear();
        // A setting changed between frames reaches the mirrored projection: it is derived afresh.
        mirrored->fieldOfView = 50.0f + 5.0f * static_cast<float>(frame);
        Step();
        ASSERT_EQ(backend.draws.size(), 2u);
        EXPECT_EQ(inverter->cam.Get(), mirrored);

        const auto& m = LastDrawOf(mirrored);
        EXPECT_TRUE(m.invertedCulling);
        EXPECT_EQ(m.projection, mirrored->DerivedProjectionMatrix() * kMirror)
            << "mirrored once, never twice";
        EXPECT_EQ(m.view, mirrored->DerivedViewMatrix());

        const auto& p = LastDrawOf(plain);
        EXPECT_FALSE(p.invertedCulling);
        EXPECT_EQ(p.projection, plain->DerivedProjectionMatrix());
        EXPECT_FALSE(engine.GetRenderSettings().invertCulling) << "normal again after the pass";
    }
    EXPECT_FALSE(backend.invertedDuringUi);

    // A point to the camera's right lands on the left of its picture.
    const auto& m = LastDrawOf(mirrored);
    const platform::Vec4 clip = m.projection * m.view * platform::Vec4{3.0f, 1.0f, 0.0f, 1.0f};
    const platform::Vec4 plainClip =
        mirrored->DerivedProjectionMatrix() * m.view * platform::Vec4{3.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_GT(plainClip.x / plainClip.w, 0.0f);
    EXPECT_FLOAT_EQ(clip.x / clip.w, -plainClip.x / plainClip.w);
    EXPECT_FLOAT_EQ(clip.y / clip.w, plainClip.y / plainClip.w);
}

TEST_F(MirroredCamera, SwitchedOffTheCameraDrawsPlainlyAgain) {
    Step();
    inverter->SetEnabled(false);
    backend.draws.clear();
    Step();
    const auto& m = LastDrawOf(mirrored);
    EXPECT_FALSE(m.invertedCulling);
    EXPECT_EQ(m.projection, mirrored->DerivedProjectionMatrix());
}

TEST_F(MirroredCamera, WithoutACameraOnItsObjectItChangesNothing) {
    engine.Build([&] { engine.CreateObject("Solto").AddComponent<InverterCamera>(); });
    backend.draws.clear();
    Step();
    EXPECT_FALSE(LastDrawOf(plain).invertedCulling);
    EXPECT_EQ(LastDrawOf(plain).projection, plain->DerivedProjectionMatrix());
}

}  // namespace
}  // namespace tolvane
