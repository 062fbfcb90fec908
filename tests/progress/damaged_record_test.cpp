#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "progress/player_info.hpp"
#include "progress_test_support.hpp"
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

TEST(DamagedRecord, ARecordStoredAsANumberIsKeptAsText) {
    RecordRun run;
    run.prefs->SetInt("Save", 17);
    platform::test_support::LogCapture log;
    EXPECT_EQ(PlayerInfo::GetInstance().GetNiveisDesbloqueados().size(), 1u);
    EXPECT_EQ(run.prefs->GetString("Save.damaged"), "17");
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace tolvane
