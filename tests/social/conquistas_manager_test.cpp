#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/services/resources.hpp"
#include "progress/player_info.hpp"
#include "social/conquistas_manager.hpp"
#include "social_test_support.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Definitions written as the packaged resource writes them.
std::string Definicao(const std::string& codigo, const std::string& nivel, const std::string& valor,
                      const std::string& tipo) {
    return "<Conquista codigo=\"" + codigo + "\" nivel=\"" + nivel + "\" valor=\"" + valor +
           "\" codigoGameCenter=\"gc." + codigo + "\" codigoGoogleGames=\"gg-" + codigo + "\" tipo=\"" +
           tipo + "\"/>";
}

// Resources from a folder of the test's own, holding "XML/conquistas.xml" when given a text.
struct Fixture {
    explicit Fixture(const std::optional<std::string>& xml) : resources(folder.Path()) {
        if (xml) {
            std::filesystem::create_directories(folder / "XML");
            platform::test_support::WriteFile(folder / "XML" / "conquistas.xml", *xml);
        }
    }
    platform::test_support::TempFolder folder;
    platform::Resources resources;
};

// The codes in slot order, "" for an empty slot.
std::vector<std::string> Slots(const ConquistasManager& manager) {
    std::vector<std::string> codes;
    for (const auto& slot : *manager.listaConquistas) codes.push_back(slot ? slot->codigo : "");
    return codes;
}

std::vector<std::string> Reported(const platform::FakeGameServices& games) {
    std::vector<std::string> ids;
    for (const auto& progress : games.ReportedProgresses()) {
        EXPECT_DOUBLE_EQ(progress.percent, 100.0);
        ids.push_back(progress.id);
    }
    return ids;
}

TEST(AchievementsResource, ThePackagedDefinitionsFillAllSlotsWithUsableDefinitions) {
    social_test::SocialRun run;
    ConquistasManager& manager = ConquistasManager::GetInstance();
    ASSERT_TRUE(manager.pronto);
    ASSERT_TRUE(manager.listaConquistas.has_value());
    ASSERT_EQ(manager.listaConquistas->size(), 21u);

    const std::set<std::string> levels{"Porto", "Militar", "Shopping", "Halloween", "Natal"};
    std::set<std::string> codes;
    std::set<std::string> levelsWithStars;
    std::set<std::string> levelsWithNights;
    for (const auto& slot : *manager.listaConquistas) {
        ASSERT_TRUE(slot.has_value());
        EXPECT_TRUE(levels.count(slot->nomeNivel)) << slot->nomeNivel;
        EXPECT_EQ(slot->GetCodigoDaPlataformaSocial().size(), 18u);
        codes.insert(slot->codigoGoogleGames);
        if (slot->tipo == TipoConquista::ESTRELAS) {
            EXPECT_GE(slot->valor, 1);
            EXPECT_LE(slot->valor, 5);
            levelsWithStars.insert(slot->nomeNivel);
        } else {
            ASSERT_EQ(slot->tipo, TipoConquista::NOTURNO) << slot->codigo;
            EXPECT_GE(slot->valor, 100);
            EXPECT_LE(slot->valor, 500);
            levelsWithNights.insert(slot->nomeNivel);
        }
    }
    EXPECT_EQ(codes.size(), 21u);
    EXPECT_EQ(levelsWithStars, levels);
    EXPECT_EQ(levelsWithNights, levels);
}

TEST(AchievementsResource, EachRunReadsItAgainWithItsOwnSettings) {
    {
        social_test::SocialRun run;
        EXPECT_EQ((*ConquistasManager::GetInstance().listaConquistas)[1]->codigoGoogleGames,
                  "CgkI9tKpx7oUEAIQAg");
    }
    social_test::SocialRun run;
    run.Config().Set("play_games.achievement.C02", "CgkIaccount000002A");
    const ConquistasManager& manager = ConquistasManager::GetInstance();
    ASSERT_TRUE(manager.pronto);
    EXPECT_EQ((*manager.listaConquistas)[1]->codigoGoogleGames, "CgkIaccount000002A");
    EXPECT_EQ((*manager.listaConquistas)[0]->codigoGoogleGames, "CgkI9tKpx7oUEAIQAQ");
}

struct ReaderCase {
    const char* name;
    std::optional<std::string> xml;
    bool read;                        // pronto, with the slots present
    std::vector<std::string> filled;  // the leading slots' codes; every later slot is empty
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

std::string ManyDefinitions(int count) {
    std::string xml = "<Conquistas>";
    for (int i = 1; i <= count; ++i) xml += Definicao(std::string("C").append(std::to_string(i)), "Porto", "1", "estrelas");
    return xml + "</Conquistas>";
}

std::vector<std::string> Codes(int count) {
    std::vector<std::string> codes;
    for (int i = 1; i <= count; ++i) codes.push_back(std::string("C").append(std::to_string(i)));
    return codes;
}

class AchievementsReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(AchievementsReader, ReadsWhatItCanAndNeverTrustsABrokenDocument) {
    platform::test_support::LogCapture log;
    social_test::SocialRun run;
    Fixture fixture(GetParam().xml);
    const ConquistasManager manager(&fixture.resources, nullptr);
    EXPECT_EQ(manager.pronto, GetParam().read);
    ASSERT_EQ(manager.listaConquistas.has_value(), GetParam().read);
    if (!GetParam().read) return;
    std::vector<std::string> expected = GetParam().filled;
    expected.resize(21);
    EXPECT_THAT(Slots(manager), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, AchievementsReader,
    ::testing::Values(
        ReaderCase{"Missing", std::nullopt, false, {}},
        ReaderCase{"NotWellFormed",
                   "<Conquistas>" + Definicao("C1", "Porto", "1", "estrelas") + "<Conquista",
                   false,
                   {}},
        ReaderCase{"NotText", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, {}},
        ReaderCase{"Empty", "", false, {}},
        ReaderCase{"FewerThanTheTable", ManyDefinitions(3), true, Codes(3)},
        ReaderCase{"MoreThanTheTable", ManyDefinitions(25), true, Codes(21)},
        ReaderCase{"RootAndNestingDoNotMatter",
                   "<a><b>" + Definicao("C1", "Porto", "1", "estrelas") + "</b><c><d>" +
                       Definicao("C2", "Natal", "2", "noturno") + "</d></c></a>",
                   true,
                   {"C1", "C2"}},
        ReaderCase{"AFullElementCountsOnce",
                   "<r><Conquista codigo=\"C1\" nivel=\"Porto\" valor=\"1\" codigoGoogleGames=\"g\" "
                   "tipo=\"estrelas\"></Conquista>" +
                       Definicao("C2", "Porto", "2", "estrelas") + "</r>",
                   true,
                   {"C1", "C2"}},
        ReaderCase{"DefinitionsMissingRequiredAttributesLeaveTheirSlotEmpty",
                   "<r>" + Definicao("C1", "Porto", "1", "estrelas") +
                       "<Conquista codigo=\"C2\" nivel=\"Porto\" codigoGoogleGames=\"g\" tipo=\"estrelas\"/>"
                       "<Conquista codigo=\"C3\" nivel=\"Porto\" valor=\"1\" codigoGoogleGames=\"g\"/>"
                       "<Conquista codigo=\"C4\" valor=\"1\" codigoGoogleGames=\"g\" tipo=\"estrelas\"/>"
                       "<Conquista codigo=\"C5\" nivel=\"Porto\" valor=\"1\" tipo=\"estrelas\"/>" +
                       Definicao("C6", "Porto", "1", "estrelas") + "</r>",
                   true,
                   {"C1", "", "", "", "", "C6"}},
        ReaderCase{"UnreadableThresholdsLeaveTheirSlotEmpty",
                   "<r>" + Definicao("C1", "Porto", "três", "estrelas") +
                       Definicao("C2", "Porto", "3x", "estrelas") + Definicao("C3", "Porto", "", "estrelas") +
                       Definicao("C4", "Porto", "99999999999", "estrelas") +
                       Definicao("C5", "Porto", "-2", "estrelas") + "</r>",
                   true,
                   {"", "", "", "", "C5"}},
        ReaderCase{
            "OptionalAttributesMayBeAbsent",
            "<r><Conquista nivel=\"Porto\" valor=\"1\" codigoGoogleGames=\"g\" tipo=\"estrelas\"/></r>",
            true,
            {""}}),
    [](const auto& info) { return info.param.name; });

TEST(AchievementsReader, ReadsEveryAttributeIntoItsField) {
    social_test::SocialRun run;
    Fixture fixture("<r>" + Definicao("C1", "Halloween", "250", "noturno") +
                    Definicao("C2", "Porto", "2", "Estrelas") + "</r>");
    platform::GameConfig config;
    config.Set("play_games.achievement.C1", "from-settings");
    const ConquistasManager manager(&fixture.resources, &config);
    ASSERT_TRUE(manager.pronto);
    const Conquista& noite = *(*manager.listaConquistas)[0];
    EXPECT_EQ(noite.codigo, "C1");
    EXPECT_EQ(noite.nomeNivel, "Halloween");
    EXPECT_EQ(noite.valor, 250);
    EXPECT_EQ(noite.codigoGameCenter, "gc.C1");
    EXPECT_EQ(noite.GetCodigoDaPlataformaSocial(), "from-settings");
    EXPECT_EQ(noite.tipo, TipoConquista::NOTURNO);
    // The kind is compared exactly: a capital letter makes it a kind that never unlocks.
    EXPECT_EQ((*manager.listaConquistas)[1]->tipo, TipoConquista::INDEFINIDO);
    EXPECT_EQ((*manager.listaConquistas)[1]->codigoGoogleGames, "gg-C2");
}

// Porto has star achievements of 0, 1, 3 and 5, a night one of 150 and one of a kind that never
// unlocks; Militar has one star achievement.
const std::string kPortoDefinitions =
    "<r>" + Definicao("E1", "Porto", "1", "estrelas") + Definicao("E3", "Porto", "3", "estrelas") +
    Definicao("N150", "Porto", "150", "noturno") + Definicao("E5", "Porto", "5", "estrelas") +
    Definicao("E0", "Porto", "0", "estrelas") + Definicao("X", "Porto", "0", "Estrelas") +
    Definicao("M1", "Militar", "1", "estrelas") + "</r>";

struct MatchCase {
    const char* name;
    const char* nivel;
    bool deNoite;
    int pontos;
    int estrelas;
    std::vector<std::string> reported;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class AchievementsMatchEnd : public ::testing::TestWithParam<MatchCase> {};

TEST_P(AchievementsMatchEnd, ReportsEveryDefinitionOfTheLevelThatTheMatchEarned) {
    social_test::SocialRun run;
    run.SignIn();
    Fixture fixture(kPortoDefinitions);
    ConquistasManager manager(&fixture.resources, nullptr);
    manager.VerificarDesempenho(GetParam().nivel, GetParam().deNoite, GetParam().pontos, GetParam().estrelas);
    EXPECT_THAT(Reported(*run.games), ElementsAreArray(GetParam().reported));
}

INSTANTIATE_TEST_SUITE_P(
    Matches, AchievementsMatchEnd,
    ::testing::Values(
        MatchCase{"ThreeStars", "Porto", false, 320, 3, {"gg-E1", "gg-E3", "gg-E0"}},
        MatchCase{"NoStars", "Porto", false, 40, 0, {"gg-E0"}},
        MatchCase{"NightOfExactlyTheThreshold", "Porto", true, 150, 1, {"gg-E1", "gg-N150", "gg-E0"}},
        MatchCase{"NightJustShort", "Porto", true, 149, 1, {"gg-E1", "gg-E0"}},
        MatchCase{"DayOfFiveHundred", "Porto", false, 500, 5, {"gg-E1", "gg-E3", "gg-E5", "gg-E0"}},
        MatchCase{"LevelNameInLowerCase", "porto", true, 500, 5, {}},
        MatchCase{"OtherLevel", "Militar", true, 500, 5, {"gg-M1"}}),
    [](const auto& info) { return info.param.name; });

TEST(AchievementsMatchEnd, ReportsOnlyWhileSignedInAndAgainForEveryQualifyingMatch) {
    social_test::SocialRun run;
    Fixture fixture(kPortoDefinitions);
    ConquistasManager manager(&fixture.resources, nullptr);
    manager.VerificarDesempenho("Militar", false, 120, 1);
    manager.DesbloquearConquista(*(*manager.listaConquistas)[0]);
    EXPECT_THAT(Reported(*run.games), IsEmpty());  // nothing is queued for later

    run.SignIn();
    run.games->SetReportProgressResult(false);
    manager.VerificarDesempenho("Militar", false, 120, 1);
    manager.VerificarDesempenho("Militar", false, 130, 1);
    EXPECT_THAT(Reported(*run.games), ElementsAre("gg-M1", "gg-M1"));
    // The platform's answers, failed ones included, change nothing and bring no retry.
    EXPECT_EQ(run.games->CompleteAll(), 2u);
    for (int i = 0; i < 5; ++i) run.engine.Step(0.1f);
    EXPECT_EQ(run.games->ReportedProgresses().size(), 2u);
}

TEST(AchievementsMatchEnd, ADocumentThatBreaksOffUnlocksAndSynchronisesNothing) {
    social_test::SocialRun run;
    run.SignIn();
    // A sound definition before the break is not trusted either.
    Fixture fixture("<r>" + Definicao("E1", "Porto", "1", "estrelas") + "<Conquista");
    ConquistasManager manager(&fixture.resources, nullptr);
    auto& niveis = PlayerInfo::GetInstance().GetNiveisDesbloqueados();
    niveis.assign({NivelInfo{"Porto", 0, 0, true}});
    manager.VerificarDesempenho("Porto", true, 500, 5);
    manager.SincronizarConquistas("gg-E1");
    EXPECT_THAT(Reported(*run.games), IsEmpty());
    EXPECT_EQ(niveis.front().estrelas, 0);
}

// The account's achievements raise the stars of the player's levels; never lower them.
struct SyncCase {
    const char* name;
    std::string idSocial;
    std::vector<NivelInfo> before;
    std::vector<std::int32_t> starsAfter;
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class AchievementsSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(AchievementsSync, RaisesTheFirstRecordOfTheLevelThatHasFewerStars) {
    social_test::SocialRun run;
    Fixture fixture("<r>" + Definicao("E4", "Porto", "4", "estrelas") +
                    Definicao("N150", "Porto", "150", "noturno") +
                    Definicao("EH", "Halloween", "2", "estrelas") + "</r>");
    ConquistasManager manager(&fixture.resources, nullptr);
    auto& niveis = PlayerInfo::GetInstance().GetNiveisDesbloqueados();
    niveis.assign(GetParam().before.begin(), GetParam().before.end());

    manager.SincronizarConquistas(GetParam().idSocial);
    std::vector<std::int32_t> stars;
    for (const NivelInfo& nivel : niveis) stars.push_back(nivel.estrelas);
    EXPECT_THAT(stars, ElementsAreArray(GetParam().starsAfter));
}

NivelInfo Nivel(const char* nome, std::int32_t estrelas) {
    return NivelInfo{nome, estrelas, 0, true};
}

INSTANTIATE_TEST_SUITE_P(
    Codes, AchievementsSync,
    ::testing::Values(
        SyncCase{"RaisesTwoToFour", "gg-E4", {Nivel("Shopping", 1), Nivel("Porto", 2)}, {1, 4}},
        SyncCase{"LeavesFiveAtFive", "gg-E4", {Nivel("Porto", 5)}, {5}},
        SyncCase{"PassesOverARecordThatHasEnough", "gg-E4", {Nivel("Porto", 5), Nivel("Porto", 3)}, {5, 4}},
        SyncCase{"UnknownCode", "gg-nothing", {Nivel("Porto", 2)}, {2}},
        SyncCase{"NightAchievementsAreNotSynchronised", "gg-N150", {Nivel("Porto", 0)}, {0}},
        SyncCase{"LevelNotOwnedGetsNoRecord", "gg-EH", {Nivel("Porto", 0)}, {0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tolvane
