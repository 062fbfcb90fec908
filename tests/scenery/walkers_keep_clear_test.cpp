#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/services.hpp"
#include "scenery/obstaculo.hpp"
#include "scenery/personagem_cenario.hpp"

namespace tolvane::scenery_test {
namespace {

// Frames of 1/20 s: a walker moves at most a quarter unit between two looks, less than any prop.
constexpr float kFrame = 1.0f / 20.0f;
constexpr int kTenMinutes = static_cast<int>(600.0f / kFrame);

struct Box {
    platform::Vec3 min{1e9f};
    platform::Vec3 max{-1e9f};

    void Add(const Box& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y &&
               min.z < other.max.z && other.min.z < max.z;
    }
};

// What an object's drawn parts take in the world: one box a part (each part is a small box, cone
// or sphere, so its box is close to its shape), and their union.
struct Shape {
    const platform::GameObject* object = nullptr;
    std::vector<Box> parts;
    Box whole;
};

void Measure(const platform::Engine& engine, Shape& shape) {
    shape.parts.clear();
    shape.whole = Box{};
    for (const platform::Renderer* renderer : engine.FindObjectsOfType<platform::Renderer>()) {
        const platform::GameObject& part = renderer->gameObject();
        if (!part.transform().IsChildOf(shape.object->transform())) continue;
        const auto& mesh = renderer->DrawnMesh();
        if (!mesh) continue;
        const platform::BoundingBox local = mesh->Bounds();
        const platform::Mat4 world = part.transform().LocalToWorldMatrix();
        Box box;
        for (int corner = 0; corner < 8; ++corner) {
            const platform::Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                      corner & 4 ? 1.0f : -1.0f};
            const platform::Vec3 p{world * platform::Vec4{local.center + sign * local.extents, 1.0f}};
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
        shape.parts.push_back(box);
        shape.whole.Add(box);
    }
}

bool Touch(const Shape& a, const Shape& b) {
    if (!a.whole.Overlaps(b.whole)) return false;
    for (const Box& p : a.parts) {
        for (const Box& q : b.parts) {
            if (p.Overlaps(q)) return true;
        }
    }
    return false;
}

class WalkersKeepClearTest : public ::testing::TestWithParam<const char*> {
  protected:
    WalkersKeepClearTest() {
        engine.SetBackend(&backend);
        engine.GetRandom().Seed(11);
        content::RegisterContent(engine);
    }

    platform::HeadlessBackend backend;
    platform::Engine engine{std::make_unique<platform::Services>(platform::MakeTestServices())};
};

// Over ten minutes of game time on the level the game builds, no part of a background character
// ever overlaps a part of a fixed prop or of another character, and every character does walk: none
// is left standing for good by goals it may not take.
TEST_P(WalkersKeepClearTest, NoWalkerEntersAPropOrAnotherWalker) {
    ASSERT_TRUE(engine.LoadSceneImmediately(GetParam()));
    engine.Step(kFrame);
    std::vector<Shape> walkers;
    std::vector<Shape> props;
    for (const Obstaculo* ground : engine.FindObjectsOfType<Obstaculo>()) {
        const bool walks = ground->GetComponent<PersonagemCenario>() != nullptr;
        (walks ? walkers : props).push_back(Shape{&ground->gameObject(), {}, {}});
    }
    EXPECT_EQ(walkers.size(), engine.FindObjectsOfType<PersonagemCenario>().size())
        << "every walker keeps its ground";
    // The Christmas props a walker could reach, each found through the parts it draws.
    for (const platform::Renderer* renderer : engine.FindObjectsOfType<platform::Renderer>()) {
        const platform::Transform* root = &renderer->gameObject().transform();
        while (root->Parent() != nullptr) root = root->Parent();
        const std::string& name = root->gameObject().Name();
        if (name == "pinheiro" || name == "bonecoDeNeve" || name == "Noel") {
            EXPECT_NE(root->gameObject().GetComponent<Obstaculo>(), nullptr) << name << " has no ground";
        }
    }
    for (Shape& prop : props) Measure(engine, prop);

    std::vector<platform::Vec3> last;
    std::vector<float> walked(walkers.size(), 0.0f);
    for (const Shape& walker : walkers) last.push_back(walker.object->transform().Position());
    for (int frame = 0; frame < kTenMinutes; ++frame) {
        engine.Step(kFrame);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            Measure(engine, walkers[i]);
            const platform::Vec3 now = walkers[i].object->transform().Position();
            walked[i] += glm::length(now - last[i]);
            last[i] = now;
            for (const Shape& prop : props) {
                ASSERT_FALSE(Touch(walkers[i], prop))
                    << walkers[i].object->Name() << " at (" << now.x << ", " << now.z << ") entered "
                    << prop.object->Name() << " at (" << prop.object->transform().Position().x << ", "
                    << prop.object->transform().Position().z << ") after " << frame * kFrame << " s";
            }
            for (std::size_t j = 0; j < i; ++j) {
                ASSERT_FALSE(Touch(walkers[i], walkers[j]))
                    << walkers[i].object->Name() << " at (" << now.x << ", " << now.z << ") ran into "
                    << walkers[j].object->Name() << " after " << frame * kFrame << " s";
            }
        }
    }
    for (std::size_t i = 0; i < walkers.size(); ++i)
        EXPECT_GT(walked[i], 20.0f) << walkers[i].object->Name() << " hardly walked";
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkersKeepClearTest,
                         ::testing::Values("Porto", "Militar", "Shopping", "Halloween", "Natal"));

}  // namespace
}  // namespace tolvane::scenery_test
