/*
 * Tests the HTTP API from outside, against real server processes and a real database. The fixture
 * starts these once for the suite, so rows left by one test are still there for the next; tests
 * keep apart by using their own device names, and the ranking test a board of its own. Requests go
 * through ApiClient, while SQL through Db() sets up what would take too long otherwise, such as
 * expired sessions or old tickets. A score takes a fixed path: get a ticket, play from its seed,
 * age the ticket, then report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "database.hpp"
#include "match/match_log.hpp"
#include "services_fixture.hpp"
#include "support/recorded_match.hpp"

namespace services::test {
namespace {

using nlohmann::json;

constexpr const char* kBoard = "CgkI9tKpx7oUEAIQFg";  // the port's board in the game's table
constexpr const char* kOrigin = "https://play.example";

// The same name gives the same secret, so signing in twice with one name reaches one account. The
// fixed parts alone are 38 characters, so \"ana\" gives 41, well clear of the refusal for short
// secrets.
std::string Secret(const std::string& who) {
    return "device-secret-of-" + who + "-0123456789abcdefghij";
}

// One PostgreSQL and two servers for the whole program: one with roomy limits, one strict.
class Services : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->Started()) << "PostgreSQL did not start";
        server_ = std::make_unique<TestServer>(
            db_->Conninfo(), std::map<std::string, std::string>{{"TOLVANE_SERVICES_ORIGINS", kOrigin},
                                                                {"TOLVANE_SERVICES_RATE_ADDRESS", "1000000"},
                                                                {"TOLVANE_SERVICES_RATE_ACCOUNT", "100000"},
                                                                {"TOLVANE_SERVICES_THREADS", "4"}});
        // Works on the same database as server_, so accounts and rate counts are common to both.
        // The low limits are what the flood test runs into; other tests stay on server_, whose
        // limits leave room for hundreds of sign-ins.
        strict_ = std::make_unique<TestServer>(
            db_->Conninfo(), std::map<std::string, std::string>{{"TOLVANE_SERVICES_RATE_ADDRESS", "300"},
                                                                {"TOLVANE_SERVICES_RATE_ACCOUNT", "20"},
                                                                {"TOLVANE_SERVICES_MAX_BODY", "4096"}});
    }
    static void TearDownTestSuite() {
        // The servers stop first, while the database they are connected to still runs.
        strict_.reset();
        server_.reset();
        db_.reset();
    }

    // Without a server it uses server_, looked up at the call because it does not exist before the
    // suite's setup. A failed sign-in is recorded with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    static ApiClient SignedIn(const std::string& who, const std::string& name = "",
                              TestServer* server = nullptr) {
        ApiClient client((server != nullptr ? server : server_.get())->Port());
        json body{{"device_secret", Secret(who)}};
        if (!name.empty()) body["name"] = name;
        const Answer answer = client.Post("/v1/sign-in", body);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        client.token = answer.body.value("token", "");
        return client;
    }
    static Connection Db() { return Connection(db_->Conninfo()); }
    // Looks the device up by the hex SHA-256 of its secret, the form in which the table holds it.
    // The bytea cast keeps the text's bytes as they are because Secret has no backslashes. An
    // unknown device gives 0.
    static long long AccountOf(const std::string& who) {
        Connection db = Db();
        const Rows rows =
            db.Run("SELECT account_id FROM devices WHERE secret_hash = encode(sha256($1::bytea), 'hex')",
                   {Secret(who)});
        return rows.Count() ? rows.Number(0, 0) : 0;
    }

    // A match played headless by the game's own code from the ticket's seed, and its report.
    struct Match {
        std::string ticket;
        content::test_support::Played played;
    };
    // The server chooses the level and the seed, so the replay of the log can start from the same
    // state. The seed travels as a decimal string, which keeps its 64 bits whole where a JSON
    // number might be rounded.
    static Match PlayTicketed(ApiClient& client, std::uint64_t playerSeed) {
        const Answer t = client.Post("/v1/tickets", {{"board", kBoard}});
        EXPECT_EQ(t.status, 200) << t.body.dump();
        Match match;
        match.ticket = t.body.value("ticket", "");
        const std::uint64_t seed = std::stoull(t.body.value("seed", "0"));
        match.played = content::test_support::PlayRecorded(t.body.value("level", ""), seed, playerSeed);
        return match;
    }
    // The match was really played that long ago: its ticket's issue moves back.
    static void AgeTicket(const std::string& ticket) {
        // The id stands between a three-character prefix and the next dot: in \"xx.42.abc\" that
        // dot is at 5, so two characters from position 3 give \"42\".
        const std::string id = ticket.substr(3, ticket.find('.', 3) - 3);
        // Moves only the issue time. The expiry is a column of its own and stays, so an aged
        // ticket can still be reported.
        Db().Run("UPDATE tickets SET issued_at = issued_at - interval '1 hour' WHERE id = $1", {id});
    }
    // The score is separate from the match so that a test can claim another one than the log leads
    // to.
    static json Report(const Match& m, long long score) {
        return json{
            {"ticket", m.ticket}, {"score", score}, {"log", tolvane::EncodeBase64(m.played.log.Encode())}};
    }

    static std::unique_ptr<TestDatabase> db_;
    static std::unique_ptr<TestServer> server_;
    static std::unique_ptr<TestServer> strict_;
};

std::unique_ptr<TestDatabase> Services::db_;
std::unique_ptr<TestServer> Services::server_;
std::unique_ptr<TestServer> Services::strict_;

TEST_F(Services, SignInMakesAnAccountOnceAndKeepsTheNameSafe) {
    ApiClient client(server_->Port());
    const Answer first =
        client.Post("/v1/sign-in", {{"device_secret", Secret("ana")}, {"name", "  Ana\x01\n "}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["created"].get<bool>());
    EXPECT_EQ(first.body["account"]["name"], "Ana");
    const Answer again = client.Post("/v1/sign-in", {{"device_secret", Secret("ana")}});
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["created"].get<bool>());
    EXPECT_EQ(again.body["account"]["id"], first.body["account"]["id"]);
    EXPECT_NE(again.body["token"], first.body["token"]);
    const Answer unnamed = client.Post("/v1/sign-in", {{"device_secret", Secret("nameless")}});
    // rfind with position 0 looks only at the start, so this checks the prefix of the name given
    // to an unnamed account.
    EXPECT_EQ(unnamed.body["account"]["name"].get<std::string>().rfind("Jogador ", 0), 0u);
    // Only the secret's hash is kept.
    const Rows stored = Db().Run("SELECT count(*) FROM devices WHERE secret_hash = $1", {Secret("ana")});
    EXPECT_EQ(stored.Number(0, 0), 0);

    // Sent with PostRaw because one of them is not JSON at all. The numeric secret has 35 digits,
    // as long as a proper one, so that its type and not its length is the reason to refuse it.
    const std::pair<const char*, std::string> bad[] = {
        {"no secret", R"({"name":"x"})"},
        {"short secret", R"({"device_secret":"short"})"},
        {"secret of another type", R"({"device_secret":12345678901234567890123456789012345})"},
        {"not JSON", "device_secret=abc"},
        {"not an object", R"(["device_secret"])"},
    };
    for (const auto& [what, body] : bad) EXPECT_EQ(client.PostRaw("/v1/sign-in", body).status, 400) << what;
}

TEST_F(Services, TokensAreCheckedAndRenewed) {
    ApiClient client = SignedIn("bruno");
    EXPECT_EQ(client.Get("/v1/me/scores").status, 200);
    // The client keeps its old token here. The renewed one belongs to a session of its own, which
    // is why it still works at the end, after the old session has expired.
    const Answer renewed = client.Post("/v1/session/renew", json::object());
    ASSERT_EQ(renewed.status, 200);
    const std::string good = client.token;
    // In turn: no token, a token of the right shape with a made-up ending, a good one with its
    // last character changed, and plain text. The swap gives \"b\" for an \"a\" and \"a\" for
    // anything else, so the token really differs.
    for (const std::string& forged :
         {std::string(), std::string("s1.1.99999999999.") + std::string(64, 'a'),
          good.substr(0, good.size() - 1) + (good.back() == 'a' ? "b" : "a"), std::string("garbage")}) {
        client.token = forged;
        EXPECT_EQ(client.Get("/v1/me/scores").status, 401) << forged;
    }
    // An expired session: refused with its reason.
    client.token = good;
    const std::string session = good.substr(3, good.find('.', 3) - 3);
    // The token's text stays the same and only the row changes, so the refusal has to come from
    // the expiry stored in the database.
    Db().Run("UPDATE sessions SET expires_at = now() - interval '1 second' WHERE id = $1", {session});
    const Answer expired = client.Get("/v1/me/scores");
    EXPECT_EQ(expired.status, 401);
    EXPECT_NE(expired.body["error"].get<std::string>().find("expired"), std::string::npos);
    client.token = renewed.body["token"];
    EXPECT_EQ(client.Get("/v1/me/scores").status, 200);
}

TEST_F(Services, AReportProvenByReplayIsPostedAndEveryFalseOneRefused) {
    ApiClient client = SignedIn("carla", "Carla");
    ApiClient other = SignedIn("davi");

    const Match good = PlayTicketed(client, 3);
    ASSERT_TRUE(good.played.valid);
    ASSERT_GT(good.played.score, 0);
    // Reported at once, a match of a minute's game time cannot have been played since its ticket.
    const Answer tooSoon = client.Post("/v1/scores", Report(good, good.played.score));
    EXPECT_EQ(tooSoon.status, 422) << tooSoon.body.dump();
    AgeTicket(good.ticket);
    // Another account's ticket.
    EXPECT_EQ(other.Post("/v1/scores", Report(good, good.played.score)).status, 403);
    // The two refusals above did not use up the ticket, so the same report passes now. Once
    // accepted it is spent, and a repeat gets 409.
    const Answer posted = client.Post("/v1/scores", Report(good, good.played.score));
    ASSERT_EQ(posted.status, 200) << posted.body.dump();
    EXPECT_EQ(posted.body["best"], good.played.score);
    const Answer reused = client.Post("/v1/scores", Report(good, good.played.score));
    EXPECT_EQ(reused.status, 409);
    const Answer mine = client.Get("/v1/me/scores");
    ASSERT_EQ(mine.body["scores"].size(), 1u);
    EXPECT_EQ(mine.body["scores"][0]["score"], good.played.score);

    // A forged score, a changed log, a forged ticket, an expired ticket: each refused, nothing posted.
    const Match forged = PlayTicketed(client, 4);
    AgeTicket(forged.ticket);
    // The log is genuine and only the claimed score is 50 too high, so the server has to replay
    // the match to notice.
    const Answer forgedScore = client.Post("/v1/scores", Report(forged, forged.played.score + 50));
    EXPECT_EQ(forgedScore.status, 422);
    EXPECT_NE(forgedScore.body["error"].get<std::string>().find("replay reaches"), std::string::npos);

    Match changed = PlayTicketed(client, 5);
    AgeTicket(changed.ticket);
    // Turns one answer in the middle of the log around. ESQUERDA becomes DIREITA and any other
    // button ESQUERDA, so the answer always changes, while the claimed score stays that of the
    // unchanged match.
    auto& answer = changed.played.log.answers[changed.played.log.answers.size() / 2];
    answer.button =
        answer.button == tolvane::Direcao::ESQUERDA ? tolvane::Direcao::DIREITA : tolvane::Direcao::ESQUERDA;
    EXPECT_EQ(client.Post("/v1/scores", Report(changed, changed.played.score)).status, 422);

    // Built on a ticket that was refused but not spent, and sent with the true score, so that the
    // altered ending of the ticket is what gets it refused.
    Match fake = forged;
    fake.ticket = fake.ticket.substr(0, fake.ticket.size() - 2) + "00";
    EXPECT_EQ(client.Post("/v1/scores", Report(fake, forged.played.score)).status, 403);

    const Match late = PlayTicketed(client, 6);
    // Aged first, so that the refusal is for the expiry and not for a report that came too soon.
    AgeTicket(late.ticket);
    Db().Run("UPDATE tickets SET expires_at = now() - interval '1 second' WHERE id = $1",
             {late.ticket.substr(3, late.ticket.find('.', 3) - 3)});
    EXPECT_EQ(client.Post("/v1/scores", Report(late, late.played.score)).status, 410);

    // Three of these carry the ticket already spent above, yet 400 is expected and not 409: a
    // malformed body is refused before the ticket's state matters.
    const json bad[] = {
        {{"ticket", good.ticket}, {"score", 1}, {"log", "not base64!"}},
        {{"ticket", good.ticket}, {"score", -1}, {"log", ""}},
        {{"ticket", good.ticket}, {"score", "12"}, {"log", ""}},
        {{"ticket", 7}, {"score", 1}, {"log", ""}},
    };
    for (const json& body : bad) EXPECT_EQ(client.Post("/v1/scores", body).status, 400) << body.dump();
    EXPECT_EQ(client.Get("/v1/me/scores").body["scores"][0]["score"], good.played.score);
    EXPECT_NE(server_->Log().find("refused POST /v1/scores"), std::string::npos);
    EXPECT_EQ(server_->Log().find(client.token), std::string::npos) << "a token reached the log";
}

TEST_F(Services, ASecondDeviceJoinsByTransferCodeAndBothAccountsMerge) {
    ApiClient phone = SignedIn("eva-phone", "Eva");
    const Match played = PlayTicketed(phone, 7);
    AgeTicket(played.ticket);
    ASSERT_EQ(phone.Post("/v1/scores", Report(played, played.played.score)).status, 200);
    ASSERT_EQ(phone.Post("/v1/achievements", {{"id", "CgkI9tKpx7oUEAIQAQ"}, {"percent", 100.0}}).status, 200);

    // The desktop had an account of its own, with a best on another board and a half achievement.
    ApiClient desktop = SignedIn("eva-desktop");
    const long long desktopAccount = AccountOf("eva-desktop");
    // Written straight into the table, which spares a second played match. The board differs from
    // the phone's, so the merged account should list two bests.
    Db().Run("INSERT INTO best_scores VALUES ('CgkI9tKpx7oUEAIQFw', $1, 40, now())",
             {std::to_string(desktopAccount)});
    ASSERT_EQ(desktop.Post("/v1/achievements", {{"id", "CgkI9tKpx7oUEAIQAg"}, {"percent", 50.0}}).status,
              200);

    const Answer code = phone.Post("/v1/transfer-code", json::object());
    ASSERT_EQ(code.status, 200);
    const std::string typed = code.body["code"].get<std::string>();
    ASSERT_GE(typed.size(), 12u);
    const Answer joined =
        desktop.Post("/v1/transfer-code/redeem", {{"code", typed}, {"device_secret", Secret("eva-desktop")}});
    ASSERT_EQ(joined.status, 200) << joined.body.dump();
    // Redeeming answers with a new token for the joined account, and the desktop goes on with that
    // one.
    desktop.token = joined.body["token"];
    // Both secrets now lead to one account. Which of the two earlier accounts remains is left open
    // here.
    EXPECT_EQ(AccountOf("eva-desktop"), AccountOf("eva-phone"));
    const Answer bests = desktop.Get("/v1/me/scores");
    ASSERT_EQ(bests.body["scores"].size(), 2u);
    EXPECT_EQ(bests.body["scores"], phone.Get("/v1/me/scores").body["scores"]);
    const Answer achievements = desktop.Get("/v1/achievements");
    EXPECT_EQ(achievements.body["achievements"].size(), 2u);
    // Single use.
    EXPECT_EQ(
        desktop.Post("/v1/transfer-code/redeem", {{"code", typed}, {"device_secret", Secret("eva-desktop")}})
            .status,
        404);
    // A fresh install of a third device, never signed in, joins too.
    ApiClient fresh(server_->Port());
    // The first code is spent, so each further device needs a new one. `fresh` has no token, which
    // shows that redeeming needs no earlier sign-in.
    const Answer code2 = phone.Post("/v1/transfer-code", json::object());
    const Answer third = fresh.Post("/v1/transfer-code/redeem",
                                    {{"code", code2.body["code"]}, {"device_secret", Secret("eva-tablet")}});
    ASSERT_EQ(third.status, 200);
    fresh.token = third.body["token"];
    EXPECT_EQ(fresh.Get("/v1/me/scores").body["scores"], bests.body["scores"]);
}

TEST_F(Services, AchievementsAreNeverLoweredAndKeepTheirCompletionDate) {
    ApiClient client = SignedIn("fabio");
    const std::string id = "CgkI9tKpx7oUEAIQAw";
    // The answer holds the stored percentage and not the one sent: 60, 20 and 100 come back as 60,
    // 60 and 100.
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", id}, {"percent", 60.0}}).body["percent"], 60.0);
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", id}, {"percent", 20.0}}).body["percent"], 60.0);
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", id}, {"percent", 100.0}}).body["percent"], 100.0);
    // Kept to compare after 100 is posted again, which must succeed without moving the date.
    const std::string date = client.Get("/v1/achievements").body["achievements"][0]["completed_at"];
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", id}, {"percent", 100.0}}).status, 200);
    EXPECT_EQ(client.Get("/v1/achievements").body["achievements"][0]["completed_at"], date);
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", "nope"}, {"percent", 1.0}}).status, 404);
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", id}, {"percent", 150.0}}).status, 400);
    EXPECT_EQ(client.Post("/v1/achievements", {{"id", id}, {"percent", "x"}}).status, 400);
    // Another account sees none of it.
    EXPECT_TRUE(SignedIn("fabio-neighbour").Get("/v1/achievements").body["achievements"].empty());
}

TEST_F(Services, BoardsRankManyAccountsWithTiesByTheEarliest) {
    // 300 accounts on a board of their own, scores with big groups of ties, set in a known order.
    const std::string board = "CgkI9tKpx7oUEAIQGQ";
    struct Row {
        long long account;
        long long score;
        int hour;  // achieved this many hours into the month: ties spread over several days
        std::string name;
    };
    std::vector<Row> rows;
    std::vector<ApiClient> clients;
    for (int i = 0; i < 300; ++i) {
        const std::string who = "board-" + std::to_string(i);
        clients.push_back(SignedIn(who, "P" + std::to_string(i)));
        // Scores run from 0 to 60 in tens, with 500 more for each fiftieth account: i = 1 gives 20
        // at hour 53, i = 50 gives 520 at hour 250. As 53 and 300 share no factor, the 300 hours
        // are all different, so each tie has one clear order.
        rows.push_back({AccountOf(who), (i * 37) % 7 * 10 + (i % 50 == 0 ? 500 : 0), (i * 53) % 300,
                        "P" + std::to_string(i)});
    }
    Connection db = Db();
    for (const Row& r : rows) {
        const std::string at = "2026-12-01 00:00:00+00";
        db.Run("INSERT INTO best_scores VALUES ($1, $2, $3, $4::timestamptz + $5 * interval '1 hour')",
               {board, std::to_string(r.account), std::to_string(r.score), at, std::to_string(r.hour)});
        // The age in days is the hour's last digit, 0 to 9, counted back from now. The scope
        // checks below work it out again from the same field.
        db.Run("INSERT INTO posted_scores VALUES ($1, $2, $3, now() - $4 * interval '1 day')",
               {board, std::to_string(r.account), std::to_string(r.score), std::to_string(r.hour % 10)});
    }
    std::vector<Row> order = rows;
    std::sort(order.begin(), order.end(), [](const Row& a, const Row& b) {
        // The scores are swapped between the two sides, so higher ones come first, while hours and
        // accounts ascend: of two equal scores the earlier one leads.
        return std::tie(b.score, a.hour, a.account) < std::tie(a.score, b.hour, b.account);
    });

    ApiClient anyone(server_->Port());
    const Answer top = anyone.Get("/v1/boards/" + std::string(board));
    ASSERT_EQ(top.status, 200);
    ASSERT_EQ(top.body["entries"].size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(top.body["entries"][i]["rank"], i + 1);
        EXPECT_EQ(top.body["entries"][i]["name"], order[i].name);
        EXPECT_EQ(top.body["entries"][i]["score"], order[i].score);
    }
    EXPECT_EQ(top.body["players"], 300);
    // Both ends and the middle, because the window of two neighbours on each side is cut off at
    // the ends: place 0 gets 3 entries, 57 gets 5, 298 gets 4 and 299 gets 3.
    for (const int pick : {0, 1, 57, 150, 298, 299}) {
        const Row& who = order[pick];
        // clients and rows were filled in the same loop, so a row's index is also that of its
        // signed-in client.
        const auto index =
            std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.account == who.account; }) -
            rows.begin();
        const Answer me = clients[index].Get("/v1/boards/" + board + "/me?around=2");
        ASSERT_EQ(me.status, 200);
        EXPECT_EQ(me.body["me"]["rank"], pick + 1) << who.name;
        const int first = std::max(0, pick - 2);
        const int last = std::min(299, pick + 2);
        ASSERT_EQ(me.body["entries"].size(), static_cast<std::size_t>(last - first + 1)) << who.name;
        for (int k = first; k <= last; ++k) {
            EXPECT_EQ(me.body["entries"][k - first]["rank"], k + 1);
            EXPECT_EQ(me.body["entries"][k - first]["name"], order[k].name);
        }
    }
    // This week and today: only what was posted since; each account's best there.
    for (const auto& [scope, days] : {std::pair<std::string, int>{"today", 0}, {"week", 7}}) {
        const Answer scoped = anyone.Get("/v1/boards/" + board + "?scope=" + scope + "&limit=100");
        ASSERT_EQ(scoped.status, 200);
        for (const json& entry : scoped.body["entries"]) {
            // Names are unique on this board, P0 to P299, so a name is enough to find the entry's
            // row and its age.
            const auto row =
                std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == entry["name"]; });
            ASSERT_NE(row, rows.end());
            if (scope == "today")
                EXPECT_EQ(row->hour % 10, 0) << entry.dump();
            else
                EXPECT_LE(row->hour % 10, days) << entry.dump();
        }
    }
    EXPECT_EQ(anyone.Get("/v1/boards/" + board + "?scope=year").status, 400);
    EXPECT_EQ(anyone.Get("/v1/boards/" + board + "?limit=100000").status, 400);
    EXPECT_EQ(anyone.Get("/v1/boards/unknown").status, 404);
    EXPECT_EQ(anyone.Get("/v1/boards/" + board + "/me").status, 401);
}

TEST_F(Services, LimitsRefuseFloodsAndBigBodiesWithReasons) {
    // The copies share their counts through the database: the roomy one's traffic so far goes.
    Db().Run("DELETE FROM rate_counts");
    ApiClient client = SignedIn("gil", "", strict_.get());
    // 8002 bytes against a limit of 4096. The spaces are valid JSON padding, so the size is what
    // gets it refused.
    const Answer big = client.PostRaw("/v1/achievements", std::string(8000, ' ') + "{}");
    EXPECT_EQ(big.status, 413);
    EXPECT_TRUE(big.body.contains("error"));
    int refusedAt = 0;
    // The strict server allows an account 20 requests. If nothing before the loop counts, the 21st
    // is the first refused; the lower bound leaves room for earlier requests that do count.
    for (int i = 1; i <= 40 && refusedAt == 0; ++i) {
        const Answer a = client.Get("/v1/me/scores");
        if (a.status == 429) refusedAt = i;
    }
    EXPECT_GT(refusedAt, 15);
    EXPECT_LE(refusedAt, 21);
    // Guessing transfer codes from one address stops early.
    ApiClient guesser(strict_->Port());
    int guessesRefused = 0;
    for (int i = 0; i < 15; ++i) {
        // A different code of twelve characters each time, ending in A to O. These few requests
        // stay far below the address limit of 300, so the refusals come from a tighter limit on
        // redeeming, which lets at most 10 of the 15 through.
        const Answer a = guesser.Post("/v1/transfer-code/redeem",
                                      {{"code", "AAAAAAAAAAA" + std::string(1, static_cast<char>('A' + i))},
                                       {"device_secret", Secret("guesser")}});
        if (a.status == 429) ++guessesRefused;
    }
    EXPECT_GE(guessesRefused, 5);
}

TEST_F(Services, OnlyTheAllowedOriginsMayCallFromABrowser) {
    // A plain client, because ApiClient sends no OPTIONS requests. This is the preflight a browser
    // makes before a cross-origin POST; without Access-Control-Allow-Origin in the answer, the
    // browser does not let the page go on.
    httplib::Client browser("127.0.0.1", server_->Port());
    const auto allowed =
        browser.Options("/v1/sign-in", {{"Origin", kOrigin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 204);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), kOrigin);
    const auto other = browser.Options("/v1/sign-in", {{"Origin", "https://evil.example"}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 403);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace services::test
