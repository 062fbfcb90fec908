#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/doubles/memory_file_exchange.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/click_by_name.hpp"
#include "platform/ui/text.hpp"
#include "progress/arquivo_de_progresso.hpp"
#include "progress/player_info.hpp"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kOutroRecorde =
    R"({"m":9000,"r":3,"nj":[{"nome":"Shopping","estrelas":5,"recorde":612,"desbloqueado":true}],)"
    R"("o":{"idioma":34,"audioOn":false,"vibrateOn":true,"modoEconomico":true},"ud":"2026-12-31"})";

// The menu as it ships, where files can be exchanged (as in a browser).
class ProgressExchangeTest : public ::testing::Test {
  protected:
    ProgressExchangeTest() {
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        prefs = std::make_shared<platform::MemoryPreferenceStore>();
        files = std::make_shared<platform::MemoryFileExchange>();
        services->prefs = prefs;
        services->files = files;
        engine = std::make_unique<platform::Engine>(std::move(services));
        engine->SetBackend(&backend);
        RegisterContent(*engine);
        EXPECT_TRUE(engine->LoadSceneImmediately("Menu"));
        Frames(60);
        tolvane::PlayerInfo::GetInstance().SetMoedas(120);
        tolvane::PlayerInfo::GetInstance().Salvar();
        Click("btOpcoes");
        Click("btSobre");
    }
    ~ProgressExchangeTest() override { engine->SetBackend(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    void Click(const char* name) {
        EXPECT_EQ(platform::ClickByName(*engine, name), platform::ClickResult::Clicked) << name;
        Frames(20);
    }
    bool Shown(const char* name) {
        const platform::GameObject* object = engine->FindObjectIncludingInactive(name);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string Message() {
        return engine->FindObjectIncludingInactive("msgImportar")->GetComponent<platform::Text>()->text;
    }
    std::string FileOf(const char* record) {
        platform::MemoryPreferenceStore other;
        other.SetString("Save", record);
        other.SetInt("Sombras", 1);
        return tolvane::ArquivoDeProgresso::Exportar(other);
    }

    platform::HeadlessBackend backend;
    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    std::shared_ptr<platform::MemoryFileExchange> files;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(ProgressExchangeTest, ExportHandsOverTheStoredRecordAndOptions) {
    ASSERT_TRUE(Shown("btExportarProgresso"));
    Click("btExportarProgresso");
    ASSERT_EQ(files->OfferedFiles().size(), 1u);
    const auto& file = files->OfferedFiles().front();
    EXPECT_EQ(file.name, "tolvane-progresso.json");
    EXPECT_EQ(file.text, tolvane::ArquivoDeProgresso::Exportar(*prefs));
    std::string problema;
    const auto valores = tolvane::ArquivoDeProgresso::Ler(file.text, problema);
    ASSERT_TRUE(valores) << problema;
    EXPECT_EQ(std::get<std::string>(valores->at("Save")), prefs->GetString("Save"));
}

TEST_F(ProgressExchangeTest, AFileThatIsNotOneIsRefusedInTheGamesLanguageAndChangesNothing) {
    const std::string before = prefs->GetString("Save");
    files->Pick(std::string("{\"jogo\":\"Tolvane\",\"formato\":1,\"preferencias\":{\"Save\":\"{\\\"m\\\":"));
    Click("btImportarProgresso");
    EXPECT_TRUE(Shown("janelaImportar"));
    EXPECT_EQ(Message(), "此文件不是 Tolvane 的进度文件");
    EXPECT_TRUE(Shown("btImportarEntendi"));
    EXPECT_FALSE(Shown("btImportarSim"));
    Click("btImportarEntendi");
    EXPECT_FALSE(Shown("janelaImportar"));
    EXPECT_EQ(prefs->GetString("Save"), before);
    EXPECT_EQ(files->Restarts(), 0);
}

TEST_F(ProgressExchangeTest, NothingIsReplacedBeforeThePlayerSaysYes) {
    const std::string before = prefs->GetString("Save");
    ASSERT_NE(before, kOutroRecorde);

    // Asked, then no: the record stays.
    files->Pick(FileOf(kOutroRecorde));
    Click("btImportarProgresso");
    EXPECT_EQ(Message(), "要用导入的进度替换此设备上的进度吗?");
    EXPECT_EQ(prefs->GetString("Save"), before) << "shown the question, nothing replaced yet";
    Click("btImportarNao");
    EXPECT_FALSE(Shown("janelaImportar"));
    EXPECT_EQ(prefs->GetString("Save"), before);

    // A cancelled pick asks nothing.
    files->Pick(std::nullopt);
    Click("btImportarProgresso");
    EXPECT_FALSE(Shown("janelaImportar"));

    // Asked, then yes: the record and the options are the file's, saved, and the game starts again.
    files->Pick(FileOf(kOutroRecorde));
    Click("btImportarProgresso");
    const int flushes = prefs->FlushCount();
    Click("btImportarSim");
    EXPECT_EQ(prefs->GetString("Save"), kOutroRecorde);
    EXPECT_EQ(prefs->GetInt("Sombras"), 1);
    EXPECT_GT(prefs->FlushCount(), flushes);
    EXPECT_EQ(prefs->Reopened()->GetString("Save"), kOutroRecorde) << "flushed, not only in memory";
    EXPECT_EQ(files->Restarts(), 1);
}

// Without a way to exchange files (the desktop), the About screen offers neither.
TEST(ProgressExchangeDesktop, NeitherButtonShowsWithoutAFileExchange) {
    platform::HeadlessBackend backend;
    auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
    services->files = nullptr;  // as the desktop's services have it
    platform::Engine engine(std::move(services));
    engine.SetBackend(&backend);
    RegisterContent(engine);
    ASSERT_TRUE(engine.LoadSceneImmediately("Menu"));
    for (int i = 0; i < 60; ++i) engine.Step(kFrame);
    ASSERT_EQ(platform::ClickByName(engine, "btOpcoes"), platform::ClickResult::Clicked);
    for (int i = 0; i < 20; ++i) engine.Step(kFrame);
    ASSERT_EQ(platform::ClickByName(engine, "btSobre"), platform::ClickResult::Clicked);
    for (int i = 0; i < 20; ++i) engine.Step(kFrame);
    for (const char* name : {"btExportarProgresso", "btImportarProgresso"}) {
        const platform::GameObject* button = engine.FindObjectIncludingInactive(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->ActiveInHierarchy()) << name;
    }
    engine.SetBackend(nullptr);
}

}  // namespace
}  // namespace content
