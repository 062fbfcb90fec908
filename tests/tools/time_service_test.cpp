#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "static_site.hpp"
#include "support/test_support.hpp"
#include "time_service.hpp"
#include "tools/time_service_process.hpp"

namespace time_service {
namespace {

namespace chr = std::chrono;
using test_support::TimeServiceProcess;

// --- The command line

struct AcceptedCase {
    std::vector<std::string> args;
    std::string host;
    int port;
    std::string day;  // YYYY-MM-DD, empty: none
    bool help;
};

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += (text.empty() ? "" : " ") + ("'" + arg + "'");
    return text.empty() ? "no arguments" : text;
}

void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << Joined(c.args);
}

class AcceptedArguments : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedArguments, GiveTheirOptions) {
    const AcceptedCase& c = GetParam();
    const ParsedArguments parsed = ParseArguments(c.args);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(parsed.options->host, c.host);
    EXPECT_EQ(parsed.options->port, c.port);
    EXPECT_EQ(parsed.options->help, c.help);
    ASSERT_EQ(parsed.options->day.has_value(), !c.day.empty());
    if (parsed.options->day) {
        EXPECT_EQ(ReplyText({}, parsed.options->day).substr(0, 10), c.day);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TimeService, AcceptedArguments,
    ::testing::Values(AcceptedCase{{}, "127.0.0.1", 47800, "", false},
                      AcceptedCase{{"--host", "0.0.0.0", "--port", "0"}, "0.0.0.0", 0, "", false},
                      AcceptedCase{{"--port", "65535", "--port", "8080"}, "127.0.0.1", 8080, "", false},
                      AcceptedCase{{"--day", "2028-02-29"}, "127.0.0.1", 47800, "2028-02-29", false},
                      AcceptedCase{
                          {"--day", "2026-12-22", "--port", "1"}, "127.0.0.1", 1, "2026-12-22", false},
                      AcceptedCase{{"--help"}, "127.0.0.1", 47800, "", true}));

struct RefusedCase {
    std::vector<std::string> args;
    std::string named;  // what the message must name
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << Joined(c.args);
}

class RefusedArguments : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedArguments, NameTheFlag) {
    const ParsedArguments parsed = ParseArguments(GetParam().args);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_NE(parsed.error.find(GetParam().named), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    TimeService, RefusedArguments,
    ::testing::Values(
        RefusedCase{{"--port"}, "--port"}, RefusedCase{{"--port", "http"}, "--port"},
        RefusedCase{{"--port", "65536"}, "--port"}, RefusedCase{{"--port", "-1"}, "--port"},
        RefusedCase{{"--port", "+80"}, "--port"}, RefusedCase{{"--port", "80 "}, "--port"},
        RefusedCase{{"--port", ""}, "--port"}, RefusedCase{{"--host", ""}, "--host"},
        RefusedCase{{"--host"}, "--host"}, RefusedCase{{"--day", "2026-12-22", "--day"}, "--day"},
        RefusedCase{{"--day", "2026-02-29"}, "--day"},  // not a leap year
        RefusedCase{{"--day", "2026-13-01"}, "--day"}, RefusedCase{{"--day", "2026-12-32"}, "--day"},
        RefusedCase{{"--day", "2026-00-10"}, "--day"}, RefusedCase{{"--day", "26-12-22"}, "--day"},
        RefusedCase{{"--day", "2026-12-2"}, "--day"}, RefusedCase{{"--day", "2026/12/22"}, "--day"},
        RefusedCase{{"--day", "2026-12-22x"}, "--day"}, RefusedCase{{"--day", "+026-12-22"}, "--day"},
        RefusedCase{{"--verbose"}, "--verbose"}, RefusedCase{{"--port=80"}, "--port=80"},
        RefusedCase{{"8080"}, "8080"}));

TEST(TimeServiceArguments, TakeTheStaticFolderAndTheFaultsOfTheTimeAnswer) {
    const ParsedArguments plain = ParseArguments({});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->staticDir, "");
    EXPECT_EQ(plain.options->slowMs, 0);
    EXPECT_FALSE(plain.options->down);

    const ParsedArguments all = ParseArguments({"--static", "build/web", "--slow", "60000", "--down"});
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_EQ(all.options->staticDir, "build/web");
    EXPECT_EQ(all.options->slowMs, kMaxSlowMs);
    EXPECT_TRUE(all.options->down);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"--static"},
                                                 {"--static", ""},
                                                 {"--slow", "60001"},
                                                 {"--slow", "-5"},
                                                 {"--slow", "1.5"},
                                                 {"--slow"},
                                                 {"--down", "yes"}}) {
        const ParsedArguments refused = ParseArguments(args);
        EXPECT_FALSE(refused.options) << Joined(args);
        EXPECT_NE(refused.error.find(args.front() == "--down" ? "yes" : args.front()), std::string::npos)
            << refused.error;
    }
}

// --- The reply

chr::system_clock::time_point At(int y, unsigned m, unsigned d, int h, int min, int s, int ms = 0) {
    return chr::sys_days{chr::year{y} / m / d} + chr::hours{h} + chr::minutes{min} + chr::seconds{s} +
           chr::milliseconds{ms};
}

TEST(TimeServiceReply, IsTheUtcDayAndTimeInWholeSecondsWithTheFakedDayStandingInForTheDate) {
    const struct {
        chr::system_clock::time_point now;
        std::string day;
        std::string reply;
    } cases[] = {
        {At(2026, 12, 22, 23, 10, 5), "", "2026-12-22/23:10:05"},
        {At(2026, 12, 31, 23, 59, 59, 999), "", "2026-12-31/23:59:59"},  // truncated, not rounded into 2027
        {At(2027, 1, 1, 0, 0, 0), "", "2027-01-01/00:00:00"},
        {At(2028, 2, 29, 12, 0, 0), "", "2028-02-29/12:00:00"},
        {At(1969, 12, 31, 23, 59, 58, 500), "", "1969-12-31/23:59:58"},  // before the epoch too
        {At(2026, 12, 25, 7, 8, 9), "2026-12-22", "2026-12-22/07:08:09"},
        {At(2026, 12, 25, 23, 59, 59, 999), "2030-01-01", "2030-01-01/23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyText(c.now, ParseDay(c.day)), c.reply) << c.day;
        // The game's day key is what comes before the first "/".
        EXPECT_EQ(ReplyText(c.now, ParseDay(c.day)).find('/'), 10u);
    }
}

TEST(TimeServiceReply, ListeningLineNamesTheAddressToAsk) {
    EXPECT_EQ(ListeningLine("127.0.0.1", 47800),
              "time-service: listening on http://127.0.0.1:47800/time.php");
    EXPECT_EQ(ListeningLine("::1", 9), "time-service: listening on http://[::1]:9/time.php");
}

// --- The program

struct Fetched {
    bool ok = false;  // the transfer completed
    long status = 0;
    std::string contentType;
    std::string body;
};

size_t Collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

Fetched Get(const std::string& url) {
    Fetched fetched;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return fetched;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Sent as written, so that "/../" reaches the service instead of being folded away here.
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.body);
    fetched.ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        fetched.contentType = type;
    }
    curl_easy_cleanup(curl);
    return fetched;
}

std::string UtcDay(std::time_t at) {
    std::tm parts{};
    gmtime_r(&at, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// The clock the service reads.
std::time_t Now() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

int SecondOfDay(std::time_t at) {
    return static_cast<int>(at % 86400);
}

// The reply's day, and its time of day checked against the real clock around the request.
std::string AskDay(const TimeServiceProcess& service) {
    // From the service's own clock: std::time may read a coarse one that lags it by a tick.
    const std::time_t before = Now();
    const Fetched reply = Get(service.Url());
    const std::time_t after = Now();
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType.rfind("text/plain", 0), 0u) << reply.contentType;
    // "YYYY-MM-DD/HH:MM:SS", digits where digits belong and nothing more.
    const std::string& body = reply.body;
    const bool shaped = body.size() == 19 && body[4] == '-' && body[7] == '-' && body[10] == '/' &&
                        body[13] == ':' && body[16] == ':' && [&] {
                            for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
                                if (body[i] < '0' || body[i] > '9') return false;
                            }
                            return true;
                        }();
    if (!shaped) {
        ADD_FAILURE() << "reply '" << body << "'";
        return {};
    }
    const int second = std::stoi(body.substr(11, 2)) * 3600 + std::stoi(body.substr(14, 2)) * 60 +
                       std::stoi(body.substr(17, 2));
    if (SecondOfDay(before) <= SecondOfDay(after)) {  // not across midnight
        EXPECT_GE(second, SecondOfDay(before)) << reply.body;
        EXPECT_LE(second, SecondOfDay(after)) << reply.body;
    }
    return body.substr(0, 10);
}

TEST(TimeServiceProgram, AnswersTodayOnAFreePortAndNothingElse) {
    TimeServiceProcess service({"--port", "0"});
    ASSERT_GT(service.Port(), 0) << (service.Lines().empty() ? "no line" : service.Lines().front());
    EXPECT_EQ(service.Lines().front(), ListeningLine("127.0.0.1", service.Port()));

    const std::time_t before = Now();
    const std::string day = AskDay(service);
    EXPECT_TRUE(day == UtcDay(before) || day == UtcDay(Now())) << day;

    for (const std::string path : {"/", "/time", "/time.php/x", "/TIME.PHP", "/time.php.bak"}) {
        const Fetched other = Get(service.Url(path));
        EXPECT_TRUE(other.ok) << path;
        EXPECT_EQ(other.status, 404) << path;
    }
    // Each answer is logged on a line of its own, a hostile path included. Answers can be logged
    // a little out of order.
    const Fetched hostile = Get(service.Url("/x%0Atime-service:%20forged"));
    EXPECT_EQ(hostile.status, 404);
    ASSERT_TRUE(service.WaitForLine(7));
    std::vector<std::string> lines = service.Lines();
    lines.erase(lines.begin());
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.rfind("time-service: GET /time.php 200 " + day + "/", 0) == 0;
                            }),
              1);
    EXPECT_TRUE(has("time-service: GET / 404"));
    EXPECT_TRUE(has("time-service: GET /time.php/x 404"));
    EXPECT_TRUE(has("time-service: GET /x?time-service: forged 404"));
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(service.Stop(), 0);
}

TEST(TimeServiceProgram, FakesTheDayAndKeepsTheRealTimeOfDay) {
    TimeServiceProcess service({"--port", "0", "--day", "2026-12-22"});
    ASSERT_GT(service.Port(), 0);
    EXPECT_EQ(AskDay(service), "2026-12-22");
    EXPECT_EQ(AskDay(service), "2026-12-22");
    EXPECT_EQ(service.Stop(), 0);
}

TEST(TimeServiceProgram, StopsCleanlyOnSigtermAndSigintRightAfterStartingOrAfterAnAnswer) {
    for (const int signal : {SIGTERM, SIGINT}) {
        for (const bool asked : {false, true}) {
            SCOPED_TRACE(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                         (asked ? " after a request" : ""));
            TimeServiceProcess service({"--port", "0"});
            ASSERT_GT(service.Port(), 0);
            if (asked) {
                EXPECT_EQ(Get(service.Url()).status, 200);
            }
            EXPECT_EQ(service.Stop(signal), 0);
            EXPECT_FALSE(Get(service.Url()).ok) << "nothing answers there any more";
        }
    }
}

TEST(TimeServiceProgram, StopsWhileAClientHoldsAnIdleConnection) {
    TimeServiceProcess service({"--port", "0"});
    ASSERT_GT(service.Port(), 0);
    const int idle = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(idle, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(service.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(idle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(Get(service.Url()).status, 200) << "others are still served";
    EXPECT_EQ(service.Stop(), 0);
    close(idle);
}

TEST(TimeServiceProgram, ServesTheStaticFolderBesideTheTimeAndNothingOutsideIt) {
    platform::test_support::TempFolder folder;
    std::filesystem::create_directories(folder / "site" / "sub");
    platform::test_support::WriteFile(folder / "site" / "index.html", "<p>page</p>");
    platform::test_support::WriteFile(folder / "site" / "game.wasm", std::string("\0asm", 4));
    platform::test_support::WriteFile(folder / "site" / "game.js", "var x;");
    platform::test_support::WriteFile(folder / "site" / "sub" / "data.txt", "inside");
    platform::test_support::WriteFile(folder / "secret.txt", "outside");
    TimeServiceProcess service({"--port", "0", "--static", (folder / "site").string()});
    ASSERT_GT(service.Port(), 0);

    const struct {
        std::string path;
        std::string type;
        std::string body;
    } served[] = {{"/", "text/html", "<p>page</p>"},
                  {"/index.html", "text/html", "<p>page</p>"},
                  {"/game.wasm", "application/wasm", std::string("\0asm", 4)},
                  {"/game.js", "text/javascript", "var x;"},
                  {"/sub/data.txt", "text/plain", "inside"}};
    for (const auto& file : served) {
        const Fetched fetched = Get(service.Url(file.path));
        EXPECT_EQ(fetched.status, 200) << file.path;
        EXPECT_EQ(fetched.contentType.rfind(file.type, 0), 0u) << file.path << ": " << fetched.contentType;
        EXPECT_EQ(fetched.body, file.body) << file.path;
    }
    for (const std::string path : {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt",
                                   "/sub/%2E%2E/%2E%2E/secret.txt", "/missing.html"}) {
        const Fetched fetched = Get(service.Url(path));
        EXPECT_EQ(fetched.status, 404) << path;
        EXPECT_EQ(fetched.body.find("outside"), std::string::npos) << path;
    }
    EXPECT_EQ(AskDay(service).size(), 10u) << "the time is still answered";
    EXPECT_EQ(service.Stop(), 0);

    const auto missing = test_support::RunTimeService(
        "--port 0 --static '" + (folder / "nothing").string() + "'", folder / "out.txt");
    EXPECT_EQ(missing.code, 2) << missing.output;
    EXPECT_NE(missing.output.find("--static"), std::string::npos) << missing.output;
}

TEST(TimeServiceProgram, AnswersDownOrLateOnRequestAndAStopDoesNotWaitForALateAnswer) {
    {
        TimeServiceProcess down({"--port", "0", "--down"});
        ASSERT_GT(down.Port(), 0);
        const Fetched reply = Get(down.Url());
        EXPECT_TRUE(reply.ok);
        EXPECT_EQ(reply.status, 503);
        EXPECT_EQ(reply.body.find('/'), std::string::npos) << "no day in " << reply.body;
        EXPECT_EQ(down.Stop(), 0);
    }
    {
        TimeServiceProcess late({"--port", "0", "--slow", "100"});
        ASSERT_GT(late.Port(), 0);
        EXPECT_EQ(AskDay(late).size(), 10u) << "a late answer is still the day";
        EXPECT_EQ(late.Stop(), 0);
    }
    {
        // A minute late: a stop that waited for it would pass the process's patience and fail.
        TimeServiceProcess late({"--port", "0", "--slow", "60000"});
        ASSERT_GT(late.Port(), 0);
        std::thread asker([&late] { Get(late.Url()); });
        ASSERT_TRUE(late.WaitForLine(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the request is in
        EXPECT_EQ(late.Stop(), 0);
        asker.join();
    }
}

TEST(TimeServiceProgram, RefusesAPortInUseAndBadFlags) {
    platform::test_support::TempFolder folder;
    TimeServiceProcess first({"--port", "0"});
    ASSERT_GT(first.Port(), 0);
    const auto taken =
        test_support::RunTimeService("--port " + std::to_string(first.Port()), folder / "out.txt");
    EXPECT_EQ(taken.code, 1) << taken.output;
    EXPECT_NE(taken.output.find("cannot listen on 127.0.0.1 port " + std::to_string(first.Port())),
              std::string::npos)
        << taken.output;
    EXPECT_EQ(AskDay(first).size(), 10u) << "the first one still answers";

    for (const std::string flag : {"--port 99999", "--day tomorrow", "--colour blue"}) {
        const auto bad = test_support::RunTimeService(flag, folder / "out.txt");
        EXPECT_EQ(bad.code, 2) << flag;
        EXPECT_NE(bad.output.find(flag.substr(0, flag.find(' '))), std::string::npos) << bad.output;
    }
    const auto help = test_support::RunTimeService("--help", folder / "out.txt");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--day YYYY-MM-DD"), std::string::npos) << help.output;
}

// --- The site's files: encodings and cache lifetimes

TEST(TimeServiceSite, AcceptsAnEncodingNamedOrStarredWithAQualityAboveZero) {
    const struct {
        const char* header;
        const char* coding;
        bool accepted;
    } cases[] = {
        {"br, gzip", "br", true},
        {"gzip, deflate", "br", false},
        {"gzip;q=0.5, br;q=0", "br", false},
        {"GZIP", "gzip", true},
        {"*", "br", true},
        {"*;q=0", "gzip", false},
        {"br;q=0, *", "br", false},
        {"", "gzip", false},
        {"identity", "gzip", false},
        {" br ; q=0.1 ", "br", true},
        {"br;q=nonsense", "br", false},
        {"gzip;level=9", "gzip", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AcceptsEncoding(c.header, c.coding), c.accepted) << "'" << c.header << "' " << c.coding;
    }
}

TEST(TimeServiceSite, ChoosesTheCompressedCopyTheClientTakesAndKeepsHashedNamesForGood) {
    platform::test_support::TempFolder folder;
    const auto site = folder / "site";
    std::filesystem::create_directories(site / "sub");
    for (const char* name : {"index.html", "index.html.br", "index.html.gz", "tolvane.0123456789abcdef.wasm",
                             "tolvane.0123456789abcdef.wasm.gz", "sub/page.css", ".hidden"}) {
        platform::test_support::WriteFile(site / name, name);
    }
    platform::test_support::WriteFile(folder / "secret.txt", "outside");
    const struct {
        const char* path;
        const char* accept;
        const char* file;  // empty: nothing answers
        const char* encoding;
        const char* type;
        bool immutable;
    } cases[] = {
        {"/", "br, gzip", "index.html.br", "br", "text/html", false},
        {"/index.html", "gzip", "index.html.gz", "gzip", "text/html", false},
        {"/index.html", "br;q=0, gzip", "index.html.gz", "gzip", "text/html", false},
        {"/index.html", "", "index.html", "", "text/html", false},
        {"/tolvane.0123456789abcdef.wasm", "br, gzip", "tolvane.0123456789abcdef.wasm.gz", "gzip",
         "application/wasm", true},
        {"/sub/page.css", "br", "sub/page.css", "", "text/css", false},
        {"/index.html.br", "br", "", "", "", false},
        {"/.hidden", "", "", "", "", false},
        {"/../secret.txt", "", "", "", "", false},
        {"/sub/../../secret.txt", "", "", "", "", false},
        {"/missing.js", "", "", "", "", false},
        {"/sub/", "", "", "", "", false},
        {"relative", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        const auto chosen = ChooseStaticFile(site, c.path, c.accept);
        if (std::string(c.file).empty()) {
            EXPECT_FALSE(chosen.has_value()) << c.path;
            continue;
        }
        ASSERT_TRUE(chosen.has_value()) << c.path;
        EXPECT_EQ(chosen->file, site / c.file) << c.path;
        EXPECT_EQ(chosen->contentEncoding, c.encoding) << c.path;
        EXPECT_EQ(chosen->contentType.rfind(c.type, 0), 0u) << c.path << ": " << chosen->contentType;
        EXPECT_EQ(chosen->cacheControl, c.immutable ? "public, max-age=31536000, immutable" : "no-cache")
            << c.path;
    }
    EXPECT_TRUE(HasContentHash("tolvane.0123456789abcdef.js"));
    EXPECT_FALSE(HasContentHash("tolvane.0123456789abcdeg.js"));
    EXPECT_FALSE(HasContentHash("tolvane.js"));
    EXPECT_FALSE(HasContentHash("0123456789abcdef.js"));
}

}  // namespace
}  // namespace time_service
