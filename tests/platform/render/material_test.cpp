#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_factory.hpp"
#include "platform/render/renderer.hpp"

namespace platform {
namespace {

class RendererMaterials : public ::testing::Test {
  protected:
    Engine engine{nullptr};
    std::shared_ptr<Material> paint = std::make_shared<Material>("Paint", Color{1.0f, 0.0f, 0.0f, 1.0f});
    MeshRenderer& first = Make("first");
    MeshRenderer& second = Make("second");

    MeshRenderer& Make(const char* name) {
        auto& renderer = engine.CreateObject(name).AddComponent<MeshRenderer>();
        renderer.mesh = MeshFactory::Box();
        renderer.SetSharedMaterial(paint);
        return renderer;
    }
};

TEST_F(RendererMaterials, WritingTheOwnMaterialLeavesOthersSharingTheOriginal) {
    first.material().color = Color{0.0f, 1.0f, 0.0f, 1.0f};

    EXPECT_EQ(second.SharedMaterial(), paint);
    EXPECT_EQ(paint->color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_NE(first.SharedMaterial(), paint) << "the renderer now draws its own copy";
    EXPECT_EQ(first.SharedMaterial()->color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(first.SharedMaterial()->name, "Paint (Instance)");
}

TEST_F(RendererMaterials, TheCopyIsMadeOnceAndKeptUntilNewMaterialsAreGiven) {
    Material* own = &first.material();
    EXPECT_EQ(&first.material(), own);
    EXPECT_EQ(first.materials()[0].get(), own);

    first.SetSharedMaterial(paint);
    EXPECT_EQ(first.SharedMaterial(), paint);
    EXPECT_NE(&first.material(), paint.get()) << "a new shared material is copied again on write";
}

TEST_F(RendererMaterials, ChangingTheSharedMaterialReachesEveryRendererStillSharingIt) {
    paint->mainTextureScale = Vec2{2.0f, 3.0f};
    EXPECT_EQ(first.SharedMaterial()->mainTextureScale, (Vec2{2.0f, 3.0f}));
    EXPECT_EQ(second.SharedMaterial()->mainTextureScale, (Vec2{2.0f, 3.0f}));
}

TEST_F(RendererMaterials, EverySlotGetsItsOwnCopyAndAnEmptyRendererGetsADefault) {
    auto glass = std::make_shared<Material>("Glass");
    second.SetSharedMaterials({paint, glass});
    const auto own = second.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], paint);
    EXPECT_NE(own[1], glass);
    EXPECT_EQ(own[1]->name, "Glass (Instance)");

    auto& bare = engine.CreateObject("bare").AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(bare.SharedMaterial(), nullptr);
    bare.material().lit = false;
    ASSERT_NE(bare.SharedMaterial(), nullptr);
    EXPECT_FALSE(bare.SharedMaterial()->lit);
}

TEST_F(RendererMaterials, BackendsFindEveryKindOfRendererWithItsMesh) {
    auto& skinned = engine.CreateObject("skinned").AddComponent<SkinnedMeshRenderer>();
    skinned.sharedMesh = MeshFactory::Sphere();
    second.SetEnabled(false);
    const auto drawn = engine.FindObjectsOfType<Renderer>();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->DrawnMesh(), first.mesh);
    EXPECT_EQ(drawn[1]->DrawnMesh(), skinned.sharedMesh);
}

TEST(Material, IsTransparentExactlyWhenAlphaIsBelowOne) {
    const struct {
        float alpha;
        bool transparent;
    } cases[] = {{1.0f, false}, {0.999f, true}, {0.5f, true}, {0.0f, true}};
    for (const auto& c : cases) {
        Material material("m", Color{1.0f, 1.0f, 1.0f, c.alpha});
        EXPECT_EQ(material.IsTransparent(), c.transparent) << "alpha " << c.alpha;
    }
}

}  // namespace
}  // namespace platform
