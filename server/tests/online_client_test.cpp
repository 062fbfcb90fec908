// The game as the game network's client: its online game services against the real server
// program on a real PostgreSQL, in this process and as the real game program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/desktop_services.hpp"
#include "app/services_settings.hpp"
#include "content/account_transfer.hpp"
#include "database.hpp"
#include "match/match_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/curl_api_transport.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/online_game_services.hpp"
#include "platform/services/services.hpp"
#include "progress/player_info.hpp"
#include "services_fixture.hpp"
#include "social/conquistas_manager.hpp"
#include "social/placares_manager.hpp"
#include "social/social_helper.hpp"
#include "support/recorded_match.hpp"

namespace services::test {
namespace {

using nlohmann::json;
using platform::OnlineGameServices;
using platform::test_support::LogCapture;
using platform::test_support::ReadFile;
using platform::test_support::TempFolder;
using platform::test_support::WriteFile;

constexpr const char* kBoardPorto = "CgkI9tKpx7oUEAIQFg";  // the port's board in the game's table
constexpr const char* kBoardShopping = "CgkI9tKpx7oUEAIQGA";

// What a real player's network can take: a call of the test's waits for its answer this long at
// most before the test gives up on it.
constexpr auto kPatience = std::chrono::seconds(30);

platform::GameServicesCatalog Catalog() {
    platform::GameServicesCatalog catalog;
    const tolvane::PlacaresManager boards(nullptr);
    for (const auto& placar : boards.GetPlacares())
        catalog.leaderboards.push_back({placar.codigoGoogleGames, placar.nomeNivel});
    return catalog;
}

// One device: its preference store and its online game services on a clock of the test's own,
// which moves only when the test says (the waits between tries of a waiting report).
struct Device {
    explicit Device(int port, std::shared_ptr<platform::MemoryPreferenceStore> kept = nullptr)
        : prefs(kept ? std::move(kept) : std::make_shared<platform::MemoryPreferenceStore>()) {
        platform::OnlineGameServicesSettings settings;
        settings.url = "http://127.0.0.1:" + std::to_string(port);
        settings.playerName = "Ana";
        services = std::make_unique<OnlineGameServices>(std::make_unique<platform::CurlApiTransport>(), prefs,
                                                        Catalog(), settings, [this] { return now; });
    }

    // Pumps (as frames would) until `done` holds; false when it never did.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            services->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool SignIn() {
        std::optional<bool> signedIn;
        services->Authenticate([&](bool ok) { signedIn = ok; });
        return PumpUntil([&] { return signedIn.has_value(); }) && *signedIn;
    }
    std::optional<platform::MatchTicket> Ticket(const std::string& board = kBoardPorto) {
        bool answered = false;
        std::optional<platform::MatchTicket> ticket;
        services->RequestMatchTicket(board, [&](std::optional<platform::MatchTicket> got) {
            answered = true;
            ticket = std::move(got);
        });
        EXPECT_TRUE(PumpUntil([&] { return answered; }));
        return ticket;
    }
    // Reports and waits for the report's first answer: posted or not (then it may still wait).
    bool Report(const platform::MatchReport& report) {
        std::optional<bool> reported;
        services->ReportMatch(report, [&](bool ok) { reported = ok; });
        EXPECT_TRUE(PumpUntil([&] { return reported.has_value(); }));
        return reported.value_or(false);
    }
    // The board as a query of the game's reads it: the top and the player's own row.
    std::unique_ptr<platform::LeaderboardQuery> Board(const std::string& board,
                                                      std::vector<std::string> users = {}) {
        auto query = services->CreateLeaderboard();
        query->id = board;
        query->userIds = std::move(users);
        std::optional<bool> loaded;
        query->LoadScores([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(PumpUntil([&] { return loaded.has_value(); }));
        EXPECT_TRUE(loaded.value_or(false));
        return query;
    }

    double now = 1000.0;
    std::shared_ptr<platform::MemoryPreferenceStore> prefs;
    std::unique_ptr<OnlineGameServices> services;
};

class OnlineClient : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->Started()) << "PostgreSQL did not start";
        StartServer();
    }
    static void TearDownTestSuite() {
        server_.reset();
        db_.reset();
    }
    // Starts the server (again), on the port it had before if it ran already.
    static void StartServer() {
        const int port = server_ ? server_->Port() : port_;
        server_.reset();
        server_ = std::make_unique<TestServer>(
            db_->Conninfo(),
            std::map<std::string, std::string>{{"TOLVANE_SERVICES_RATE_ADDRESS", "1000000"},
                                               {"TOLVANE_SERVICES_RATE_ACCOUNT", "100000"},
                                               {"TOLVANE_SERVICES_THREADS", "4"}},
            port);
        port_ = server_->Port();
    }
    static void StopServer() { server_.reset(); }
    static int Port() { return port_; }
    static Connection Db() { return Connection(db_->Conninfo()); }

    static long long Count(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
        Connection db = Db();
        return db.Run(sql, params).Number(0, 0);
    }
    // The match was really played that long ago: its ticket's issue moves back, as the real
    // game's matches (played at the clock's pace) need no such help.
    static void AgeTicket(const std::string& ticket) {
        const std::string id = ticket.substr(3, ticket.find('.', 3) - 3);
        Db().Run("UPDATE tickets SET issued_at = issued_at - interval '1 hour' WHERE id = $1", {id});
    }
    static platform::MatchReport Played(const platform::MatchTicket& ticket, std::uint64_t playerSeed,
                                        const std::string& board = kBoardPorto,
                                        const std::string& level = "Porto") {
        const auto played = content::test_support::PlayRecorded(level, ticket.seed, playerSeed);
        EXPECT_TRUE(played.valid);
        AgeTicket(ticket.ticket);
        return {board, played.score, ticket.ticket, tolvane::EncodeBase64(played.log.Encode())};
    }

    static std::unique_ptr<TestDatabase> db_;
    static std::unique_ptr<TestServer> server_;
    static int port_;
};

std::unique_ptr<TestDatabase> OnlineClient::db_;
std::unique_ptr<TestServer> OnlineClient::server_;
int OnlineClient::port_ = 0;

TEST_F(OnlineClient, ADeviceSignsInWithASecretItKeepsAndNeverLogs) {
    LogCapture log;
    Device phone(Port());
    ASSERT_TRUE(phone.SignIn());
    const std::string secret = phone.prefs->GetString(OnlineGameServices::kDeviceSecretKey);
    ASSERT_EQ(secret.size(), 64u);
    EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::string account = phone.services->UserId();
    EXPECT_FALSE(account.empty());
    EXPECT_EQ(Count("SELECT count(*) FROM devices WHERE secret_hash = encode(sha256($1::bytea), 'hex') AND "
                    "account_id = $2",
                    {secret, account}),
              1);

    // The same device on its next run: the same account. Another device: another one.
    Device again(Port(), phone.prefs);
    ASSERT_TRUE(again.SignIn());
    EXPECT_EQ(again.services->UserId(), account);
    Device other(Port());
    ASSERT_TRUE(other.SignIn());
    EXPECT_NE(other.services->UserId(), account);

    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find("s1."), std::string::npos) << "a session token in the log: " << line;
    }
}

TEST_F(OnlineClient, AMatchFromItsTicketStandsOnTheBoardAndASecondDeviceJoinsByTransferCode) {
    Device phone(Port());
    ASSERT_TRUE(phone.SignIn());
    const auto ticket = phone.Ticket();
    ASSERT_TRUE(ticket.has_value());
    const platform::MatchReport report = Played(*ticket, 11);
    ASSERT_GT(report.score, 0);
    EXPECT_TRUE(phone.Report(report));
    EXPECT_EQ(phone.services->WaitingReports(), 0u);
    EXPECT_FALSE(phone.prefs->HasKey(OnlineGameServices::kWaitingReportsKey));

    const auto mine = phone.Board(kBoardPorto, {phone.services->UserId()});
    ASSERT_TRUE(mine->LocalUserScore().has_value());
    EXPECT_EQ(mine->LocalUserScore()->value, report.score);
    const auto board = phone.Board(kBoardPorto);
    bool found = false;
    for (const platform::LeaderboardEntry& entry : board->Entries()) {
        if (!entry.me) continue;
        found = true;
        EXPECT_EQ(entry.name, "Ana");
        EXPECT_EQ(entry.value, report.score);
        EXPECT_GE(entry.rank, 1);
    }
    EXPECT_TRUE(found) << "the player's own row";

    // The tablet joins by the code the phone shows: the same account, the same best.
    std::optional<std::string> code;
    bool answered = false;
    phone.services->RequestTransferCode([&](std::optional<std::string> got) {
        answered = true;
        code = std::move(got);
    });
    ASSERT_TRUE(phone.PumpUntil([&] { return answered; }));
    ASSERT_TRUE(code.has_value());
    Device tablet(Port());
    std::optional<bool> joined;
    tablet.services->RedeemTransferCode(*code, [&](bool ok) { joined = ok; });
    ASSERT_TRUE(tablet.PumpUntil([&] { return joined.has_value(); }));
    ASSERT_TRUE(*joined);
    EXPECT_EQ(tablet.services->UserId(), phone.services->UserId());
    const auto tabletMine = tablet.Board(kBoardPorto, {tablet.services->UserId()});
    ASSERT_TRUE(tabletMine->LocalUserScore().has_value());
    EXPECT_EQ(tabletMine->LocalUserScore()->value, report.score);

    // A code is good once.
    Device third(Port());
    std::optional<bool> reused;
    third.services->RedeemTransferCode(*code, [&](bool ok) { reused = ok; });
    ASSERT_TRUE(third.PumpUntil([&] { return reused.has_value(); }));
    EXPECT_FALSE(*reused);
    EXPECT_FALSE(third.services->IsAuthenticated());
}

TEST_F(OnlineClient, AReportMadeOfflineWaitsInThePreferencesAndArrivesOnceWhenTheServerIsBack) {
    auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
    std::string account;
    platform::MatchReport report;
    {
        Device phone(Port(), prefs);
        ASSERT_TRUE(phone.SignIn());
        account = phone.services->UserId();
        const auto ticket = phone.Ticket();
        ASSERT_TRUE(ticket.has_value());
        report = Played(*ticket, 12);
        StopServer();
        EXPECT_FALSE(phone.Report(report)) << "nobody took it";
        EXPECT_EQ(phone.services->WaitingReports(), 1u);
        // The game ends before the server is back.
    }
    ASSERT_TRUE(prefs->HasKey(OnlineGameServices::kWaitingReportsKey));
    StartServer();

    // The next run: the report goes once the player is signed in, and only once.
    Device phone(Port(), prefs);
    EXPECT_EQ(phone.services->WaitingReports(), 1u);
    for (int i = 0; i < 20; ++i) phone.services->Pump();
    EXPECT_EQ(phone.services->WaitingReports(), 1u) << "reports wait for the sign-in";
    ASSERT_TRUE(phone.SignIn());
    ASSERT_TRUE(phone.PumpUntil([&] { return phone.services->WaitingReports() == 0; }));
    EXPECT_FALSE(prefs->HasKey(OnlineGameServices::kWaitingReportsKey));
    EXPECT_EQ(Count("SELECT count(*) FROM posted_scores WHERE account_id = $1 AND score = $2",
                    {account, std::to_string(report.score)}),
              1);
}

TEST_F(OnlineClient, AReportWhoseAnswerWasLostCountsOnceAndOneWhoseTicketExpiredIsDropped) {
    Device phone(Port());
    ASSERT_TRUE(phone.SignIn());
    const std::string account = phone.services->UserId();

    // The server took the report and died before answering: the game's try again finds the
    // ticket spent, and the score stands once.
    const auto first = phone.Ticket();
    ASSERT_TRUE(first.has_value());
    const platform::MatchReport taken = Played(*first, 13);
    ApiClient earlier(Port());
    const Answer signIn = earlier.Post(
        "/v1/sign-in", {{"device_secret", phone.prefs->GetString(OnlineGameServices::kDeviceSecretKey)}});
    earlier.token = signIn.body.value("token", "");
    ASSERT_EQ(
        earlier.Post("/v1/scores", {{"ticket", taken.ticket}, {"score", taken.score}, {"log", taken.log}})
            .status,
        200);
    EXPECT_TRUE(phone.Report(taken));
    EXPECT_EQ(phone.services->WaitingReports(), 0u);

    // A ticket that ran out while the game was offline: not posted, and the game says nothing.
    const auto second = phone.Ticket();
    ASSERT_TRUE(second.has_value());
    const platform::MatchReport late = Played(*second, 14);
    const std::string id = second->ticket.substr(3, second->ticket.find('.', 3) - 3);
    Db().Run("UPDATE tickets SET expires_at = now() - interval '1 second' WHERE id = $1", {id});
    EXPECT_FALSE(phone.Report(late));
    EXPECT_EQ(phone.services->WaitingReports(), 0u);
    EXPECT_EQ(Count("SELECT count(*) FROM posted_scores WHERE account_id = $1", {account}), 1);
}

TEST_F(OnlineClient, ASessionTheServerNoLongerTakesIsReplacedBySigningInAgain) {
    Device phone(Port());
    ASSERT_TRUE(phone.SignIn());
    const std::string account = phone.services->UserId();
    Db().Run("UPDATE sessions SET expires_at = now() - interval '1 second' WHERE account_id = $1", {account});
    EXPECT_TRUE(phone.Ticket().has_value());
    EXPECT_EQ(phone.services->UserId(), account);

    // Half its life gone: the session is renewed without a word.
    const long long before = Count("SELECT count(*) FROM sessions WHERE account_id = $1", {account});
    phone.now += 13 * 3600;
    ASSERT_TRUE(phone.PumpUntil(
        [&] { return Count("SELECT count(*) FROM sessions WHERE account_id = $1", {account}) > before; }));
}

// The game's own sign-in and synchronisation: a fresh install signed in to an account with a best
// gets it back into its record, unlocking the level.
TEST_F(OnlineClient, SigningInOnAFreshInstallBringsTheAccountsBestsBack) {
    Device phone(Port());
    ASSERT_TRUE(phone.SignIn());
    const auto ticket = phone.Ticket(kBoardShopping);
    ASSERT_TRUE(ticket.has_value());
    const platform::MatchReport report = Played(*ticket, 15, kBoardShopping, "Shopping");
    ASSERT_TRUE(phone.Report(report));

    platform::Engine engine(std::make_unique<platform::Services>(platform::MakeTestServices()));
    platform::Services& services = engine.GetServices();
    platform::OnlineGameServicesSettings settings;
    settings.url = "http://127.0.0.1:" + std::to_string(Port());
    auto fresh = std::make_shared<platform::MemoryPreferenceStore>();
    fresh->SetString(OnlineGameServices::kDeviceSecretKey,
                     phone.prefs->GetString(OnlineGameServices::kDeviceSecretKey));
    services.gameServices = std::make_shared<OnlineGameServices>(
        std::make_unique<platform::CurlApiTransport>(), fresh,
        app::GameServicesCatalogOf(tolvane::ConquistasManager::GetInstance(), *services.config), settings);
    tolvane::SocialHelper::Logar();
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while ((tolvane::SocialHelper::Conectando() || tolvane::SocialHelper::Sincronizando()) &&
           std::chrono::steady_clock::now() < giveUp) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(services.gameServices->IsAuthenticated());
    int best = -1;
    for (const auto& nivel : tolvane::PlayerInfo::GetInstance().GetNiveisDesbloqueados()) {
        if (nivel.nome == "Shopping") best = nivel.recorde;
    }
    EXPECT_EQ(best, report.score);
}

// The real game program, headless at the clock's pace: signed in from the menu, its match played
// from a ticket by the bot, posted with its log and proven by the server's replay; play-again asks
// for the next ticket during its wipe.
TEST_F(OnlineClient, TheGameProgramSignsInPlaysFromATicketAndItsScoreStandsOnTheBoard) {
    TempFolder folder;
    WriteFile(folder / "session.txt",
              "0.5 wait scene Menu\n"
              "1.0 click btSocial\n"
              "1.5 click btLogarSocial\n"
              "3.0 click btConfirmar\n"
              "3.5 wait scene Shopping\n"
              "4.0 wait button jogarDeNovo\n"  // the final screen, once the bot's match has ended
              "6.0 click jogarDeNovo\n"        // after the final screen's advert
              "8.0 wait button jogarDeNovo\n"
              "8.5 quit\n");
    const auto run = platform::test_support::RunTolvane(
        "--headless --seed 5 --bot 0.15 --bot-target 25 --set host.advert_seconds=1 --set "
        "game_services.url=http://127.0.0.1:" +
            std::to_string(Port()) + " --data-dir '" + (folder / "data").string() + "' --script '" +
            (folder / "session.txt").string() + "' --log '" + (folder / "session.log").string() + "'",
        folder / "out.txt", "timeout -s KILL 120 ");
    const std::string log = ReadFile(folder / "session.log");
    ASSERT_EQ(run.code, 0) << run.output << log;
    // The ticket's seed is the server's: how far the bot gets differs from run to run.
    auto score = [&log](int match) {
        const std::string ended = "Bot: match " + std::to_string(match) + " ended with score ";
        const auto at = log.find(ended);
        return at == std::string::npos ? -1 : std::stoi(log.substr(at + ended.size()));
    };
    const int first = score(1);
    const int second = score(2);
    ASSERT_GT(first, 0) << log;
    ASSERT_GE(second, 0) << log;
    EXPECT_NE(log.find("Reported score successfully"), std::string::npos) << log;
    EXPECT_EQ(log.find("came after its level was built"), std::string::npos) << log;

    // Its account, as the log names it; the secret that signs it in is neither logged nor shown.
    const std::string signedIn = " as Player (";
    const auto at = log.find(signedIn);
    ASSERT_NE(at, std::string::npos) << log;
    const long long account = std::stoll(log.substr(at + signedIn.size()));
    const auto shown = platform::test_support::RunTolvane(
        "prefs list --data-dir '" + (folder / "data").string() + "'", folder / "prefs.txt");
    ASSERT_EQ(shown.code, 0) << shown.output;
    EXPECT_NE(shown.output.find(std::string(OnlineGameServices::kDeviceSecretKey) +
                                "\tstring\t(secret, not shown)"),
              std::string::npos)
        << shown.output;
    EXPECT_EQ(Count("SELECT count(*) FROM devices WHERE account_id = $1", {std::to_string(account)}), 1);
    // The first match posted (a new best); the second only if it beat it; both had their ticket.
    const std::string who = std::to_string(account);
    EXPECT_EQ(Count("SELECT count(*) FROM posted_scores WHERE account_id = $1 AND board = $2",
                    {who, kBoardShopping}),
              second > first ? 2 : 1);
    EXPECT_EQ(Count("SELECT max(score) FROM posted_scores WHERE account_id = $1", {who}),
              std::max(first, second));
    EXPECT_EQ(Count("SELECT count(*) FROM tickets WHERE account_id = $1", {who}), 2);
    ApiClient reader(Port());
    const Answer board = reader.Get(std::string("/v1/boards/") + kBoardShopping);
    bool onBoard = false;
    for (const json& entry : board.body.value("entries", json::array()))
        onBoard = onBoard ||
                  (entry.value("name", "") == "Player" && entry.value("score", 0) == std::max(first, second));
    EXPECT_TRUE(onBoard) << board.body.dump();
}

// A second device, the real game program on a fresh install, joins the phone's account by the code
// the phone shows, entered on its About screen letter by letter; the sign-in's synchronisation
// then brings the phone's best into its record.
TEST_F(OnlineClient, TheGameProgramJoinsAnAccountByTransferCodeAndGetsItsBestBack) {
    Device phone(Port());
    ASSERT_TRUE(phone.SignIn());
    const auto ticket = phone.Ticket(kBoardShopping);
    ASSERT_TRUE(ticket.has_value());
    const platform::MatchReport report = Played(*ticket, 16, kBoardShopping, "Shopping");
    ASSERT_GT(report.score, 0);
    ASSERT_TRUE(phone.Report(report));
    std::optional<std::string> code;
    bool answered = false;
    phone.services->RequestTransferCode([&](std::optional<std::string> got) {
        answered = true;
        code = std::move(got);
    });
    ASSERT_TRUE(phone.PumpUntil([&] { return answered; }));
    ASSERT_TRUE(code.has_value());

    std::string script =
        "0.5 wait scene Menu\n"
        "1.0 click btOpcoes\n"
        "1.5 click btSobre\n"
        "2.0 click btOutroAparelho\n";
    double at = 2.5;
    auto line = [&](const std::string& what) {
        script += std::to_string(at) + " " + what + "\n";
        at += 0.05;
    };
    const std::string_view alphabet = content::TrocaDeConta::kAlfabeto;
    for (std::size_t i = 0; i < code->size(); ++i) {
        line("click casa" + std::to_string(i + 1));
        const auto letter = alphabet.find((*code)[i]);
        ASSERT_NE(letter, std::string_view::npos) << *code;
        // An empty cell goes to the first letter with "+" and to the last with "-".
        const bool forward = letter + 1 <= alphabet.size() - letter;
        const std::size_t presses = forward ? letter + 1 : alphabet.size() - letter;
        for (std::size_t k = 0; k < presses; ++k)
            line(forward ? "click btLetraAcima" : "click btLetraAbaixo");
    }
    line("click btUsarCodigo");
    at += 3.0;  // the code's answer and the synchronisation after it
    line("click btFecharOutroAparelho");
    line("click btFecharOpcoes");  // the About screen first, then the options, which saves the record
    at += 0.5;
    line("click btFecharOpcoes");
    at += 0.5;
    line("quit");

    TempFolder folder;
    WriteFile(folder / "session.txt", script);
    const std::string data = (folder / "data").string();
    const auto run = platform::test_support::RunTolvane(
        "--headless --seed 6 --set game_services.url=http://127.0.0.1:" + std::to_string(Port()) +
            " --data-dir '" + data + "' --script '" + (folder / "session.txt").string() + "' --log '" +
            (folder / "session.log").string() + "'",
        folder / "out.txt", "timeout -s KILL 120 ");
    const std::string log = ReadFile(folder / "session.log");
    ASSERT_EQ(run.code, 0) << run.output << log;
    EXPECT_NE(log.find("(" + phone.services->UserId() + ")"), std::string::npos) << log;
    EXPECT_EQ(log.find(*code), std::string::npos) << "the code is not logged";

    const auto saved =
        platform::test_support::RunTolvane("prefs get Save --data-dir '" + data + "'", folder / "save.txt");
    ASSERT_EQ(saved.code, 0) << saved.output << log;
    const json record = json::parse(saved.output, nullptr, false);
    int best = -1;
    for (const json& level : record.value("nj", json::array())) {
        if (level.value("nome", "") == "Shopping") best = level.value("recorde", -1);
    }
    EXPECT_EQ(best, report.score) << saved.output << log;
}

}  // namespace
}  // namespace services::test
