// The menu's daily time check against a time service that misbehaves, on the real menu scene with
// the real HTTP client, headless, frames paced to real time: per fault, the longest frame while
// the check runs, how long the request took to end and how, the game process's peak memory, and
// whether a gift was given (never, except for the sane reply that shows the check works).
//
//   tolvane_network_faults [--fault NAME]... [--repeat N]
//
// --repeat runs each fault N times (a loaded machine's scheduler shows in single frames).
// This process serves the faults on loopback; each fault's game runs in a fresh process of its own
// (this program again, with --run URL), so its peak memory is that fault's alone. Exits 1 when a
// fault gave a gift or changed the recorded day, a request never ended, or the sane reply gave no
// gift.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/content.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/services/curl_http_client.hpp"
#include "platform/services/game_config.hpp"
#include "platform/services/local_http_server.hpp"
#include "platform/services/services.hpp"
#include "progress/player_info.hpp"
#include "support/spawned_program.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using platform::test_support::LocalHttpServer;
using tolvane::MainMenuManager;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kStoredDay = "2026-12-22";
constexpr const char* kNewDay = "2026-12-23/08:00";
// Longer than the check's wait, its timeout and a second of frames after it.
constexpr auto kMaxRun = std::chrono::seconds{10};

struct Fault {
    std::string name;
    LocalHttpServer::Reply reply;
    bool refused = false;
    bool giftExpected = false;
    // Answers with a redirect to another host name of this machine, which serves a new day.
    bool redirectElsewhere = false;
};

LocalHttpServer::Reply Body(std::string body) {
    LocalHttpServer::Reply reply;
    reply.body = std::move(body);
    return reply;
}

std::vector<Fault> Faults() {
    std::string allBytes;
    for (int i = 0; i < 1024; ++i) allBytes.push_back(static_cast<char>(i % 256));
    const std::string megabytes = kNewDay + std::string(8u << 20, 'x');

    std::vector<Fault> faults;
    faults.push_back({"sane-reply", Body(kNewDay), false, true});
    faults.push_back({"refused", Body(kNewDay), true, false});
    faults.push_back({"slow-past-timeout", Body(kNewDay)});
    faults.back().reply.delay = std::chrono::milliseconds{MainMenuManager::kTempoLimiteServicoHoraMs + 2000};
    faults.push_back({"trickle-forever", Body(kNewDay)});
    faults.back().reply.trickle = std::chrono::milliseconds{50};
    faults.push_back({"8MB-announced", Body(megabytes)});
    faults.push_back({"8MB-unannounced", Body(megabytes)});
    faults.back().reply.announceLength = false;
    faults.push_back({"endless-body", Body(kNewDay)});
    faults.back().reply.endless = true;
    faults.push_back({"endless-header-line", Body("h")});
    faults.back().reply.endlessHead = true;
    faults.push_back({"endless-header-lines", Body("X-Filler: h\r\n")});
    faults.back().reply.endlessHead = true;
    faults.push_back({"1MB-header-line", Body(kNewDay)});
    faults.back().reply.headers.push_back("X-Filler: " + std::string(1u << 20, 'h'));
    faults.push_back({"garbage-no-http", Body(allBytes)});
    faults.back().reply.raw = true;
    faults.push_back({"binary-body", Body(allBytes)});
    faults.push_back({"invalid-utf8", Body("\xc3\x28\xa0\xa1\xff/08:00")});
    faults.push_back({"control-bytes", Body("2026\x1b[2J\r\n1223/08:00")});
    faults.push_back({"huge-single-line", Body(std::string(MainMenuManager::kMaxRespostaServicoHora, 'a'))});
    faults.push_back({"portal-html-page", Body("<html><body>Sign in to the hotel network</body></html>")});
    faults.push_back({"ok-text", Body("OK")});
    faults.push_back({"day-gone-back", Body("2026-12-21/08:00")});
    faults.push_back({"redirect-elsewhere", Body("")});
    faults.back().reply.status = 302;
    faults.back().redirectElsewhere = true;
    return faults;
}

// The process's peak resident memory in KiB. getrusage's figure survives exec (Linux keeps the
// larger of the old and new images'), so a game started by this server would report the server's
// peak; the new image's own high-water mark comes from /proc, with getrusage as the fallback.
long PeakRssKb() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        }
        std::fclose(status);
        if (kb >= 0) return kb;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// --- The game's side: one fault, in its own process

int RunGame(const std::string& url) {
    platform::Log::SetQuiet(true);
    std::mutex logMutex;
    std::string lastHttpLine;
    platform::Log::SetCapture([&](std::string_view line) {
        if (line.rfind("http: ", 0) != 0) return;
        std::lock_guard lock(logMutex);
        lastHttpLine = std::string(line);
    });

    platform::Services services = platform::MakeTestServices();
    auto http = std::make_shared<platform::CurlHttpClient>();
    services.http = http;
    services.config->Set(std::string(MainMenuManager::kChaveUrlServicoHora), url);
    platform::HeadlessBackend backend;
    platform::Engine engine(std::make_unique<platform::Services>(std::move(services)));
    engine.SetBackend(&backend);
    engine.GetRandom().Seed(7);
    content::RegisterContent(engine);
    // Yesterday on record: a day key read out of a fault would show as a gift.
    tolvane::PlayerInfo::GetInstance().SetUltimoDiaJogado(kStoredDay);
    tolvane::PlayerInfo::GetInstance().Salvar();
    if (!engine.LoadSceneImmediately("Menu")) {
        std::fprintf(stderr, "no scene named Menu\n");
        return 2;
    }

    long frames = 0;
    long framesDuringRequest = 0;
    double longestMs = 0.0;
    long rssBeforeRequest = 0;
    std::optional<Clock::time_point> requestStarted;
    std::optional<Clock::time_point> requestEnded;
    const Clock::time_point start = Clock::now();
    Clock::time_point nextFrame = start;
    while (Clock::now() - start < kMaxRun) {
        const bool pending = http->ActiveCount() > 0;
        const Clock::time_point before = Clock::now();
        engine.Step(kFrame);
        const Clock::time_point after = Clock::now();
        ++frames;
        if (pending) ++framesDuringRequest;
        // Frames while the check waits or its request runs, and the one that finishes it.
        if (!requestEnded)
            longestMs =
                std::max(longestMs, std::chrono::duration<double, std::milli>(after - before).count());
        if (!requestStarted && http->ActiveCount() > 0) {
            requestStarted = after;
            rssBeforeRequest = PeakRssKb();
        }
        if (requestStarted && !requestEnded && http->ActiveCount() == 0) requestEnded = after;
        if (requestEnded && after - *requestEnded > std::chrono::seconds{1}) break;
        nextFrame += std::chrono::microseconds{16667};
        std::this_thread::sleep_until(nextFrame);
    }

    const bool gift = MainMenuManager::temPresente;
    const std::optional<std::string> day = tolvane::PlayerInfo::GetInstance().GetUltimoDiaJogado();
    const double requestMs =
        requestStarted && requestEnded
            ? std::chrono::duration<double, std::milli>(*requestEnded - *requestStarted).count()
            : -1.0;
    std::string how;
    {
        std::lock_guard lock(logMutex);
        const std::size_t failed = lastHttpLine.find(" failed: ");
        const std::size_t answered = lastHttpLine.find(" answered ");
        if (failed != std::string::npos) {
            how = lastHttpLine.substr(failed + 9);
        } else if (answered != std::string::npos) {
            how = "HTTP " + lastHttpLine.substr(answered + 10);
        } else {
            how = "2xx";
        }
    }
    // Error texts from libcurl may hold anything; keep the line one field per word.
    std::replace(how.begin(), how.end(), ' ', '_');
    const long peak = PeakRssKb();
    std::printf(
        "frames=%ld frames_during_request=%ld longest_frame_ms=%.2f request_ms=%.0f peak_rss_kb=%ld "
        "rss_growth_kb=%ld gift=%s day=%s ended=%s reply=%s\n",
        frames, framesDuringRequest, longestMs, requestMs, peak, peak - rssBeforeRequest, gift ? "yes" : "no",
        day == std::optional<std::string>(kStoredDay) ? "unchanged" : "CHANGED", requestEnded ? "yes" : "no",
        how.c_str());
    return requestEnded ? 0 : 3;
}

// --- The server's side: every fault, one game process each

struct GameResult {
    int status = -1;
    std::string line;
};

GameResult SpawnGame(const std::string& url) {
    GameResult result;
    const platform::test_support::SpawnedProgram game =
        platform::test_support::SpawnWithOutputPipe({"/proc/self/exe", "--run", url});
    if (game.pid < 0) return result;
    char buffer[4096];
    for (ssize_t n; (n = read(game.output, buffer, sizeof buffer)) > 0;)
        result.line.append(buffer, static_cast<std::size_t>(n));
    close(game.output);
    int status = 0;
    waitpid(game.pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!result.line.empty() && result.line.back() == '\n') result.line.pop_back();
    return result;
}

bool Field(const std::string& line, const std::string& name, const std::string& value) {
    return (" " + line + " ").find(" " + name + "=" + value + " ") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
        const int status = RunGame(argv[2]);
        platform::Log::SetCapture({});  // it wrote into RunGame's own variables
        return status;
    }

    std::vector<std::string> only;
    long repeat = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fault") == 0 && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::max(1L, std::strtol(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--fault NAME]... [--repeat N]\n", argv[0]);
            return 2;
        }
    }

    LocalHttpServer server;
    if (!server.Running()) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 2;
    }
    bool failed = false;
    int ran = 0;
    const Clock::time_point started = Clock::now();
    for (const Fault& fault : Faults()) {
        if (!only.empty() && std::find(only.begin(), only.end(), fault.name) == only.end()) continue;
        ++ran;
        const std::string path = "/" + fault.name;
        LocalHttpServer::Reply reply = fault.reply;
        if (fault.redirectElsewhere) {
            server.Route(path + "-portal", Body(kNewDay));
            reply.headers.push_back("Location: http://localhost:" + std::to_string(server.Port()) + path +
                                    "-portal");
        }
        server.Route(path, reply);
        std::optional<platform::test_support::RefusingPort> refusing;
        if (fault.refused) refusing.emplace();
        const std::string url =
            refusing ? "http://127.0.0.1:" + std::to_string(refusing->Port()) + path : server.Url(path);
        for (long run = 0; run < repeat; ++run) {
            const GameResult game = SpawnGame(url);
            const bool giftOk = Field(game.line, "gift", fault.giftExpected ? "yes" : "no");
            const bool dayOk = Field(game.line, "day", "unchanged");
            const bool ok = game.status == 0 && giftOk && dayOk;
            failed = failed || !ok;
            std::printf("%-21s %s%s\n", fault.name.c_str(),
                        game.line.empty() ? "no result" : game.line.c_str(), ok ? "" : "  <-- FAILED");
            std::fflush(stdout);
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "no such fault\n");
        return 2;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("%d faults in %.1f s; server streamed %zu bytes, %zu streams hung up on by the game\n", ran,
                seconds, server.StreamedBytes(), server.HungUpStreams());
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
