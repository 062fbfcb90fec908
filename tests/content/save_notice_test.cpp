#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/services.hpp"
#include "platform/services/web/web_preference_store.hpp"
#include "platform/ui/text.hpp"
#include "progress/player_info.hpp"
#include "support/test_support.hpp"

namespace content {
namespace {

using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 60.0f;

// The game as it ships, on a store that can be told to fail.
class SaveNoticeTest : public ::testing::Test {
  protected:
    SaveNoticeTest() {
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        services->prefs = prefs;
        engine = std::make_unique<platform::Engine>(std::move(services));
        engine->SetBackend(&backend);
        RegisterContent(*engine);
    }
    ~SaveNoticeTest() override { engine->SetBackend(nullptr); }

    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine->Step(kFrame);
    }
    bool Shown() {
        const platform::GameObject* strip = engine->FindObject("faixaAvisoSalvar");
        return strip != nullptr && strip->ActiveSelf();
    }
    std::string Text() {
        const platform::GameObject* text = engine->FindObject("textoAvisoSalvar");
        return text != nullptr ? text->GetComponent<platform::Text>()->text : "";
    }

    platform::test_support::LogCapture log;
    platform::HeadlessBackend backend;
    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SaveNoticeTest, EachFailedSaveIsShownForAFewSecondsInTheMenuAndInAMatch) {
    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    Seconds(0.5f);
    EXPECT_FALSE(Shown());

    prefs->SetFlushFails(true);
    tolvane::PlayerInfo::GetInstance().Salvar();
    Seconds(0.1f);
    EXPECT_TRUE(Shown());
    EXPECT_THAT(Text(), HasSubstr("Could not save your progress (told to fail)"));
    Seconds(6.5f);
    EXPECT_FALSE(Shown());

    ASSERT_TRUE(engine->LoadSceneImmediately("Porto"));
    Seconds(0.5f);
    tolvane::PlayerInfo::GetInstance().Salvar();
    Seconds(0.1f);
    EXPECT_TRUE(Shown()) << "the notice survives a scene load";

    prefs->SetFlushFails(false);
    tolvane::PlayerInfo::GetInstance().Salvar();
    Seconds(6.5f);
    EXPECT_FALSE(Shown()) << "a save that works raises nothing";
    EXPECT_TRUE(prefs->Status().lastSaveFailure.empty());
}

TEST_F(SaveNoticeTest, AStoreThatCouldNotBeReadIsShownAtTheStart) {
    prefs->SetSavingOff("cannot read prefs.sqlite: database is locked");
    ASSERT_TRUE(engine->LoadSceneImmediately("Splash"));
    Seconds(0.1f);
    EXPECT_TRUE(Shown());
    EXPECT_THAT(Text(),
                HasSubstr("Progress cannot be saved now (cannot read prefs.sqlite: database is locked)"));
    EXPECT_THAT(log.Lines(), ::testing::Contains(HasSubstr("Notice: Progress cannot be saved now")));
}

// The browser's store: a full storage and a refused one are told in the game's own language (the
// Chinese table in force), never in the storage's words, which go to the log.
TEST(SaveNoticeInTheBrowser, AFullOrRefusedStorageIsToldInTheGamesLanguage) {
    platform::test_support::LogCapture log;
    platform::HeadlessBackend backend;
    auto area = std::make_shared<platform::MemoryStorageArea>();
    auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
    services->prefs = std::make_shared<platform::WebPreferenceStore>(area);
    platform::Engine engine(std::move(services));
    engine.SetBackend(&backend);
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneImmediately("Menu"));
    engine.Step(kFrame);
    const auto text = [&] {
        return engine.FindObject("textoAvisoSalvar")->GetComponent<platform::Text>()->text;
    };

    struct Case {
        const char* what;
        bool available;
        bool full;
        const char* shown;
        const char* logged;
    };
    const Case cases[] = {
        {"full", true, true, "存储空间已满，无法保存进度", "the storage is full"},
        {"refused", false, false, "浏览器拒绝存储数据，进度将不会被保留", "not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area->SetAvailable(c.available);
        area->SetFull(c.full);
        tolvane::PlayerInfo::GetInstance().Salvar();
        engine.Step(kFrame);
        EXPECT_EQ(text(), c.shown);
        EXPECT_THAT(log.Lines(), ::testing::Contains(HasSubstr(c.logged)));
    }
    engine.SetBackend(nullptr);
}

}  // namespace
}  // namespace content
