/*
 * Checks that a player's progress can be written to one text file and read back. Exportar turns a
 * store's keys into text, Ler parses and judges that text, and only values that Ler accepted go on
 * to Aplicar, which writes them to another store. Ler signals a refusal twice over, by an empty
 * result and by a reason left in the string passed to it. The stores are in-memory doubles, so a
 * test can count flushes.
 */
#include "progress/arquivo_de_progresso.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/json.hpp"

namespace tolvane {
namespace {

constexpr const char* kRecord =
    R"({"m":350,"r":2,"nj":[{"nome":"Shopping","estrelas":2,"recorde":212,"desbloqueado":true}],)"
    R"("o":{"idioma":28,"audioOn":true,"vibrateOn":false,"modoEconomico":false},"ud":"2026-12-23"})";

TEST(ArquivoDeProgresso, AFileReadBackRestoresEveryKeyAsStored) {
    platform::MemoryPreferenceStore origem;
    origem.SetString("Save", kRecord);
    origem.SetInt("Sombras", 1);
    origem.SetInt("RmvAds", 1);
    origem.SetInt("AvaliouJogo", 0);
    origem.SetString("Save.damaged", "not travelling");  // only the game's own keys go
    const std::string arquivo = ArquivoDeProgresso::Exportar(origem);

    platform::MemoryPreferenceStore destino;
    // The target starts with a record of its own, so the applied values have to replace it and not
    // merely fill gaps.
    destino.SetString("Save", R"({"m":1})");
    destino.SetInt("Social", 1);  // absent from the file: it goes
    std::string problema;
    const auto valores = ArquivoDeProgresso::Ler(arquivo, problema);
    ASSERT_TRUE(valores) << problema;
    ASSERT_TRUE(ArquivoDeProgresso::Aplicar(destino, *valores));
    EXPECT_EQ(destino.GetString("Save"), kRecord) << "the record byte for byte";
    EXPECT_EQ(destino.TypeOf("Sombras"), platform::PreferenceType::Int);
    EXPECT_EQ(destino.GetInt("Sombras"), 1);
    EXPECT_EQ(destino.GetInt("RmvAds"), 1);
    EXPECT_TRUE(destino.HasKey("AvaliouJogo")) << "a stored 0 is a value, not an absence";
    EXPECT_FALSE(destino.HasKey("Social"));
    EXPECT_FALSE(destino.HasKey("Save.damaged"));
    // The count includes the setup calls above, so applying the whole file costs a single flush.
    EXPECT_EQ(destino.FlushCount(), 1);
    EXPECT_EQ(ArquivoDeProgresso::Exportar(destino), arquivo) << "exported again, the same file";
}

TEST(ArquivoDeProgresso, AnythingButSuchAFileIsRefusedWithItsReason) {
    // The record is JSON held inside a JSON string: dump() adds the outer quotes and escapes the
    // inner ones, so {"m":350 becomes "{\"m\":350.
    const std::string bom = std::string(R"({"jogo":"Tolvane","formato":1,"preferencias":{"Save":)") +
                            platform::Json(kRecord).dump() + "}}";
    std::string problema;
    // An accepted file comes first; without it, a reader that refused all input would pass the
    // table below.
    ASSERT_TRUE(ArquivoDeProgresso::Ler(bom, problema)) << problema;
    struct Caso {
        const char* what;
        std::string texto;
    };
    // The last case loses three characters, the record's closing quote and both braces, so its
    // text ends inside a string.
    const Caso casos[] = {
        {"empty", ""},
        {"not JSON", "PNG\x89 garbage"},
        {"a JSON list", "[1,2]"},
        {"another game", R"({"jogo":"Outro","formato":1,"preferencias":{"Save":"{}"}})"},
        {"another format", R"({"jogo":"Tolvane","formato":2,"preferencias":{}})"},
        {"no preferences", R"({"jogo":"Tolvane","formato":1})"},
        {"a member more", R"({"jogo":"Tolvane","formato":1,"preferencias":{},"x":1})"},
        {"no record", R"({"jogo":"Tolvane","formato":1,"preferencias":{"Sombras":1}})"},
        {"a damaged record", R"({"jogo":"Tolvane","formato":1,"preferencias":{"Save":"{\"m\":"}})"},
        {"a record of the wrong kind", R"({"jogo":"Tolvane","formato":1,"preferencias":{"Save":5}})"},
        {"a key the game does not keep",
         R"({"jogo":"Tolvane","formato":1,"preferencias":{"Save":"{}","Evil":"x"}})"},
        {"an option as text", R"({"jogo":"Tolvane","formato":1,"preferencias":{"Sombras":"1"}})"},
        {"an option too large", R"({"jogo":"Tolvane","formato":1,"preferencias":{"Sombras":4294967296}})"},
        {"an option far too large",
         R"({"jogo":"Tolvane","formato":1,"preferencias":{"Sombras":18446744073709551615}})"},
        {"cut short", bom.substr(0, bom.size() - 3)},
    };
    for (const Caso& c : casos) {
        // Emptied so that the previous case's reason can't satisfy the check below.
        problema.clear();
        EXPECT_FALSE(ArquivoDeProgresso::Ler(c.texto, problema)) << c.what;
        EXPECT_FALSE(problema.empty()) << c.what;
    }
}

}  // namespace
}  // namespace tolvane
