#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "menu_fixture.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/doubles/fake_http_client.hpp"
#include "platform/services/local_http_server.hpp"
#include "presentation/texts/textos.hpp"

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
    // The check itself never saves: a first run's day waits for the next save.
    EXPECT_EQ(prefs->GetString(ChavesDePreferencia::Save), salvo);
    EXPECT_EQ(Status().GetMoedas(), 10);
}

const std::string kEnorme = "20261223/" + std::string(5000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Menu, DiaDoPresente,
    ::testing::Values(
        CasoPresente{"PrimeiraExecucao", std::nullopt, Servico::Responde, 200, "20261223/13:45:07", false,
                     "20261223", "20261223"},
        CasoPresente{"MesmoDia", "20261223", Servico::Responde, 200, "20261223/08:00", false, "20261223",
                     "20261223"},
        CasoPresente{"NovoDia", "20261222", Servico::Responde, 200, "20261223/08:00", true, "20261222",
                     "20261223"},
        CasoPresente{"DiaGuardadoVazio", "", Servico::Responde, 200, "20261223/08:00", true, "", "20261223"},
        CasoPresente{"SemBarra", "20261222", Servico::Responde, 200, "20261223", true, "20261222",
                     "20261223"},
        CasoPresente{"ComecaComBarra", "20261222", Servico::Responde, 200, "/20261223", false, "20261222",
                     "20261222"},
        CasoPresente{"PrimeiraExecucaoComecaComBarra", std::nullopt, Servico::Responde, 200, "/20261223",
                     false, std::nullopt, ""},
        CasoPresente{"PrimeiraExecucaoVazia", std::nullopt, Servico::Responde, 200, "", false, std::nullopt,
                     ""},
        CasoPresente{"ErroHttp", "20261222", Servico::Responde, 500, "20261223/x", false, "20261222",
                     "20261222"},
        CasoPresente{"PrimeiraExecucaoErroHttp", std::nullopt, Servico::Responde, 503, "20261223", false,
                     std::nullopt, ""},
        CasoPresente{"RespostaEnorme", "20261222", Servico::Responde, 200, kEnorme, false, "20261222",
                     "20261222"},
        CasoPresente{"Inalcancavel", "20261222", Servico::Recusa, 200, "", false, "20261222", "20261222"},
        CasoPresente{"PrimeiraExecucaoInalcancavel", std::nullopt, Servico::Recusa, 200, "", false,
                     std::nullopt, ""},
        CasoPresente{"Lento", "20261222", Servico::Demora, 200, "20261223", false, "20261222", "20261222"}),
    [](const ::testing::TestParamInfo<CasoPresente>& info) { return info.param.nome; });

class Presente : public PresenteFixture {};

TEST_F(Presente, CollectedGiftIsSavedAtOnceAndNotOfferedAgainThisRun) {
    UsarServicoReal(Servico::Responde, 200, "20261223/08:00");
    Gravar(10, {{"Shopping"}}, "20261222");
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
    EXPECT_EQ(salvo["ud"], "20261223");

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
    UsarServicoReal(Servico::Responde, 200, "20261223/21:00");
    AbrirEAguardar();
    EXPECT_FALSE(MainMenuManager::temPresente);
    EXPECT_EQ(Status().GetMoedas(), 10 + quantidade);
}

TEST_F(Presente, GiftLeftWaitingIsCollectedInALaterVisitWithTheCheckedDay) {
    UsarServicoReal(Servico::Responde, 200, "20261223/08:00");
    Gravar(0, {{"Shopping"}}, "20261222");
    AbrirEAguardar();
    ASSERT_TRUE(MainMenuManager::temPresente);

    // A level and back: the button comes back at once, without a second check.
    ASSERT_TRUE(engine->LoadSceneImmediately("Menu"));
    Passos(1);
    menu = MainMenuManager::GetInstance();
    EXPECT_TRUE(Visivel(hud->botaoPresente));
    EXPECT_EQ(engine->GetServices().http->ActiveCount(), 0u);

    menu->AbrirJanelaDePresente();
    EXPECT_EQ(Salvo()["ud"], "20261223");
    NovaExecucao();
    UsarServicoReal(Servico::Responde, 200, "20261223/09:00");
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
