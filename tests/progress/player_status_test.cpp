#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text.hpp"
#include "platform/ui/ui_factory.hpp"
#include "presentation/hud_helper_menu.hpp"
#include "progress/player_info.hpp"
#include "progress/player_status.hpp"
#include "progress/player_status_menu.hpp"
#include "progress_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using platform::SystemLanguage;
using progress_test::RecordRun;

constexpr float kFrame = 0.05f;

// 500 coins, 4 revives, "Shopping" (2 stars, best 212) and "Porto", Spanish, sound off,
// vibration on, battery saving on, gift day "2024-05-01".
constexpr const char* kRegistro =
    R"({"m":500,"r":4,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
    R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
    R"("o":{"idioma":34,"audioOn":false,"vibrateOn":true,"modoEconomico":true},"ud":"2024-05-01"})";

std::string ComOpcoes(bool audioOn, bool modoEconomico) {
    return std::string(R"({"m":500,"r":4,"nj":[],"o":{"idioma":10,"audioOn":)") +
           (audioOn ? "true" : "false") + R"(,"vibrateOn":true,"modoEconomico":)" +
           (modoEconomico ? "true" : "false") + R"(},"ud":""})";
}

// The menu scene as far as the player state sees it: the controller's object with the player
// state, and the menu's HUD with its coin counter (optionally under a hidden screen).
struct MenuScene : RecordRun {
    explicit MenuScene(const std::string& saved = kRegistro, bool hudHidden = false, bool withHud = true)
        : RecordRun(SystemLanguage::Portuguese, saved.c_str()) {
        engine->Build([&] {
            if (withHud) {
                platform::GameObject& canvas = engine->CreateObject("Canvas");
                hud = &canvas.AddComponent<HUDHelperMenu>();
                hud->moedas = &platform::UiFactory::CreateText(canvas, "Moedas", "-");
                if (hudHidden) canvas.SetActive(false);
            }
            status = &engine->CreateObject("MainMenuManager").AddComponent<PlayerStatusMenu>();
        });
        engine->Step(kFrame);
    }

    std::string Contador() const { return hud->moedas->text; }

    HUDHelper* hud = nullptr;
    PlayerStatusMenu* status = nullptr;
};

TEST(ScenePlayerState, CopiesTheRecordInAtCreationAndSharesItsLevels) {
    MenuScene scene;
    PlayerStatus& s = *scene.status;
    PlayerInfo& registro = PlayerInfo::GetInstance();
    EXPECT_EQ(PlayerStatus::GetInstance(), &s);
    EXPECT_EQ(s.playerInfo, &registro);
    EXPECT_EQ(s.GetMoedas(), 500);
    EXPECT_EQ(s.GetRevives(), 4);
    EXPECT_EQ(s.GetUltimoDiaJogado(), std::optional<std::string>("2024-05-01"));
    EXPECT_FALSE(s.GetSom());
    EXPECT_TRUE(s.vibrar);
    EXPECT_TRUE(s.modoEconomico);
    EXPECT_EQ(s.GetIdioma(), SystemLanguage::Spanish);
    EXPECT_EQ(s.niveisDesbloqueados, &registro.GetNiveisDesbloqueados())
        << "the record's own list, not a copy";
    EXPECT_EQ(s.GetTotalDeNiveisDesbloqueados(), 2);
    EXPECT_EQ(scene.Contador(), "500") << "the menu HUD shows the coins when the scene starts";
}

struct StartOptionsCase {
    bool audioOn;
    bool modoEconomico;
    float volume;
    int frameRate;
};

TEST(ScenePlayerState, SetsTheMasterVolumeTheMenusFrameRateAndEdgeSmoothingFromTheOptions) {
    const StartOptionsCase cases[] = {
        {true, false, 1.0f, 60}, {false, false, 0.0f, 60}, {true, true, 1.0f, 30}, {false, true, 0.0f, 30}};
    for (const StartOptionsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "audio " << c.audioOn << ", economy " << c.modoEconomico);
        RecordRun run(SystemLanguage::English, ComOpcoes(c.audioOn, c.modoEconomico).c_str());
        run.engine->GetAudio().SetListenerVolume(0.5f);
        run.engine->GetTime().SetTargetFrameRate(45);
        PlayerStatusMenu* status = nullptr;
        run.engine->Build(
            [&] { status = &run.engine->CreateObject("Menu").AddComponent<PlayerStatusMenu>(); });
        EXPECT_EQ(run.engine->GetAudio().ListenerVolume(), c.volume);
        EXPECT_EQ(run.engine->GetTime().TargetFrameRate(), c.frameRate);
        // Economy mode also gives up the smoothing of 3D edges.
        EXPECT_EQ(run.engine->GetRenderSettings().antiAliasing, c.modoEconomico ? 0 : 4);

        status->SetupModoEconomico(!c.modoEconomico);
        EXPECT_EQ(run.engine->GetTime().TargetFrameRate(), c.modoEconomico ? 60 : 30);
        EXPECT_EQ(run.engine->GetRenderSettings().antiAliasing, c.modoEconomico ? 4 : 0);
        EXPECT_EQ(status->modoEconomico, !c.modoEconomico);
    }
}

TEST(ScenePlayerState, LevelsChangedThroughTheSceneAreChangesOfTheRecord) {
    MenuScene scene;
    PlayerStatusMenu& s = *scene.status;
    NivelInfo* shopping = s.GetNivel("Shopping");
    ASSERT_NE(shopping, nullptr);
    EXPECT_EQ(shopping, &PlayerInfo::GetInstance().niveisJogados.front());
    EXPECT_EQ(s.GetNivel("shopping"), nullptr);
    EXPECT_EQ(s.GetNivel(""), nullptr);
    EXPECT_EQ(s.GetNivel("Natal"), nullptr);

    s.DesbloquearNivel("Natal");
    s.DesbloquearNivel("Porto");
    EXPECT_EQ(s.GetTotalDeNiveisDesbloqueados(), 3);
    EXPECT_EQ(s.GetNivel("Shopping"), shopping) << "adding a level leaves held entries in place";
    shopping->estrelas = 4;
    EXPECT_EQ(scene.prefs->FlushCount(), 0) << "unlocking does not save by itself";

    s.SalvarSomenteInventario();
    EXPECT_THAT(scene.Saved(),
                testing::HasSubstr(R"({"nome":"Shopping","estrelas":4,"recorde":212,"desbloqueado":true})"));
    EXPECT_THAT(scene.Saved(),
                testing::HasSubstr(R"({"nome":"Natal","estrelas":0,"recorde":0,"desbloqueado":true}])"));
}

struct RemoveCase {
    int antes;
    int remover;
    int depois;
};

TEST(ScenePlayerState, RemovingNeverGoesBelowZero) {
    const RemoveCase cases[] = {{500, 700, 0}, {500, 200, 300}, {500, 500, 0}, {0, 1, 0}, {3, 2147483647, 0}};
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.antes << " - " << c.remover);
        MenuScene scene;
        PlayerStatus& s = *scene.status;
        s.moedas = c.antes;
        s.revives = c.antes;
        s.RemoverMoedas(c.remover);
        s.RemoverRevives(c.remover);
        EXPECT_EQ(s.GetMoedas(), c.depois);
        EXPECT_EQ(s.GetRevives(), c.depois);
        EXPECT_EQ(scene.Contador(), std::to_string(c.depois));
        EXPECT_EQ(PlayerInfo::GetInstance().GetMoedas(), 500) << "nothing reaches the record unsaved";
    }
}

TEST(ScenePlayerState, AddingCoinsShowsTheTotalAndCountsUpOnlyWhenAsked) {
    MenuScene scene(
        R"({"m":100,"r":0,"nj":[],"o":{"idioma":10,"audioOn":true,"vibrateOn":true,"modoEconomico":false},"ud":""})");
    scene.status->AddMoedas(20, false);
    EXPECT_EQ(scene.Contador(), "120");
    scene.engine->Step(0.1f);
    EXPECT_EQ(scene.Contador(), "120") << "no count-up without animation";

    scene.status->moedas = 100;
    scene.status->AddMoedas(50, true);
    EXPECT_EQ(scene.status->GetMoedas(), 150);
    // The count-up runs from the old total by the amount added, a tenth every 0.1 s.
    std::vector<std::string> shown{scene.Contador()};
    for (int i = 0; i < 30; ++i) {
        scene.engine->Step(0.1f);
        if (scene.Contador() != shown.back()) shown.push_back(scene.Contador());
    }
    EXPECT_THAT(shown,
                testing::ElementsAre("105", "110", "115", "120", "125", "130", "135", "140", "145", "150"));
    EXPECT_EQ(scene.prefs->FlushCount(), 0);
}

TEST(ScenePlayerState, AHiddenMenuHudStillFollowsTheCoins) {
    MenuScene scene(kRegistro, /*hudHidden=*/true);
    scene.status->AddMoedas(25, false);
    EXPECT_EQ(scene.Contador(), "525");
}

TEST(ScenePlayerState, WorksWithoutAHud) {
    MenuScene scene(kRegistro, false, /*withHud=*/false);
    scene.status->AddMoedas(25, true);
    scene.status->RemoverMoedas(5);
    scene.status->AddRevive(1);
    EXPECT_EQ(scene.status->GetMoedas(), 520);
    EXPECT_EQ(scene.status->GetRevives(), 5);
}

TEST(ScenePlayerState, CountsStopAtTheLargestValueInsteadOfWrapping) {
    MenuScene scene;
    scene.status->moedas = 2147483600;
    scene.status->AddMoedas(100, false);
    scene.status->AddRevive(2147483647);
    EXPECT_EQ(scene.status->GetMoedas(), 2147483647);
    EXPECT_EQ(scene.status->GetRevives(), 2147483647);
}

TEST(ScenePlayerSaves, SavingTheInventoryCopiesCoinsAndRevivesAndStoresTheWholeRecord) {
    MenuScene scene;
    PlayerStatus& s = *scene.status;
    s.AddMoedas(50, false);
    s.AddRevive(2);
    s.SetSom(true);  // an option changed but not saved stays out of the record
    EXPECT_EQ(scene.Saved(), kRegistro);

    s.SalvarSomenteInventario();
    EXPECT_EQ(scene.prefs->FlushCount(), 1);
    EXPECT_EQ(
        scene.Saved(),
        R"({"m":550,"r":6,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
        R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
        R"("o":{"idioma":34,"audioOn":false,"vibrateOn":true,"modoEconomico":true},"ud":"2024-05-01"})");
}

TEST(ScenePlayerSaves, SavingTheOptionsStoresTheRecordsCoinsNotTheScenes) {
    MenuScene scene;
    PlayerStatus& s = *scene.status;
    s.AddMoedas(50, false);
    s.SetSom(true);
    s.vibrar = false;
    s.SetupModoEconomico(false);
    s.SetIdioma(SystemLanguage::Portuguese);

    s.SalvarSomenteOpcoes();
    EXPECT_EQ(scene.prefs->FlushCount(), 1);
    EXPECT_EQ(
        scene.Saved(),
        R"({"m":500,"r":4,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
        R"({"nome":"Porto","estrelas":0,"recorde":0,"desbloqueado":true}],)"
        R"("o":{"idioma":28,"audioOn":true,"vibrateOn":false,"modoEconomico":false},"ud":"2024-05-01"})");
}

TEST(ScenePlayerSaves, TheGiftDayGoesIntoTheRecordAtOnceButIsNotSaved) {
    MenuScene scene(progress_test::kPrimeiraExecucao);
    scene.status->SetUltimoDiaJogado(std::string("2024-06-02"));
    EXPECT_EQ(scene.status->GetUltimoDiaJogado(), std::optional<std::string>("2024-06-02"));
    EXPECT_EQ(PlayerInfo::GetInstance().GetUltimoDiaJogado(), std::optional<std::string>("2024-06-02"));
    EXPECT_EQ(scene.prefs->FlushCount(), 0);
    scene.status->SalvarSomenteOpcoes();
    EXPECT_THAT(scene.Saved(), testing::EndsWith(R"("ud":"2024-06-02"})"));
}

struct DeliveryCase {
    const char* name;
    TipoItemInventario tipo;
    int quantidade;
    int moedas;
    int revives;
    bool saved;
};

TEST(ScenePlayerSaves, DeliveriesAddCoinsOrRevivesAndSaveOtherKindsDoNothing) {
    const DeliveryCase cases[] = {
        {"coins", TipoItemInventario::MOEDAS, 100, 600, 4, true},
        {"revives", TipoItemInventario::REVIVES, 2, 500, 6, true},
        {"undefined", TipoItemInventario::INDEFINIDO, 100, 500, 4, false},
        {"unknown kind", static_cast<TipoItemInventario>(7), 100, 500, 4, false},
    };
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScene scene;
        scene.status->AdicionarItemAoInventorio(c.tipo, c.quantidade);
        EXPECT_EQ(scene.status->GetMoedas(), c.moedas);
        EXPECT_EQ(scene.status->GetRevives(), c.revives);
        EXPECT_EQ(scene.prefs->FlushCount(), c.saved ? 1 : 0);
        EXPECT_EQ(PlayerInfo::GetInstance().GetMoedas(), c.saved ? c.moedas : 500);
        EXPECT_EQ(PlayerInfo::GetInstance().GetRevives(), c.saved ? c.revives : 4);
    }
}

TEST(ScenePlayerState, TheClassWideInstanceFollowsTheSceneAndGoesWithIt) {
    RecordRun run;
    run.engine->RegisterScene("Menu", [](platform::Engine& engine) {
        engine.CreateObject("MainMenuManager").AddComponent<PlayerStatusMenu>();
    });
    run.engine->RegisterScene("Vazia", [](platform::Engine& engine) { engine.CreateObject("Nada"); });
    EXPECT_EQ(PlayerStatus::GetInstance(), nullptr);
    run.engine->LoadSceneImmediately("Menu");
    PlayerStatus* primeira = PlayerStatus::GetInstance();
    ASSERT_NE(primeira, nullptr);
    run.engine->LoadSceneImmediately("Menu");
    EXPECT_NE(PlayerStatus::GetInstance(), nullptr);
    run.engine->LoadSceneImmediately("Vazia");
    EXPECT_EQ(PlayerStatus::GetInstance(), nullptr) << "never a player state of an unloaded scene";
}

}  // namespace
}  // namespace tolvane
