#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/texts/textos.hpp"
#include "menu_fixture.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "platform/services/local_http_server.hpp"

namespace tolvane::menu_test {
namespace {

using Tela = MainMenuManager::TelaMenu;
using platform::test_support::LocalHttpServer;
using platform::test_support::RefusingPort;

// How the time service answers.
enum class Servico { Responde, Recusa, Demora };

struct CasoPresente {
    std::string nome;
    std::optional<std::string> diaGuardado;  // nullopt: no day ever recorded
    Servico servico;
    int status;
    std::string resposta;
    bool presente;
    // The record's gift day afterwards (in memory).
    std::optional<std::string> diaDepois;
    std::string dataAtual;

    friend void PrintTo(const CasoPresente& caso, std::ostream* os) { *os << caso.nome; }
};

// The daily gift against a real web server on this machine, through the engine's web client.
class PresenteFixture : public MenuFixture {
  protected:
    LocalHttpServer servidor;
    std::optional<RefusingPort> recusa;

    void UsarServicoReal(Servico servico, int status, const std::string& resposta) {
        ASSERT_TRUE(servidor.Running());
        engine->GetServices().http = std::make_shared<platform::CurlHttpClient>();
        LocalHttpServer::Reply reply;
        reply.status = status;
        reply.body = resposta;
        reply.holdUntilStopped = servico == Servico::Demora;
        servidor.Route("/time.php", reply);
        if (servico == Servico::Recusa) {
            recusa.emplace();
            Config().Set("time_service_url",
                         "http://127.0.0.1:" + std::to_string(recusa->Port()) + "/time.php");
        } else {
            Config().Set("time_service_url", servidor.Url("/time.php"));
        }
    }

    // Frames go on while the request runs; bounded so a fault cannot hang the suite.
    void AguardarServicoDeHora() {
        Segundos(0.25f);
        platform::HttpClient& http = *engine->GetServices().http;
        for (int i = 0; i < 4000 && http.ActiveCount() > 0; ++i) {
            Passos(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(http.ActiveCount(), 0u);
        Passos(1);
    }

    void AbrirEAguardar() {
        Abrir();
        AguardarServicoDeHora();
    }
};

class DiaDoPresente : public PresenteFixture, public ::testing::WithParamInterface<CasoPresente> {};

TEST_P(DiaDoPresente, SettlesTheGiftAgainstTheTimeService) {
    const CasoPresente caso = GetParam();
    UsarServicoReal(caso.servico, caso.status, caso.resposta);
    Gravar(10, {{"Shopping"}}, caso.diaGuardado);
    const std::string salvo = prefs->GetString(ChavesDePreferencia::Save);
    AbrirEAguardar();

    EXPECT_TRUE(MainMenuManager::jaVerificouData);
    EXPECT_EQ(MainMenuManager::temPresente, caso.presente);
    EXPECT_EQ(Visivel(hud->botaoPresente), caso.presente);
    EXPECT_EQ(PlayerInfo::GetInstance().GetUltimoDiaJogado(), caso.diaDepois);
    EXPECT_EQ(Status().GetUltimoDiaJogado(), caso.diaDepois);
    EXPECT_EQ(menu->dataAtual, caso.dataAtual);
    // The check itself saves only a day that gave way to the service's (or tomorrow would find the
    // far one again); a first run's day waits for the next save.
    const bool substituido = caso.diaGuardado && caso.diaDepois != caso.diaGuardado;
    if (substituido) {
        EXPECT_NE(prefs->GetString(ChavesDePreferencia::Save).find("\"ud\":\"" + *caso.diaDepois + "\""),
                  std::string::npos);
    } else {
        EXPECT_EQ(prefs->GetString(ChavesDePreferencia::Save), salvo);
    }
    EXPECT_EQ(Status().GetMoedas(), 10);
}

const std::string kEnorme = "2026-12-23/" + std::string(5000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Menu, DiaDoPresente,
    ::testing::Values(
        CasoPresente{"PrimeiraExecucao", std::nullopt, Servico::Responde, 200, "2026-12-23/13:45:07", false,
                     "2026-12-23", "2026-12-23"},
        CasoPresente{"MesmoDia", "2026-12-23", Servico::Responde, 200, "2026-12-23/08:00", false,
                     "2026-12-23", "2026-12-23"},
        CasoPresente{"NovoDia", "2026-12-22", Servico::Responde, 200, "2026-12-23/08:00", true, "2026-12-22",
                     "2026-12-23"},
        CasoPresente{"NovoAno", "2026-12-31", Servico::Responde, 200, "2027-01-01/00:00:01", true,
                     "2026-12-31", "2027-01-01"},
        // A clock moved back, then forward again to the stored day: nothing either way.
        CasoPresente{"DiaAnterior", "2026-12-23", Servico::Responde, 200, "2026-12-22/08:00", false,
                     "2026-12-23", "2026-12-22"},
        // Two days back still changes nothing; more than two is a day that cannot be, and gives
        // way to the service's (no gift that time).
        CasoPresente{"DoisDiasAntes", "2026-01-02", Servico::Responde, 200, "2025-12-31/08:00", false,
                     "2026-01-02", "2025-12-31"},
        CasoPresente{"AnoAnterior", "2026-01-05", Servico::Responde, 200, "2025-12-31/08:00", false,
                     "2025-12-31", "2025-12-31"},
        CasoPresente{"DiaMuitoAdiante", "2999-01-01", Servico::Responde, 200, "2026-12-24/08:00", false,
                     "2026-12-24", "2026-12-24"},
        // Keys of older records that are no dates: any other key is a new day, as they always were.
        CasoPresente{"DiaGuardadoVazio", "", Servico::Responde, 200, "2026-12-23/08:00", true, "",
                     "2026-12-23"},
        CasoPresente{"DiaGuardadoSemData", "99991231", Servico::Responde, 200, "2026-12-23/08:00", true,
                     "99991231", "2026-12-23"},
        CasoPresente{"SemBarra", "2026-12-22", Servico::Responde, 200, "2026-12-23", true, "2026-12-22",
                     "2026-12-23"},
        CasoPresente{"FimDeLinha", "2026-12-24", Servico::Responde, 200, "2026-12-25\n", true, "2026-12-24",
                     "2026-12-25"},
        CasoPresente{"PrimeiraExecucaoFimDeLinha", std::nullopt, Servico::Responde, 200,
                     "2026-12-25/10:00:00\r\n", false, "2026-12-25", "2026-12-25"},
        CasoPresente{"ComecaComBarra", "2026-12-22", Servico::Responde, 200, "/2026-12-23", false,
                     "2026-12-22", "2026-12-22"},
        CasoPresente{"PrimeiraExecucaoComecaComBarra", std::nullopt, Servico::Responde, 200, "/2026-12-23",
                     false, std::nullopt, ""},
        CasoPresente{"PrimeiraExecucaoVazia", std::nullopt, Servico::Responde, 200, "", false, std::nullopt,
                     ""},
        // What a captive portal or a stray server answers with 200.
        CasoPresente{"PaginaHtml", "2026-12-22", Servico::Responde, 200,
                     "<html><body>Sign in to continue</body></html>", false, "2026-12-22", "2026-12-22"},
        CasoPresente{"PrimeiraExecucaoOk", std::nullopt, Servico::Responde, 200, "OK", false, std::nullopt,
                     ""},
        CasoPresente{"ErroHttp", "2026-12-22", Servico::Responde, 500, "2026-12-23/x", false, "2026-12-22",
                     "2026-12-22"},
        CasoPresente{"PrimeiraExecucaoErroHttp", std::nullopt, Servico::Responde, 503, "2026-12-23", false,
                     std::nullopt, ""},
        CasoPresente{"RespostaEnorme", "2026-12-22", Servico::Responde, 200, kEnorme, false, "2026-12-22",
                     "2026-12-22"},
        CasoPresente{"Inalcancavel", "2026-12-22", Servico::Recusa, 200, "", false, "2026-12-22",
                     "2026-12-22"},
        CasoPresente{"PrimeiraExecucaoInalcancavel", std::nullopt, Servico::Recusa, 200, "", false,
                     std::nullopt, ""},
        CasoPresente{"Lento", "2026-12-22", Servico::Demora, 200, "2026-12-23", false, "2026-12-22",
                     "2026-12-22"}),
    [](const ::testing::TestParamInfo<CasoPresente>& info) { return info.param.nome; });

// Today's key is kept in the record, so only a calendar date becomes one.
TEST(ChaveDoDia, IsTheDateBeforeTheFirstSlash) {
    struct Caso {
        std::string resposta;
        std::optional<std::string> chave;
    };
    const std::vector<Caso> casos{
        {"2026-12-23/13:45:07", "2026-12-23"},
        {"2026-12-23", "2026-12-23"},  // no "/": the whole text
        {"2026-12-25\n", "2026-12-25"},
        {"2026-12-25/10:00:00\r\n", "2026-12-25"},
        {"2026-12-25 \t\r\n/10:00", "2026-12-25"},
        {"2024-02-29/x", "2024-02-29"},  // leap years
        {"2000-02-29/x", "2000-02-29"},
        {"0001-01-01", "0001-01-01"},
        {"9999-12-31", "9999-12-31"},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"/2026-12-23", std::nullopt},
        {" 2026-12-23/x", std::nullopt},  // blanks only at the end
        {"2026-12-25\nX", std::nullopt},
        {"OK", std::nullopt},
        {"<html><head><title>Portal</title></head></html>", std::nullopt},
        {"20261223/13:45:07", std::nullopt},
        {"Wed, 23 Dec 2026/12:00/x", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-12-00", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2026-1-5", std::nullopt},
        {"2026-12-233", std::nullopt},
        {"+026-12-23", std::nullopt},
        {"2026-+1-23", std::nullopt},
        {"2026/12/23", std::nullopt},  // the date before the first "/" is "2026"
        {std::string("2026-12") + '\0' + "-23", std::nullopt},
        {std::string("2026-12-23") + '\0', std::nullopt},
        {"\xef\xbb\xbf"
         "2026-12-23",
         std::nullopt},  // a byte order mark
        {std::string(5000, '2'), std::nullopt},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(MainMenuManager::ChaveDoDia(caso.resposta), caso.chave)
            << ::testing::PrintToString(caso.resposta);
    }
}

TEST(ChaveDoDia, AGiftNeedsALaterDateOrAStoredKeyThatIsNoDate) {
    struct Caso {
        std::string salvo;
        std::string hoje;
        bool novo;
    };
    const std::vector<Caso> casos{
        {"2026-12-22", "2026-12-23", true},
        {"2026-12-31", "2027-01-01", true},
        {"2026-02-28", "2026-03-01", true},
        {"2026-12-23", "2026-12-23", false},
        {"2026-12-23", "2026-12-22", false},
        {"2027-01-01", "2026-12-31", false},
        {"", "2026-12-23", true},
        {"20261224", "2026-12-23", true},
        {"2026-02-30", "2026-01-01", true},  // stored, but no calendar day
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(MainMenuManager::DiaNovo(caso.salvo, caso.hoje), caso.novo)
            << caso.salvo << " " << caso.hoje;
    }
}

// --- The time service's connection misbehaving

// A reply, or what a broken server sends instead.
struct FalhaDeRede {
    std::string nome;
    LocalHttpServer::Reply resposta;
    bool portaFechada = false;
    // Ends only by the client's timeout.
    bool lenta = false;
    // Answers with a Location on another host name of this machine, which serves a new day.
    bool redirecionaParaOutroHost = false;
    std::optional<std::string> diaGuardado;

    friend void PrintTo(const FalhaDeRede& falha, std::ostream* os) { *os << falha.nome; }
};

LocalHttpServer::Reply Corpo(std::string corpo) {
    LocalHttpServer::Reply reply;
    reply.body = std::move(corpo);
    return reply;
}

FalhaDeRede Falha(std::string nome, LocalHttpServer::Reply resposta) {
    FalhaDeRede falha;
    falha.nome = std::move(nome);
    falha.resposta = std::move(resposta);
    return falha;
}

// Each fault with a day stored (a key read wrongly would give a gift) and, for the quick ones, on
// a first run too (a key read wrongly would be recorded). The bodies start like a real new day, so
// a client that handed over part of a reply would show.
std::vector<FalhaDeRede> FalhasDeRede() {
    const std::string novoDia = "2026-12-23/08:00";
    std::string todosOsBytes;
    for (int i = 0; i < 1024; ++i) todosOsBytes.push_back(static_cast<char>(i % 256));
    const std::string megabytes = novoDia + std::string(3u << 20, 'x');

    std::vector<FalhaDeRede> lentas;
    lentas.push_back(Falha("RespondeDepoisDoTempoLimite", Corpo(novoDia)));
    lentas.back().resposta.delay =
        std::chrono::milliseconds{MainMenuManager::kTempoLimiteServicoHoraMs + 2000};
    lentas.push_back(Falha("GotejaSemFim", Corpo(novoDia)));
    lentas.back().resposta.trickle = std::chrono::milliseconds{50};

    std::vector<FalhaDeRede> rapidas;
    rapidas.push_back(Falha("PortaFechada", Corpo(novoDia)));
    rapidas.back().portaFechada = true;
    rapidas.push_back(Falha("VariosMegabytes", Corpo(megabytes)));
    rapidas.push_back(Falha("VariosMegabytesSemTamanho", Corpo(megabytes)));
    rapidas.back().resposta.announceLength = false;
    rapidas.push_back(Falha("SemFim", Corpo(novoDia)));
    rapidas.back().resposta.endless = true;
    rapidas.push_back(Falha("LixoSemCabecalho", Corpo(todosOsBytes)));
    rapidas.back().resposta.raw = true;
    rapidas.push_back(Falha("CabecalhoEnorme", Corpo(novoDia)));
    rapidas.back().resposta.headers.push_back("X-Filler: " + std::string(1u << 20, 'h'));
    rapidas.push_back(Falha("CabecalhoSemFim", Corpo("h")));
    rapidas.back().resposta.endlessHead = true;
    // Answered with 200: only the day key's own check stands between these and the record.
    rapidas.push_back(Falha("Binario", Corpo(todosOsBytes)));
    rapidas.push_back(Falha("Utf8Invalido", Corpo("\xc3\x28\xa0\xa1\xff/08:00")));
    rapidas.push_back(Falha(
        "ForaDoAscii", Corpo(std::string("2026") + "\xe5\xb9\xb4" + "12" + "\xe6\x9c\x88" + "23/08:00")));
    rapidas.push_back(Falha("BytesDeControle", Corpo("2026\x1b[2J\r\n1223/08:00")));
    rapidas.push_back(Falha("ZeroNoMeio", Corpo(std::string("2026") + '\0' + "1223/08:00")));
    rapidas.push_back(
        Falha("LinhaEnorme", Corpo(std::string(MainMenuManager::kMaxRespostaServicoHora, 'a'))));
    rapidas.push_back(Falha("ChaveLongaDemais", Corpo("2026-12-233/08:00")));
    rapidas.push_back(Falha("PortalCativo", Corpo("<html><body>Sign in to the hotel network</body></html>")));
    rapidas.push_back(Falha("Ok", Corpo("OK")));
    // A portal sends the game to its own host, whose page may even start like a day.
    rapidas.push_back(Falha("RedirecionaParaOutroHost", Corpo("")));
    rapidas.back().resposta.status = 302;
    rapidas.back().redirecionaParaOutroHost = true;

    std::vector<FalhaDeRede> casos;
    for (FalhaDeRede falha : lentas) {
        falha.lenta = true;
        falha.diaGuardado = "2026-12-22";
        casos.push_back(falha);
    }
    for (FalhaDeRede falha : rapidas) {
        falha.diaGuardado = "2026-12-22";
        casos.push_back(falha);
        falha.nome = "PrimeiraExecucao" + falha.nome;
        falha.diaGuardado = std::nullopt;
        casos.push_back(falha);
    }
    return casos;
}

class FalhaDoServico : public PresenteFixture, public ::testing::WithParamInterface<FalhaDeRede> {};

TEST_P(FalhaDoServico, GivesNoGiftRecordsNothingAndEndsWhileTheMenuRuns) {
    const FalhaDeRede& falha = GetParam();
    ASSERT_TRUE(servidor.Running());
    engine->GetServices().http = std::make_shared<platform::CurlHttpClient>();
    LocalHttpServer::Reply resposta = falha.resposta;
    if (falha.redirecionaParaOutroHost) {
        servidor.Route("/portal", Corpo("2026-12-23/08:00"));
        resposta.headers.push_back("Location: http://localhost:" + std::to_string(servidor.Port()) +
                                   "/portal");
    }
    servidor.Route("/time.php", resposta);
    if (falha.portaFechada) {
        recusa.emplace();
        Config().Set("time_service_url", "http://127.0.0.1:" + std::to_string(recusa->Port()) + "/time.php");
    } else {
        Config().Set("time_service_url", servidor.Url("/time.php"));
    }
    Gravar(10, {{"Shopping"}}, falha.diaGuardado);
    const std::string salvo = prefs->GetString(ChavesDePreferencia::Save);
    Abrir();
    Segundos(0.25f);
    platform::HttpClient& http = *engine->GetServices().http;
    menu->TrocarSelecao(1);

    // The request must end by itself (timeout or size limit); bounded so a fault cannot hang the suite.
    int quadrosDuranteOPedido = 0;
    for (int i = 0; i < 4000 && http.ActiveCount() > 0; ++i) {
        Passos(1);
        ++quadrosDuranteOPedido;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(http.ActiveCount(), 0u) << "the request never ended";
    Passos(1);
    // A frame that waited on the server would leave only a handful of frames in a timeout's time.
    if (falha.lenta) {
        EXPECT_GT(quadrosDuranteOPedido, 100);
    }
    EXPECT_EQ(menu->indiceSelecao, 1);

    EXPECT_FALSE(MainMenuManager::temPresente);
    EXPECT_FALSE(Visivel(hud->botaoPresente));
    EXPECT_EQ(menu->dataAtual, falha.diaGuardado.value_or(""));
    EXPECT_EQ(PlayerInfo::GetInstance().GetUltimoDiaJogado(), falha.diaGuardado);
    EXPECT_EQ(prefs->GetString(ChavesDePreferencia::Save), salvo);
    // Memory stayed bounded: the client kept no more than its limit and hung up on endless replies
    // long before the server's own bound.
    EXPECT_LE(menu->timeData.size(), MainMenuManager::kMaxRespostaServicoHora);
    EXPECT_LT(servidor.StreamedBytes(), 16u << 20);

    // The next save stores the record as it was.
    PlayerInfo::GetInstance().Salvar();
    const platform::Json gravado = Salvo();
    EXPECT_EQ(gravado["m"], 10) << gravado.dump();
    EXPECT_EQ(gravado["ud"], falha.diaGuardado.value_or("")) << gravado.dump();
}

INSTANTIATE_TEST_SUITE_P(Menu, FalhaDoServico, ::testing::ValuesIn(FalhasDeRede()),
                         [](const ::testing::TestParamInfo<FalhaDeRede>& info) { return info.param.nome; });

class Presente : public PresenteFixture {};

TEST_F(Presente, CollectedGiftIsSavedAtOnceAndNotOfferedAgainThisRun) {
    UsarServicoReal(Servico::Responde, 200, "2026-12-23/08:00");
    Gravar(10, {{"Shopping"}}, "2026-12-22");
    AbrirEAguardar();
    ASSERT_TRUE(Visivel(hud->botaoPresente));

    menu->AbrirJanelaDePresente();
    const int quantidade = menu->quantidadePresenteada;
    EXPECT_TRUE(quantidade == 25 || quantidade == 50 || quantidade == 75) << quantidade;
    EXPECT_EQ(menu->telaAtiva, Tela::PRESENTE);
    EXPECT_TRUE(menu->recuperouPresente);
    EXPECT_FALSE(MainMenuManager::temPresente);
    EXPECT_FALSE(Visivel(hud->botaoPresente));
    EXPECT_TRUE(Visivel(hud->janelaPresente));
    EXPECT_EQ(hud->quantidadePresente->text, std::to_string(quantidade));
    EXPECT_EQ(hud->cabecalhoPresente->text, Textos::GetInstance().msg08);
    EXPECT_FALSE(Visivel(hud->botaoDobrarPresente));
    EXPECT_FALSE(menu->dobrouPresentes);
    EXPECT_EQ(Status().GetMoedas(), 10 + quantidade);
    const platform::Json salvo = Salvo();
    EXPECT_EQ(salvo["m"], 10 + quantidade);
    EXPECT_EQ(salvo["ud"], "2026-12-23");

    // A second press gives nothing more.
    menu->AbrirJanelaDePresente();
    EXPECT_EQ(Status().GetMoedas(), 10 + quantidade);

    menu->FecharJanelaDePresente();
    EXPECT_FALSE(Visivel(hud->janelaPresente));
    EXPECT_EQ(menu->telaAtiva, Tela::PRINCIPAL);
    EXPECT_FALSE(menu->recuperouPresente);
    EXPECT_FALSE(Visivel(hud->botaoPresente));

    // Back at the menu in the same run: no new check, no button.
    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    Segundos(1.0f);
    menu = MainMenuManager::GetInstance();
    EXPECT_FALSE(Visivel(hud->botaoPresente));
    // The next run, the same day: nothing.
    NovaExecucao();
    UsarServicoReal(Servico::Responde, 200, "2026-12-23/21:00");
    AbrirEAguardar();
    EXPECT_FALSE(MainMenuManager::temPresente);
    EXPECT_EQ(Status().GetMoedas(), 10 + quantidade);
}

TEST_F(Presente, GiftLeftWaitingIsCollectedInALaterVisitWithTheCheckedDay) {
    UsarServicoReal(Servico::Responde, 200, "2026-12-23/08:00");
    Gravar(0, {{"Shopping"}}, "2026-12-22");
    AbrirEAguardar();
    ASSERT_TRUE(MainMenuManager::temPresente);

    // A level and back: the button comes back at once, without a second check.
    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    Passos(1);
    menu = MainMenuManager::GetInstance();
    EXPECT_TRUE(Visivel(hud->botaoPresente));
    EXPECT_EQ(engine->GetServices().http->ActiveCount(), 0u);

    menu->AbrirJanelaDePresente();
    EXPECT_EQ(Salvo()["ud"], "2026-12-23");
    NovaExecucao();
    UsarServicoReal(Servico::Responde, 200, "2026-12-23/09:00");
    AbrirEAguardar();
    EXPECT_FALSE(MainMenuManager::temPresente);
}

TEST_F(Presente, AmountIs25Or50Or75) {
    std::set<int> vistos;
    for (std::uint64_t semente = 1; semente <= 40; ++semente) {
        NovaExecucao();
        engine->GetRandom().Seed(semente);
        Abrir();
        const int antes = Status().GetMoedas();
        MainMenuManager::temPresente = true;
        menu->AbrirJanelaDePresente();
        vistos.insert(menu->quantidadePresenteada);
        EXPECT_EQ(Status().GetMoedas(), antes + menu->quantidadePresenteada);
    }
    EXPECT_EQ(vistos, (std::set<int>{25, 50, 75}));
}

// The request goes out through the engine's client and never holds a frame up.
TEST_F(Presente, CheckRunsOncePerRunAndFramesGoOnMeanwhile) {
    auto& http = static_cast<platform::FakeHttpClient&>(*engine->GetServices().http);
    http.SetReply(std::string(MainMenuManager::kUrlServicoHoraPadrao),
                  platform::FakeReply::Text("x").Never());
    Abrir();
    EXPECT_TRUE(http.RequestedUrls().empty());  // after 0.2 seconds of game time
    Segundos(0.25f);
    EXPECT_EQ(http.RequestedUrls(), std::vector<std::string>{"http://127.0.0.1:47800/time.php"});
    menu->TrocarSelecao(1);
    Segundos(2.0f);
    EXPECT_EQ(menu->indiceSelecao, 1);

    // Leaving before the answer loses the check for this run.
    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    Segundos(1.0f);
    EXPECT_EQ(http.RequestedUrls().size(), 1u);
    EXPECT_TRUE(MainMenuManager::jaVerificouData);

    NovaExecucao();
    EXPECT_FALSE(MainMenuManager::jaVerificouData);
    EXPECT_FALSE(MainMenuManager::temPresente);
}

}  // namespace
}  // namespace tolvane::menu_test
