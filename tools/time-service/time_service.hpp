#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The parts of the local time service that do not need a socket: its command line, the text it
// answers with and the line it prints once it listens.
namespace time_service {

inline constexpr const char* kDefaultHost = "127.0.0.1";
inline constexpr int kDefaultPort = 47800;
inline constexpr const char* kPath = "/time.php";

struct Options {
    std::string host = kDefaultHost;
    int port = kDefaultPort;                         // 0: the system picks a free port
    std::optional<std::chrono::year_month_day> day;  // set: answer with this day, the real time of day
    std::string staticDir;                           // set: every other path is a file of this folder
    int slowMs = 0;                                  // the time answer waits this long before it goes
    bool down = false;                               // the time answer is "503 Service Unavailable"
    bool help = false;
};

struct ParsedArguments {
    std::optional<Options> options;  // empty when the arguments are wrong
    std::string error;               // then: what is wrong, naming the flag
};

// The longest --slow: a minute is past every client's patience, and a stop waits for it no longer.
inline constexpr int kMaxSlowMs = 60000;

// `args` without the program's name: --host ADDR, --port N, --day YYYY-MM-DD, --static DIR,
// --slow MS, --down, --help.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// A day written YYYY-MM-DD that exists in the calendar; nothing otherwise.
std::optional<std::chrono::year_month_day> ParseDay(const std::string& text);

// The reply body for the moment `now`: "YYYY-MM-DD/HH:MM:SS" in UTC, whole seconds. With `day`,
// that day stands in for now's date; the time of day stays now's.
std::string ReplyText(std::chrono::system_clock::time_point now,
                      const std::optional<std::chrono::year_month_day>& day = std::nullopt);

// "time-service: listening on http://HOST:PORT/time.php" (an IPv6 host in brackets).
std::string ListeningLine(const std::string& host, int port);

// What --help prints.
std::string Usage();

}  // namespace time_service
