#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.hpp"

namespace platform {
namespace {

class Marker : public Component {};
class Special final : public Marker {};
class Other final : public Component {};

// A search by type is remembered between frames: every change that can alter what it finds must
// show in the very next search, in creation order, and a search of another type is apart.
TEST(TypeSearchTest, EveryChangeToWhatASearchFindsShowsInTheNextOne) {
    Engine engine{nullptr};
    GameObject& parent = engine.CreateObject("parent");
    Marker& a = parent.AddComponent<Marker>();
    Special& b = engine.CreateObject("b", &parent.transform()).AddComponent<Special>();
    Marker& c = engine.CreateObject("c").AddComponent<Marker>();
    engine.CreateObject("other").AddComponent<Other>();

    std::vector<Marker*> found;
    const auto markers = [&] {
        engine.FindObjectsOfType(found);
        return found;
    };
    using List = std::vector<Marker*>;
    EXPECT_EQ(markers(), (List{&a, &b, &c}));
    EXPECT_EQ(markers(), (List{&a, &b, &c})) << "asked again, unchanged";
    EXPECT_EQ(engine.FindObjectsOfType<Special>(), std::vector<Special*>{&b});
    EXPECT_EQ(engine.FindObjectsOfType<Other>().size(), 1u);

    c.SetEnabled(false);
    EXPECT_EQ(markers(), (List{&a, &b}));
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true), (List{&a, &b, &c})) << "inactive ones on request";
    c.SetEnabled(true);
    EXPECT_EQ(markers(), (List{&a, &b, &c}));

    parent.SetActive(false);  // hides b with it
    EXPECT_EQ(markers(), List{&c});
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), &c);
    EXPECT_EQ(engine.FindObjectOfType<Special>(), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), &a);

    engine.CreateObject("b's child", &b.transform());  // a parent changed, nothing found changed
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    Marker& d = engine.CreateObject("d", &hidden.transform()).AddComponent<Marker>();
    EXPECT_EQ(markers(), (List{&a, &b, &c}));
    d.transform().SetParent(nullptr, false);  // shown by leaving its hidden parent
    EXPECT_EQ(markers(), (List{&a, &b, &c, &d}));

    engine.Destroy(b);
    EXPECT_EQ(markers(), (List{&a, &c, &d})) << "gone as soon as it is asked to go";
    engine.Destroy(parent);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(markers(), (List{&c, &d}));
    Marker& e = c.gameObject().AddComponent<Marker>();
    EXPECT_EQ(markers(), (List{&c, &d, &e}));
}

}  // namespace
}  // namespace platform
