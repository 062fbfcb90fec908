#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/sqlite_preference_store.hpp"
#include "progress/player_info.hpp"
#include "progress/save_info.hpp"
#include "progress_test_support.hpp"
#include "support/raw_database.hpp"
#include "support/test_support.hpp"

namespace tolvane {
namespace {

using platform::SystemLanguage;
using progress_test::RecordRun;

// What the record holds after reading; unset members are the first-run values on a Portuguese
// device (no coins, no revives, "Shopping" only, Portuguese, sound and vibration on).
struct Esperado {
    int moedas = 0;
    int revives = 0;
    std::vector<NivelInfo> niveis{{"Shopping", 0, 0, true}};
    SystemLanguage idioma = SystemLanguage::Portuguese;
    bool audioOn = true;
    bool vibrateOn = true;
    bool modoEconomico = false;
    std::optional<std::string> ud;
};

struct DamagedCase {
    const char* name;
    std::string text;
    Esperado esperado;
};

// A record that differs from the first run in every member; cases damage one part of it.
std::string Registro(
    const std::string& m = "350", const std::string& r = "3",
    const std::string& nj = R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                            R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])",
    const std::string& o = R"({"idioma":34,"audioOn":false,"vibrateOn":false,"modoEconomico":true})",
    const std::string& ud = R"("2024-05-01")") {
    return R"({"m":)" + m + R"(,"r":)" + r + R"(,"nj":)" + nj + R"(,"o":)" + o + R"(,"ud":)" + ud + "}";
}

const std::vector<NivelInfo> kNiveis{{"Shopping", 2, 212, true}, {"Porto", 1, 120, true}};

Esperado Lido() {
    return Esperado{.moedas = 350,
                    .revives = 3,
                    .niveis = kNiveis,
                    .idioma = SystemLanguage::Spanish,
                    .audioOn = false,
                    .vibrateOn = false,
                    .modoEconomico = true,
                    .ud = "2024-05-01"};
}

template <typename F>
Esperado Lido(F mudar) {
    Esperado e = Lido();
    mudar(e);
    return e;
}

std::vector<DamagedCase> Cases() {
    const std::string whole = Registro();
    return {
        {"truncated", whole.substr(0, 40), {}},
        {"cut at the last brace", whole.substr(0, whole.size() - 1), {}},
        {"not JSON", "garbage", {}},
        {"empty text", "", {}},
        {"an array", "[1,2,3]", {}},
        {"a string", R"("{\"m\":5}")", {}},
        {"a number", "42", {}},
        {"null", "null", {}},
        {"nested too deep", std::string(2000, '[') + std::string(2000, ']'), {}},
        {"coins as text", Registro(R"("350")"), Lido([](Esperado& e) { e.moedas = 0; })},
        {"coins as a fraction", Registro("3.5"), Lido([](Esperado& e) { e.moedas = 0; })},
        {"coins beyond 32 bits", Registro("99999999999"), Lido([](Esperado& e) { e.moedas = 0; })},
        {"coins far beyond 64 bits", Registro("1e30"), Lido([](Esperado& e) { e.moedas = 0; })},
        {"revives below 32 bits", Registro("350", "-2147483649"), Lido([](Esperado& e) { e.revives = 0; })},
        {"revives as a boolean", Registro("350", "true"), Lido([](Esperado& e) { e.revives = 0; })},
        {"levels as an object", Registro("350", "3", "{}"),
         Lido([](Esperado& e) { e.niveis = Esperado{}.niveis; })},
        {"a level that is not an object",
         Registro("350", "3", R"([7,{"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Porto", 1, 120, true}};
         })},
        {"a level without a name",
         Registro("350", "3",
                  R"([{"estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Porto", 1, 120, true}};
         })},
        {"no readable level at all", Registro("350", "3", R"([{"nome":5},"x"])"),
         Lido([](Esperado& e) { e.niveis = Esperado{}.niveis; })},
        {"stars as text",
         Registro("350", "3", R"([{"nome":"Shopping","estrelas":"2","recorde":212,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Shopping", 0, 212, true}};
         })},
        {"a best beyond 32 bits",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":4294967296,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Shopping", 2, 0, true}};
         })},
        {"a level missing members", Registro("350", "3", R"([{"nome":"Natal","recorde":30}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Natal", 0, 30, true}};
         })},
        {"options as an array",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])",
                  "[]"),
         Lido([](Esperado& e) {
             e.idioma = SystemLanguage::Portuguese;
             e.audioOn = e.vibrateOn = true;
             e.modoEconomico = false;
         })},
        {"language as a name",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])",
                  R"({"idioma":"pt","audioOn":false,"vibrateOn":false,"modoEconomico":true})"),
         Lido([](Esperado& e) { e.idioma = SystemLanguage::Portuguese; })},
        {"language outside the numbering",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])",
                  R"({"idioma":4000,"audioOn":false,"vibrateOn":false,"modoEconomico":true})"),
         Lido([](Esperado& e) { e.idioma = SystemLanguage::Portuguese; })},
        {"sound as a number",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])",
                  R"({"idioma":34,"audioOn":0,"vibrateOn":false,"modoEconomico":true})"),
         Lido([](Esperado& e) { e.audioOn = true; })},
        {"gift day as a number",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])",
                  R"({"idioma":34,"audioOn":false,"vibrateOn":false,"modoEconomico":true})", "20240501"),
         Lido([](Esperado& e) { e.ud.reset(); })},
        {"an unknown member", whole.substr(0, whole.size() - 1) + R"(,"gemas":40})", Lido()},
        {"an unknown level member",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true,"noite":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])"),
         Lido()},
        // Read as they are, but kept: the game never writes these, so the text may not be what it seems.
        {"coins named twice", R"({"m":5,)" + whole.substr(1), Lido()},
        {"negative coins", Registro("-40"), Lido([](Esperado& e) { e.moedas = -40; })},
        // Kept too, and read within their bounds.
        {"stars above five",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":7,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Shopping", 5, 212, true}, {"Porto", 1, 120, true}};
         })},
        {"stars below zero",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":-2147483648,"recorde":120,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Shopping", 2, 212, true}, {"Porto", 0, 120, true}};
         })},
        {"a best below zero",
         Registro("350", "3",
                  R"([{"nome":"Shopping","estrelas":2,"recorde":-5,"desbloqueado":true},)"
                  R"({"nome":"Porto","estrelas":1,"recorde":120,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.niveis = {{"Shopping", 2, 0, true}, {"Porto", 1, 120, true}};
         })},
        {"negative coins and stars above five",
         Registro("-40", "3", R"([{"nome":"Shopping","estrelas":6,"recorde":212,"desbloqueado":true}])"),
         Lido([](Esperado& e) {
             e.moedas = -40;
             e.niveis = {{"Shopping", 5, 212, true}};
         })},
        {"members missing",
         R"({"m":75,"nj":[{"nome":"Natal","estrelas":3,"recorde":310,"desbloqueado":true}]})",
         Lido([](Esperado& e) {
             e = Esperado{};
             e.moedas = 75;
             e.niveis = {{"Natal", 3, 310, true}};
         })},
    };
}

TEST(DamagedRecord, ReadsWhatItCanKeepsTheTextAndLogsOneLine) {
    for (const DamagedCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RecordRun run(SystemLanguage::Portuguese, c.text.c_str());
        platform::test_support::LogCapture log;
        const PlayerInfo& registro = PlayerInfo::GetInstance();

        const Esperado& e = c.esperado;
        EXPECT_EQ(registro.moedas, e.moedas);
        EXPECT_EQ(registro.revives, e.revives);
        EXPECT_EQ(std::vector<NivelInfo>(registro.niveisJogados.begin(), registro.niveisJogados.end()),
                  e.niveis);
        EXPECT_EQ(registro.opcoes.idioma, e.idioma);
        EXPECT_EQ(registro.opcoes.audioOn, e.audioOn);
        EXPECT_EQ(registro.opcoes.vibrateOn, e.vibrateOn);
        EXPECT_EQ(registro.opcoes.modoEconomico, e.modoEconomico);
        EXPECT_EQ(registro.ultimoDiaJogado, e.ud);

        EXPECT_EQ(run.prefs->GetString("Save.damaged"), c.text);
        EXPECT_EQ(run.prefs->GetString("Save"), c.text) << "reading alone writes nothing over the record";
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], ::testing::HasSubstr("Save.damaged"));
    }
}

TEST(DamagedRecord, TheNextSaveWritesAWholeRecordAndKeepsTheDamagedTextOnDisk) {
    const std::string damaged = Registro(R"("350")");
    RecordRun run(SystemLanguage::Portuguese, damaged.c_str());
    platform::test_support::LogCapture log;
    PlayerInfo& registro = PlayerInfo::GetInstance();
    registro.SetMoedas(20);
    registro.Salvar();

    const auto disk = run.prefs->Reopened();
    EXPECT_EQ(disk->GetString("Save.damaged"), damaged);
    EXPECT_EQ(disk->GetString("Save"), Registro("20"));
}

// Stars and a best out of their bounds: the next save writes them within the bounds, in the
// record's own form, and the text as it was stays aside.
TEST(DamagedRecord, StarsAndBestsOutOfBoundsAreSavedWithinThemAndTheTextStaysAside) {
    const std::string stored =
        Registro("350", "3",
                 R"([{"nome":"Shopping","estrelas":9,"recorde":-30,"desbloqueado":true},)"
                 R"({"nome":"Porto","estrelas":-1,"recorde":120,"desbloqueado":true}])");
    RecordRun run(SystemLanguage::Portuguese, stored.c_str());
    PlayerInfo::GetInstance().Salvar();
    EXPECT_EQ(run.prefs->GetString("Save.damaged"), stored);
    EXPECT_EQ(run.prefs->GetString("Save"),
              Registro("350", "3",
                       R"([{"nome":"Shopping","estrelas":5,"recorde":0,"desbloqueado":true},)"
                       R"({"nome":"Porto","estrelas":0,"recorde":120,"desbloqueado":true}])"));
}

TEST(DamagedRecord, ARecordStoredAsANumberIsKeptAsText) {
    RecordRun run;
    run.prefs->SetInt("Save", 17);
    platform::test_support::LogCapture log;
    EXPECT_EQ(PlayerInfo::GetInstance().GetNiveisDesbloqueados().size(), 1u);
    EXPECT_EQ(run.prefs->GetString("Save.damaged"), "17");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(DamagedRecord, EachDamagedTextIsKeptInASlotOfItsOwnAndOnlyOnce) {
    const std::string primeiro = Registro(R"("350")");
    const std::string segundo = Registro("350", "true");
    RecordRun run(SystemLanguage::Portuguese, segundo.c_str());
    run.prefs->SetString("Save.damaged", primeiro);
    platform::test_support::LogCapture log;
    PlayerInfo::GetInstance();
    EXPECT_EQ(run.prefs->GetString("Save.damaged"), primeiro);
    EXPECT_EQ(run.prefs->GetString("Save.damaged.2"), segundo);
    EXPECT_THAT(log.Lines().at(0), ::testing::HasSubstr("Save.damaged.2"));

    // The same damaged record read again, before any save rewrote it, is not kept twice.
    RecordRun again(SystemLanguage::Portuguese, segundo.c_str());
    again.prefs->SetString("Save.damaged", primeiro);
    again.prefs->SetString("Save.damaged.2", segundo);
    PlayerInfo::GetInstance();
    EXPECT_FALSE(again.prefs->HasKey("Save.damaged.3"));
}

// "Save" stored as something other than text, in a real store: its bytes are kept aside and the
// next save writes a whole record beside them.
TEST(DamagedRecord, ARecordOfTheWrongTypeInTheFileIsKeptAside) {
    const struct {
        const char* name;
        const char* sql;
        std::string kept;
    } casos[] = {
        {"a blob", "x'7B226D223A3335307D00FF'", std::string("{\"m\":350}\0\xff", 11)},
        {"a 64-bit integer", "99999999999", "99999999999"},
        {"a real", "350.5", "350.5"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.name);
        platform::test_support::TempFolder folder;
        const auto file = folder / "prefs.sqlite";
        {
            auto store = platform::SqlitePreferenceStore::Open(file);
            store->SetInt("RmvAds", 1);
            ASSERT_TRUE(store->Flush());
            const std::string sql = std::string("INSERT INTO preferences VALUES ('Save', ") + caso.sql + ")";
            EXPECT_TRUE(platform::test_support::RawDatabase(file).Exec(sql.c_str()));
        }
        platform::test_support::LogCapture log;
        {
            auto services = std::make_unique<platform::Services>(platform::MakeTestServices());
            services->prefs = platform::SqlitePreferenceStore::Open(file);
            platform::Engine engine(std::move(services));
            PlayerInfo& registro = PlayerInfo::GetInstance();
            registro.SetMoedas(12);
            registro.Salvar();
        }
        auto disk = platform::SqlitePreferenceStore::Open(file);
        EXPECT_EQ(disk->GetString("Save.damaged"), caso.kept);
        EXPECT_THAT(disk->GetString("Save"), ::testing::StartsWith(R"({"m":12,)"));
        EXPECT_EQ(disk->GetInt("RmvAds"), 1);
    }
}

TEST(DamagedRecord, ARecordOfManyLevelsReadsWholeAndInOrder) {
    constexpr int kNiveis = 20000;
    std::string nj;
    for (int i = 0; i < kNiveis; ++i) {
        nj += (i == 0 ? "" : ",");
        nj += R"({"nome":"N)" + std::to_string(i) + R"(","estrelas":1,"recorde":)" + std::to_string(i) +
              R"(,"desbloqueado":true})";
    }
    const std::string texto = Registro("350", "3", "[" + nj + "]");
    const auto leitura = PlayerInfo::SaveInfo::FromJson(texto);
    EXPECT_FALSE(leitura.danificado) << leitura.problema;
    ASSERT_EQ(leitura.registro.nj.size(), static_cast<std::size_t>(kNiveis));
    EXPECT_EQ(leitura.registro.nj.front(), (NivelInfo{"N0", 1, 0, true}));
    EXPECT_EQ(leitura.registro.nj.back(), (NivelInfo{"N19999", 1, 19999, true}));
    EXPECT_EQ(leitura.registro.ToJson(), texto);
}

}  // namespace
}  // namespace tolvane
