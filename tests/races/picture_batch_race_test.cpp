#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/background_work.hpp"
#include "content/menu_pictures.hpp"
#include "content/pictures.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/picture_table.hpp"
#include "platform/render/texture.hpp"

namespace platform::races {
namespace {

std::shared_ptr<Texture> Picture(const std::string& name) {
    return std::make_shared<Texture>(2, 2, name);
}

// Asked for while its batch is still being drawn on another thread: the main thread waits and
// gets the very picture the batch made, and the batch's other pictures with it.
TEST(RacesPictureTable, AnEarlyAskWaitsForTheBatchAndGetsItsPicture) {
    PictureTable table;
    std::promise<PictureBatch> drawing;
    table.Expect(drawing.get_future());
    const std::shared_ptr<Texture> star = Picture("star");
    std::thread painter([&drawing, star] { drawing.set_value({{"star", star}, {"hand", Picture("hand")}}); });
    EXPECT_FALSE(table.Holds("star"));
    EXPECT_EQ(table.Find("star"), star);
    painter.join();
    EXPECT_TRUE(table.Holds("hand"));
    EXPECT_EQ(table.Expected(), 0u);
}

TEST(RacesPictureTable, OnlyReadyBatchesAreTakenWithoutWaitingAndUnknownNamesWaitForAll) {
    PictureTable table;
    std::promise<PictureBatch> ready;
    std::promise<PictureBatch> later;
    table.Expect(later.get_future());
    table.Expect(ready.get_future());
    ready.set_value({{"ready", Picture("ready")}});
    table.TakeReady();
    EXPECT_TRUE(table.Holds("ready"));
    EXPECT_EQ(table.Expected(), 1u);

    std::thread painter([&later] { later.set_value({{"later", Picture("later")}}); });
    EXPECT_EQ(table.Find("nowhere"), nullptr);  // known to be nowhere only once every batch came
    painter.join();
    EXPECT_TRUE(table.Holds("later"));
    EXPECT_EQ(table.Count(), 2u);
}

// A picture registered by hand wins over one of the same name in a batch, whichever came first.
TEST(RacesPictureTable, APictureRegisteredByNameWinsOverTheBatch) {
    PictureTable table;
    const std::shared_ptr<Texture> before = Picture("before");
    table.Register("before", before);
    std::promise<PictureBatch> drawing;
    table.Expect(drawing.get_future());
    const std::shared_ptr<Texture> after = Picture("after");
    table.Register("after", after);
    drawing.set_value({{"before", Picture("x")}, {"after", Picture("y")}, {"new", Picture("new")}});
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Find("before"), before);
    EXPECT_EQ(table.Find("after"), after);
}

// The work runs once, however many of its results are asked for, and on a thread of its own.
TEST(RacesPictureTable, BackgroundWorkRunsOnceOnAnotherThread) {
    std::atomic<int> runs = 0;
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> elsewhere = false;
    PictureTable table;
    table.Expect(content::StartInBackground([&]() -> PictureBatch {
        ++runs;
        elsewhere = std::this_thread::get_id() != main;
        return {{"a", Picture("a")}, {"b", Picture("b")}};
    }));
    EXPECT_NE(table.Find("a"), nullptr);
    EXPECT_NE(table.Find("b"), nullptr);
    EXPECT_EQ(table.Find("c"), nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(elsewhere);
}

bool SamePixels(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
    return a && b && a->Width() == b->Width() && a->Height() == b->Height() && a->Pixels() == b->Pixels();
}

// The game's own pictures, drawn in the background as the program does, asked for at once: each
// one is there, exactly as drawn where it is asked for, and the menu's build keeps the ones the
// splash started instead of drawing them again.
TEST(RacesPictureTable, TheGamesPicturesDrawnInTheBackgroundMatchThoseDrawnInPlace) {
    Engine engine{nullptr};
    content::RegisterPictures(engine);
    content::RegisterSplashPictures(engine);
    content::StartMenuPictures(engine);
    for (const auto& [name, picture] : content::DrawHudPictures()) {
        EXPECT_TRUE(SamePixels(engine.GetPictures().Find(name), picture)) << name;
    }
    for (const std::string& name : content::SplashPictures()) {
        EXPECT_NE(engine.GetPictures().Find(name), nullptr) << name;
    }
    const std::string background = content::MenuBackground("Natal");
    const std::shared_ptr<Texture> started = engine.GetPictures().Find(background);
    content::EnsureMenuPictures(engine);
    EXPECT_EQ(engine.GetPictures().Find(background), started) << "drawn a second time";
    for (const auto& [name, picture] : content::DrawMenuPictures()) {
        EXPECT_TRUE(SamePixels(engine.GetPictures().Find(name), picture)) << name;
    }
}

}  // namespace
}  // namespace platform::races
