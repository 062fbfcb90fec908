#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/services/services.hpp"
#include "scenery/duende_cenario.hpp"
#include "scenery/rena_cenario.hpp"
#include "support/test_support.hpp"

namespace tolvane::scenery_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A bare engine with a fixed seed; the scenery component under test is the only one drawing from
// the scenery's generator, so a test can foresee the draws with a copy of it.
class SceneryFixture : public ::testing::Test {
  protected:
    SceneryFixture() {
        engine.SetBackend(&backend);
        engine.GetSceneryRandom().Seed(20261224);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    // Objects made inside are woken together once configured, as a scene builder's are.
    void Build(const std::function<void()>& build) { engine.Build(build); }

    template <typename T>
    T& AddWalker(const platform::Vec3& at) {
        T* made = nullptr;
        Build([&] {
            platform::GameObject& object = engine.CreateObject("personagem");
            object.transform().SetPosition(at);
            auto& body = object.AddComponent<platform::Rigidbody>();
            auto& animator = object.AddComponent<platform::Animator>();
            made = &object.AddComponent<T>();
            made->rb = &body;
            made->animator = &animator;
        });
        return *made;
    }

    DuendeCenario& AddElf(const platform::Vec3& at = platform::Vec3{2.0f, 0.5f, -3.0f}) {
        DuendeCenario& elf = AddWalker<DuendeCenario>(at);
        Build([&] { elf.aSource = &elf.gameObject().AddComponent<platform::AudioSource>(); });
        elf.aSource->playOnAwake = false;
        return elf;
    }

    platform::test_support::LogCapture log;
    platform::HeadlessBackend backend;
    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};
};

}  // namespace tolvane::scenery_test
