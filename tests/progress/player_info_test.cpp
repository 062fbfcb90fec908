#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/player_info.hpp"
#include "progress/save_info.hpp"
#include "progress_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using platform::SystemLanguage;
using progress_test::RecordRun;

std::vector<std::string> Nomes(const std::deque<NivelInfo>& niveis) {
    std::vector<std::string> nomes;
    for (const NivelInfo& nivel : niveis) nomes.push_back(nivel.nome);
    return nomes;
}

TEST(RecordStoredForm, FirstRunIsStoredExactlyAsTheGameWritesIt) {
    RecordRun run(SystemLanguage::Portuguese);
    PlayerInfo& registro = PlayerInfo::GetInstance();
    EXPECT_FALSE(run.prefs->HasKey("Save")) << "loading a first run writes nothing";
    EXPECT_FALSE(registro.GetUltimoDiaJogado().has_value());

    registro.Salvar();
    EXPECT_EQ(run.Saved(), progress_test::kPrimeiraExecucao);
    EXPECT_EQ(run.prefs->FlushCount(), 1);
    EXPECT_EQ(run.prefs->Reopened()->GetString("Save"), progress_test::kPrimeiraExecucao)
        << "the save reaches disk";
}

TEST(RecordStoredForm, LevelsAreWrittenInListOrderWithTheirProgress) {
    RecordRun run(SystemLanguage::Portuguese);
    PlayerInfo& registro = PlayerInfo::GetInstance();
    registro.SetMoedas(350);
    registro.DesbloquearNivel("Porto");
    registro.AtualizarPlacaresDoNivel("Shopping", 212);
    registro.GetNiveisDesbloqueados().front().estrelas = 2;

    registro.Salvar();
    EXPECT_EQ(run.Saved(), progress_test::kDepoisDoPorto);
}

// Well-formed records written by the game read back unchanged, byte for byte.
TEST(RecordStoredForm, WellFormedRecordsReadBackUnchanged) {
    const char* const registros[] = {
        progress_test::kPrimeiraExecucao,
        progress_test::kDepoisDoPorto,
        R"({"m":2147483647,"r":-3,"nj":[],"o":{"idioma":34,"audioOn":false,"vibrateOn":false,"modoEconomico":true},)"
        R"("ud":"2024-05-01"})",
        R"({"m":7,"r":1,"nj":[{"nome":"Natal \"Noel\" \\ ç","estrelas":5,"recorde":1000,"desbloqueado":false}],)"
        R"("o":{"idioma":10,"audioOn":true,"vibrateOn":false,"modoEconomico":false},"ud":"dia\n\u0001"})",
    };
    for (const char* texto : registros) {
        SCOPED_TRACE(texto);
        RecordRun run(SystemLanguage::French, texto);
        platform::test_support::LogCapture log;
        PlayerInfo::GetInstance().Salvar();
        EXPECT_EQ(run.Saved(), texto);
        EXPECT_FALSE(run.prefs->HasKey("Save.damaged"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(RecordStoredForm, ReadingFillsEveryField) {
    RecordRun run(SystemLanguage::English, progress_test::kDepoisDoPorto);
    const PlayerInfo& registro = PlayerInfo::GetInstance();
    EXPECT_EQ(registro.moedas, 350);
    EXPECT_EQ(registro.revives, 0);
    ASSERT_EQ(registro.niveisJogados.size(), 2u);
    EXPECT_EQ(registro.niveisJogados[0],
              (NivelInfo{.nome = "Shopping", .estrelas = 2, .recorde = 212, .desbloqueado = true}));
    EXPECT_EQ(registro.niveisJogados[1],
              (NivelInfo{.nome = "Porto", .estrelas = 0, .recorde = 0, .desbloqueado = true}));
    EXPECT_EQ(registro.opcoes.idioma, SystemLanguage::Portuguese)
        << "the stored language wins over the device's";
    EXPECT_EQ(registro.GetUltimoDiaJogado(), std::optional<std::string>(""));
}

TEST(RecordStoredForm, AnAbsentGiftDayIsStoredEmptyAndReadBackAsARecordedEmptyDay) {
    std::string texto;
    {
        RecordRun run;
        PlayerInfo::GetInstance().Salvar();
        texto = run.Saved();
    }
    EXPECT_THAT(texto, ::testing::EndsWith(R"("ud":""})"));
    RecordRun next(SystemLanguage::Portuguese, texto.c_str());
    ASSERT_TRUE(PlayerInfo::GetInstance().GetUltimoDiaJogado().has_value());
    EXPECT_EQ(*PlayerInfo::GetInstance().GetUltimoDiaJogado(), "");
}

TEST(RecordStoredForm, MembersInAnotherOrderAreReadWithoutComplaint) {
    RecordRun run(SystemLanguage::English,
                  R"({"ud":"d1","o":{"modoEconomico":true,"vibrateOn":false,"audioOn":false,"idioma":34},)"
                  R"("nj":[{"desbloqueado":true,"recorde":9,"estrelas":1,"nome":"Militar"}],"r":2,"m":40})");
    platform::test_support::LogCapture log;
    PlayerInfo::GetInstance().Salvar();
    EXPECT_EQ(run.Saved(),
              R"({"m":40,"r":2,"nj":[{"nome":"Militar","estrelas":1,"recorde":9,"desbloqueado":true}],)"
              R"("o":{"idioma":34,"audioOn":false,"vibrateOn":false,"modoEconomico":true},"ud":"d1"})");
    EXPECT_FALSE(run.prefs->HasKey("Save.damaged"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RecordStoredForm, InvalidTextInTheGiftDayIsStoredAsValidJson) {
    std::string texto;
    {
        RecordRun run;
        PlayerInfo& registro = PlayerInfo::GetInstance();
        registro.SetUltimoDiaJogado(std::string("dia\xff"));
        registro.Salvar();
        texto = run.Saved();
    }
    EXPECT_THAT(texto, ::testing::EndsWith("\"ud\":\"dia\xEF\xBF\xBD\"}"));
    RecordRun next(SystemLanguage::Portuguese, texto.c_str());
    EXPECT_EQ(PlayerInfo::GetInstance().GetUltimoDiaJogado(), std::optional<std::string>("dia\xEF\xBF\xBD"));
    EXPECT_FALSE(next.prefs->HasKey("Save.damaged"));
}

struct LanguageCase {
    SystemLanguage device;
    SystemLanguage stored;
};

TEST(RecordFirstRun, StartsWithShoppingAndTheDevicesLanguageWhenTheGameHasIt) {
    const LanguageCase cases[] = {
        {SystemLanguage::English, SystemLanguage::English},
        {SystemLanguage::Portuguese, SystemLanguage::Portuguese},
        {SystemLanguage::Spanish, SystemLanguage::Spanish},
        {SystemLanguage::French, SystemLanguage::English},
        {SystemLanguage::Chinese, SystemLanguage::English},
        {SystemLanguage::Japanese, SystemLanguage::English},
        {SystemLanguage::ChineseSimplified, SystemLanguage::English},
        {SystemLanguage::Unknown, SystemLanguage::English},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        RecordRun run(c.device);
        const PlayerInfo& registro = PlayerInfo::GetInstance();
        EXPECT_EQ(registro.GetIdioma(), c.stored);
        EXPECT_EQ(registro.GetMoedas(), 0);
        EXPECT_EQ(registro.GetRevives(), 0);
        EXPECT_TRUE(registro.GetAudio());
        EXPECT_TRUE(registro.GetVibrate());
        EXPECT_FALSE(registro.GetModoEconomico());
        ASSERT_EQ(registro.niveisJogados.size(), 1u);
        EXPECT_EQ(registro.niveisJogados[0],
                  (NivelInfo{.nome = "Shopping", .estrelas = 0, .recorde = 0, .desbloqueado = true}));
    }
}

TEST(RecordFirstRun, WithoutAnyServiceTheRecordStillWorksAndSavingIsSkipped) {
    platform::Engine engine{nullptr};
    PlayerInfo& registro = PlayerInfo::GetInstance();
    EXPECT_EQ(registro.GetIdioma(), SystemLanguage::English);
    registro.SetMoedas(5);
    registro.Salvar();
    EXPECT_EQ(registro.GetMoedas(), 5);
}

TEST(RecordLifetime, IsReadOncePerRunAndAfreshInTheNext) {
    {
        RecordRun run(SystemLanguage::Portuguese, progress_test::kDepoisDoPorto);
        PlayerInfo& registro = PlayerInfo::GetInstance();
        registro.SetMoedas(999);
        run.prefs->SetString("Save", progress_test::kPrimeiraExecucao);
        EXPECT_EQ(&PlayerInfo::GetInstance(), &registro);
        EXPECT_EQ(PlayerInfo::GetInstance().GetMoedas(), 999) << "never reloaded during the run";
    }
    RecordRun next(SystemLanguage::Portuguese, progress_test::kDepoisDoPorto);
    EXPECT_EQ(PlayerInfo::GetInstance().GetMoedas(), 350);
}

struct PlacarCase {
    const char* name;
    const char* nivel;
    int acertos;
    std::vector<NivelInfo> esperado;
};

TEST(RecordBestScores, RaiseOnlyAHigherBestAndAddUnknownLevels) {
    const NivelInfo shopping212{.nome = "Shopping", .estrelas = 2, .recorde = 212, .desbloqueado = true};
    const NivelInfo porto{.nome = "Porto", .estrelas = 0, .recorde = 0, .desbloqueado = true};
    const PlacarCase cases[] = {
        {"zero changes nothing", "Shopping", 0, {shopping212, porto}},
        {"negative changes nothing", "Shopping", -5, {shopping212, porto}},
        {"a tie changes nothing", "Shopping", 212, {shopping212, porto}},
        {"lower changes nothing", "Shopping", 100, {shopping212, porto}},
        {"one more raises it", "Shopping", 213, {{"Shopping", 2, 213, true}, porto}},
        {"raises an unplayed level", "Porto", 5, {shopping212, {"Porto", 0, 5, true}}},
        {"adds a level not owned", "Natal", 40, {shopping212, porto, {"Natal", 0, 40, true}}},
        {"names are case-sensitive", "shopping", 300, {shopping212, porto, {"shopping", 0, 300, true}}},
        {"an empty name adds nothing", "", 300, {shopping212, porto}},
        {"zero adds nothing", "Natal", 0, {shopping212, porto}},
    };
    for (const PlacarCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordRun run(SystemLanguage::Portuguese, progress_test::kDepoisDoPorto);
        PlayerInfo& registro = PlayerInfo::GetInstance();
        registro.AtualizarPlacaresDoNivel(c.nivel, c.acertos);
        EXPECT_EQ(std::vector<NivelInfo>(registro.niveisJogados.begin(), registro.niveisJogados.end()),
                  c.esperado);
        EXPECT_EQ(run.prefs->FlushCount(), 0) << "only Salvar saves";
    }
}

TEST(RecordLevels, UnlockingAddsEachLevelOnceInOrder) {
    RecordRun run;
    PlayerInfo& registro = PlayerInfo::GetInstance();
    NivelInfo& shopping = registro.niveisJogados.front();
    registro.DesbloquearNivel("Porto");
    registro.DesbloquearNivel("Shopping");
    registro.DesbloquearNivel("Porto");
    registro.DesbloquearNivel("Natal");
    EXPECT_EQ(Nomes(registro.GetNiveisDesbloqueados()),
              (std::vector<std::string>{"Shopping", "Porto", "Natal"}));
    EXPECT_EQ(&shopping, &registro.niveisJogados.front()) << "entries held elsewhere stay where they are";
    EXPECT_TRUE(registro.niveisJogados.back().desbloqueado);
}

TEST(RecordLevels, BestScoreLookupTakesTheFirstExactMatch) {
    RecordRun run(SystemLanguage::Portuguese, progress_test::kDepoisDoPorto);
    PlayerInfo& registro = PlayerInfo::GetInstance();
    registro.AdicionarPlacar("Shopping", 999);  // appends blindly: the first entry still answers
    EXPECT_EQ(registro.GetPontuacaoMaxima("Shopping"), 212);
    EXPECT_EQ(registro.GetPontuacaoMaxima("shopping"), 0);
    EXPECT_EQ(registro.GetPontuacaoMaxima(""), 0);
    EXPECT_EQ(registro.GetPontuacaoMaxima("Halloween"), 0);
    EXPECT_EQ(registro.niveisJogados.size(), 3u);
}

}  // namespace
}  // namespace tolvane
