#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/services/doubles/fake_device.hpp"
#include "platform/services/web/web_preference_store.hpp"
#include "progress/player_info.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

constexpr const char* kDepoisDoPorto =
    R"({"m":350,"r":0,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
    R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
    R"("o":{"idioma":28,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})";

// One run of the game on a Portuguese device whose preferences live in a browser's storage, which
// outlives the run as localStorage outlives a reload.
struct BrowserRun {
    explicit BrowserRun(std::shared_ptr<platform::MemoryStorageArea> storage) : area(std::move(storage)) {
        auto device = std::make_shared<platform::FakeDevice>();
        device->SetLanguage(platform::SystemLanguage::Portuguese);
        auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
        services->prefs = std::make_shared<platform::WebPreferenceStore>(area);
        services->device = device;
        engine = std::make_unique<platform::Engine>(std::move(services));
    }
    std::string Stored(const std::string& key) const {
        const auto stored = area->Get(key);
        return stored ? stored->text : "<absent>";
    }

    std::shared_ptr<platform::MemoryStorageArea> area;
    std::unique_ptr<platform::Engine> engine;
};

// The game's own save, through the browser's store: localStorage "tolvane.Save" holds the record in
// its exact JSON form the moment the save returns, and the next run reads it back.
TEST(BrowserRecord, ASaveIsTheRecordInLocalStorageAndTheNextRunReadsIt) {
    platform::test_support::LogCapture log;
    auto area = std::make_shared<platform::MemoryStorageArea>();
    {
        BrowserRun run(area);
        PlayerInfo& registro = PlayerInfo::GetInstance();
        registro.SetMoedas(350);
        registro.DesbloquearNivel("Porto");
        registro.AtualizarPlacaresDoNivel("Shopping", 212);
        registro.GetNiveisDesbloqueados().front().estrelas = 2;
        registro.Salvar();
        EXPECT_EQ(run.Stored("tolvane.Save"), kDepoisDoPorto);
    }
    BrowserRun next(area);
    EXPECT_EQ(PlayerInfo::GetInstance().GetMoedas(), 350);
    EXPECT_EQ(PlayerInfo::GetInstance().GetPontuacaoMaxima("Shopping"), 212);
    PlayerInfo::GetInstance().Salvar();
    EXPECT_EQ(next.Stored("tolvane.Save"), kDepoisDoPorto) << "read back unchanged";
}

// A record the game cannot parse is kept by the game's own rule, and reaches the storage with the
// save that replaces it.
TEST(BrowserRecord, AnUnparseableRecordIsKeptBesideTheNewOneAtTheNextSave) {
    platform::test_support::LogCapture log;
    auto area = std::make_shared<platform::MemoryStorageArea>();
    const std::string damaged = R"({"m":12,"nj":[{"nome":"Shopping")";
    std::string error;
    ASSERT_TRUE(area->Set("tolvane.Save", damaged, error));
    BrowserRun run(area);
    PlayerInfo::GetInstance().Salvar();
    EXPECT_EQ(run.Stored("tolvane.Save.damaged"), damaged);
    EXPECT_NE(run.Stored("tolvane.Save"), damaged);
}

}  // namespace
}  // namespace tolvane
