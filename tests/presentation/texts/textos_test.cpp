#include "base/texts/textos.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/game_info.hpp"
#include "base/texts/textos_br.hpp"
#include "base/texts/textos_cn.hpp"
#include "base/texts/textos_es.hpp"
#include "base/texts/textos_jp.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {
namespace {

enum class Tabela { EN, BR, ES, CN, JP };
constexpr Tabela kTabelas[] = {Tabela::EN, Tabela::BR, Tabela::ES, Tabela::CN, Tabela::JP};

const char* Nome(Tabela t) {
    switch (t) {
        case Tabela::EN:
            return "Textos";
        case Tabela::BR:
            return "Textos_BR";
        case Tabela::ES:
            return "Textos_ES";
        case Tabela::CN:
            return "Textos_CN";
        case Tabela::JP:
            return "Textos_JP";
    }
    return "?";
}

std::unique_ptr<Textos> Criar(Tabela t) {
    switch (t) {
        case Tabela::EN:
            return std::make_unique<Textos>();
        case Tabela::BR:
            return std::make_unique<Textos_BR>();
        case Tabela::ES:
            return std::make_unique<Textos_ES>();
        case Tabela::CN:
            return std::make_unique<Textos_CN>();
        case Tabela::JP:
            return std::make_unique<Textos_JP>();
    }
    return nullptr;
}

struct Campo {
    const char* nome;
    std::string Textos::*campo;
};

#define CAMPO(f)       \
    Campo {            \
#f, &Textos::f \
    }
const Campo kCampos[] = {
    CAMPO(sim),
    CAMPO(nao),
    CAMPO(sair),
    CAMPO(moedas),
    CAMPO(msg01),
    CAMPO(msg02),
    CAMPO(vibrar),
    CAMPO(svBateria),
    CAMPO(audio),
    CAMPO(versao),
    CAMPO(idioma),
    CAMPO(configuracoes),
    CAMPO(jogoPausado),
    CAMPO(ladoErrado),
    CAMPO(fimDoTempo),
    CAMPO(melhor),
    CAMPO(msg03),
    CAMPO(resultados),
    CAMPO(bonus),
    CAMPO(msg04),
    CAMPO(novoMelhor),
    CAMPO(msgSocial),
    CAMPO(conectandoSocial),
    CAMPO(conectado),
    CAMPO(falhouConexao),
    CAMPO(agoraNao),
    CAMPO(sombras),
    CAMPO(sincronizando),
    CAMPO(criadoPor),
    CAMPO(musicaPor),
    CAMPO(sonsPor),
    CAMPO(sobre),
    CAMPO(resgatar),
    CAMPO(msg05),
    CAMPO(msg06),
    CAMPO(removerAds),
    CAMPO(msg07),
    CAMPO(maisJogos),
    CAMPO(obrigado),
    CAMPO(msg08),
    CAMPO(msg09),
    CAMPO(entendi),
    CAMPO(claro),
    CAMPO(msg10),
    CAMPO(msg11),
    CAMPO(msg12),
    CAMPO(depois),
    CAMPO(continuar),
    CAMPO(gratis),
};
#undef CAMPO

// --- The table in force -----------------------------------------------------------------------

class TextosInstance : public ::testing::Test {
  protected:
    platform::Engine engine{nullptr};  // a new run: no table yet
};

TEST_F(TextosInstance, IsTheChineseTableAndStaysTheSameUntilRenewed) {
    Textos& primeira = Textos::GetInstance();
    EXPECT_NE(dynamic_cast<Textos_CN*>(&primeira), nullptr);
    EXPECT_EQ(primeira.sim, "确定");
    EXPECT_EQ(&Textos::GetInstance(), &primeira);
}

TEST_F(TextosInstance, RenewingBuildsAFreshChineseTableAndLeavesEarlierHoldersValid) {
    Textos& antiga = Textos::GetInstance();
    antiga.sim = "held by a screen";

    Textos::RenovarInstance();
    Textos& nova = Textos::GetInstance();
    EXPECT_NE(&nova, &antiga);
    EXPECT_NE(dynamic_cast<Textos_CN*>(&nova), nullptr);
    EXPECT_EQ(nova.sim, "确定");
    // A screen that took its texts earlier keeps them until it loads again.
    EXPECT_EQ(antiga.sim, "held by a screen");
    EXPECT_EQ(antiga.GetNomeMapa("Porto"), "港口");
}

TEST_F(TextosInstance, ANewRunStartsFromAFreshTable) {
    Textos::GetInstance().sim = "left over";
    {
        platform::Engine next{nullptr};
        EXPECT_EQ(Textos::GetInstance().sim, "确定");
    }
}

TEST_F(TextosInstance, RenewingBeforeFirstUseIsFine) {
    Textos::RenovarInstance();
    EXPECT_NE(dynamic_cast<Textos_CN*>(&Textos::GetInstance()), nullptr);
}

// --- Cells -------------------------------------------------------------------------------------

TEST(TextosTable, EveryCellHasText) {
    for (Tabela t : kTabelas) {
        const auto textos = Criar(t);
        for (const Campo& c : kCampos) EXPECT_FALSE(((*textos).*c.campo).empty()) << Nome(t) << "." << c.nome;
    }
}

struct Celula {
    Tabela tabela;
    std::string Textos::*campo;
    const char* esperado;
};

TEST(TextosTable, CellsReadAsWritten) {
    const Celula celulas[] = {
        {Tabela::EN, &Textos::sim, "Yes"},
        {Tabela::EN, &Textos::msg02, "Store unavailable right now.\nPlease, try again later."},
        {Tabela::EN, &Textos::msgSocial,
         "Tolvane has Achievements and Leaderboards. Click on the big button bellow to login with Google "
         "Games "
         "and unlock those features."},
        {Tabela::EN, &Textos::msg04, "Double coins ->"},
        {Tabela::EN, &Textos::gratis, "Free"},

        {Tabela::BR, &Textos::nao, "Não"},
        {Tabela::BR, &Textos::msg02, "Loja indisponível no momento.\nPor favor, tente mais tarde."},
        {Tabela::BR, &Textos::configuracoes, "Configurações"},
        {Tabela::BR, &Textos::bonus, "Bônus"},
        {Tabela::BR, &Textos::musicaPor, "Música"},
        {Tabela::BR, &Textos::gratis, "Grátis"},

        {Tabela::ES, &Textos::sim, "Si"},
        {Tabela::ES, &Textos::msg02, "Tienda indisponible ahora\nPor favor, intente más tarde."},
        {Tabela::ES, &Textos::conectado, "Conectando"},
        {Tabela::ES, &Textos::msg10, "¿Aprovechando el juego?"},
        {Tabela::ES, &Textos::msg06, "Anuncios automáticos eliminados."},
        {Tabela::ES, &Textos::msg01, "Cargando tienda"},

        {Tabela::CN, &Textos::sair, "推出"},
        {Tabela::CN, &Textos::msg01, "加载商店中...."},
        {Tabela::CN, &Textos::msg02, "商店现在不可用。\n请稍后再试。"},
        {Tabela::CN, &Textos::agoraNao, "不,谢谢"},
        {Tabela::CN, &Textos::conectandoSocial, "Connecting to Google Games. Please, wait."},
        {Tabela::CN, &Textos::msg12, "Por favor, cuando puedas, entra en nuestro sitio y envía tu feedback"},
        {Tabela::CN, &Textos::continuar, "继续?"},

        {Tabela::JP, &Textos::sim, "はい"},
        {Tabela::JP, &Textos::resgatar, "購入データを引き継ぐ"},
        {Tabela::JP, &Textos::maisJogos, "More Games"},
        {Tabela::JP, &Textos::obrigado, "あざっす!"},
        {Tabela::JP, &Textos::sair, "Quit"},
        {Tabela::JP, &Textos::msg02, "Store unavailable right now.\nPlease, try again later."},
    };
    for (const Celula& c : celulas) {
        const auto textos = Criar(c.tabela);
        EXPECT_EQ((*textos).*c.campo, c.esperado) << Nome(c.tabela);
    }
}

TEST(TextosTable, ALineBreakIsOneCharacter) {
    const Textos textos;
    EXPECT_EQ(textos.msg02.find('\\'), std::string::npos);
    EXPECT_EQ(textos.msg02.substr(textos.msg02.find('\n')), "\nPlease, try again later.");
}

TEST(TextosTable, JapaneseReplacesFourteenTextsAndKeepsEnglishForTheRest) {
    const std::vector<std::string> proprios = {
        "sim",    "nao",       "svBateria", "audio", "idioma",     "configuracoes", "jogoPausado",
        "melhor", "conectado", "resgatar",  "msg05", "removerAds", "maisJogos",     "obrigado"};
    const Textos en;
    const Textos_JP jp;
    for (const Campo& c : kCampos) {
        const bool proprio = std::find(proprios.begin(), proprios.end(), c.nome) != proprios.end();
        if (proprio) {
            EXPECT_NE(jp.*c.campo, en.*c.campo) << c.nome;
        } else {
            EXPECT_EQ(jp.*c.campo, en.*c.campo) << c.nome;
        }
    }
}

TEST(TextosTable, PortugueseSpanishAndChineseReplaceEveryFieldTheyTranslate) {
    // Cells that read the same as English in a column are written out there, so the count of
    // differing cells tells a missed assignment from a deliberate copy.
    const Textos en;
    struct Caso {
        Tabela tabela;
        int iguaisAoIngles;
    };
    // Spanish keeps "No" and "Audio"; Chinese keeps the four sign-in texts in English.
    const Caso casos[] = {{Tabela::BR, 0}, {Tabela::ES, 2}, {Tabela::CN, 4}};
    for (const Caso& caso : casos) {
        const auto textos = Criar(caso.tabela);
        int iguais = 0;
        for (const Campo& c : kCampos) iguais += ((*textos).*c.campo == en.*c.campo) ? 1 : 0;
        EXPECT_EQ(iguais, caso.iguaisAoIngles) << Nome(caso.tabela);
    }
}

// --- Level names -------------------------------------------------------------------------------

TEST(TextosNomeMapa, EveryLevelInEveryTable) {
    struct Linha {
        const char* vl;
        const char* nomes[5];  // Textos, BR, ES, CN, JP
    };
    const Linha linhas[] = {
        {"Porto", {"Port", "Porto", "Porto", "港口", "Porto"}},
        {"Militar", {"Military Base", "Base Militar", "Base Militar", "军事基地", "Base Militar"}},
        {"Shopping", {"Mall", "Shopping Center", "Centro Comercial", "商场", "Shopping Center"}},
        {"Halloween", {"Halloween", "Halloween", "Halloween", "万圣节", ""}},
        {"Natal", {"North Pole", "Polo Norte", "Polo Norte", "北极", ""}},
    };
    for (const Linha& linha : linhas) {
        for (int i = 0; i < 5; ++i) {
            const auto textos = Criar(kTabelas[i]);
            EXPECT_EQ(textos->GetNomeMapa(linha.vl), linha.nomes[i]) << Nome(kTabelas[i]) << " " << linha.vl;
        }
    }
}

TEST(TextosNomeMapa, AnythingButAnExactIdentifierGivesNothing) {
    const char* const outros[] = {"porto",   "PORTO", "",     "Porto ", " Natal",
                                  "Natal\n", "Menu",  "Port", "港口"};
    for (Tabela t : kTabelas) {
        const auto textos = Criar(t);
        for (const char* vl : outros) EXPECT_EQ(textos->GetNomeMapa(vl), "") << Nome(t) << " '" << vl << "'";
        EXPECT_EQ(textos->GetNomeMapa({}), "") << Nome(t) << " missing";
        EXPECT_EQ(textos->GetNomeMapa(std::string_view("Porto\0x", 7)), "") << Nome(t) << " embedded zero";
    }
}

// --- Boot prompt -------------------------------------------------------------------------------

TEST(TextosMsgBotaoStart, ByTableAndStore) {
    struct Linha {
        Tabela tabela;
        const char* amazon;
        const char* outra;
    };
    const Linha linhas[] = {
        {Tabela::EN, "Press select button to continue", "Press start button to continue"},
        {Tabela::BR, "Pressione o botão select", "Pressione o botão start"},
        {Tabela::JP, "Pressione o botão select", "Pressione o botão start"},
        {Tabela::ES, "", ""},
        {Tabela::CN, "点击选择按钮继续", "点击开始按钮继续"},
    };
    for (const Linha& linha : linhas) {
        const auto textos = Criar(linha.tabela);
        EXPECT_EQ(textos->GetMsgBotaoStartPara(PlataformaAndroid::AMAZON), linha.amazon)
            << Nome(linha.tabela);
        EXPECT_EQ(textos->GetMsgBotaoStartPara(PlataformaAndroid::GOOGLE_PLAY), linha.outra)
            << Nome(linha.tabela);
        EXPECT_EQ(textos->GetMsgBotaoStartPara(PlataformaAndroid::SAMSUNG), linha.outra)
            << Nome(linha.tabela);
        const std::string daBuild =
            GameInfo::GetPlataformaAndroid() == PlataformaAndroid::AMAZON ? linha.amazon : linha.outra;
        EXPECT_EQ(textos->GetMsgBotaoStart(), daBuild) << Nome(linha.tabela) << " on this build";
    }
}

// --- Share text --------------------------------------------------------------------------------

TEST(TextosMsgTwitter, PiecesJoinWithoutSeparatorsAndEndWithTheStore) {
    struct Linha {
        Tabela tabela;
        PlataformaAndroid plataforma;
        int pontos;
        const char* esperado;
    };
    const Linha linhas[] = {
        {Tabela::EN, PlataformaAndroid::GOOGLE_PLAY, 0,
         "I've just scored 0 points playing Tolvane developed by @PerselGames that I downloaded for free "
         "from #GooglePlay"},
        {Tabela::EN, PlataformaAndroid::AMAZON, 1234567,
         "I've just scored 1234567 points playing Tolvane developed by @PerselGames that I downloaded for "
         "free "
         "from #AmazonAppstore"},
        {Tabela::EN, PlataformaAndroid::SAMSUNG, 42,
         "I've just scored 42 points playing Tolvane developed by @PerselGames that I downloaded for free "
         "from #GalaxyApps"},
        {Tabela::BR, PlataformaAndroid::GOOGLE_PLAY, 7,
         "Eu acabei de fazer 7 pontos jogando Tolvane, criado pela @PerselGames, que baixei de graça do "
         "#GooglePlay"},
        {Tabela::JP, PlataformaAndroid::AMAZON, 100,
         "Eu acabei de fazer 100 pontos jogando Tolvane, criado pela @PerselGames, que baixei de graça "
         "da #AmazonAppStore"},
        {Tabela::JP, PlataformaAndroid::SAMSUNG, 5,
         "Eu acabei de fazer 5 pontos jogando Tolvane, criado pela @PerselGames, que baixei de graça "
         "da #GalaxyApps"},
        {Tabela::ES, PlataformaAndroid::SAMSUNG, 300,
         "Acabo de hacer 300 puntos jugando Tolvane, creado por @PerselGames, que descargué gratuitamente "
         "de la #GalaxyApps"},
        {Tabela::ES, PlataformaAndroid::GOOGLE_PLAY, 1,
         "Acabo de hacer 1 puntos jugando Tolvane, creado por @PerselGames, que descargué gratuitamente "
         "del #GooglePlay"},
        {Tabela::CN, PlataformaAndroid::AMAZON, 0,
         "Acabo de hacer 0 puntos jugando Tolvane, creado por @PerselGames, que descargué gratuitamente "
         "de la #AmazonAppStore"},
        {Tabela::CN, PlataformaAndroid::GOOGLE_PLAY, INT_MAX,
         "Acabo de hacer 2147483647 puntos jugando Tolvane, creado por @PerselGames, que descargué "
         "gratuitamente "
         "del #GooglePlay"},
    };
    for (const Linha& linha : linhas) {
        const auto textos = Criar(linha.tabela);
        EXPECT_EQ(textos->GetMsgTwitterPara(linha.pontos, linha.plataforma), linha.esperado)
            << Nome(linha.tabela) << " " << linha.pontos;
    }
}

TEST(TextosMsgTwitter, AnUnknownStoreValueGetsTheGooglePlayEnding) {
    const Textos textos;
    const std::string texto = textos.GetMsgTwitterPara(3, static_cast<PlataformaAndroid>(9));
    EXPECT_TRUE(texto.ends_with("from #GooglePlay")) << texto;
}

TEST(TextosMsgTwitter, TheBuildsStoreEndsTheTableInForce) {
    platform::Engine engine{nullptr};
    const std::string texto = Textos::GetInstance().GetMsgTwitter(0);
    const char* fim = "del #GooglePlay";
    if (GameInfo::GetPlataformaAndroid() == PlataformaAndroid::AMAZON) fim = "de la #AmazonAppStore";
    if (GameInfo::GetPlataformaAndroid() == PlataformaAndroid::SAMSUNG) fim = "de la #GalaxyApps";
    EXPECT_EQ(texto,
              std::string("Acabo de hacer 0 puntos jugando Tolvane, creado por @PerselGames, que descargué "
                          "gratuitamente ") +
                  fim);
}

}  // namespace
}  // namespace tolvane
