#include "time_service.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace time_service {

namespace {

namespace chr = std::chrono;

// Whole text as a number in [low, high]; no sign, no spaces, no trailing characters.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || value < low || value > high) return std::nullopt;
    return value;
}

bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

std::optional<chr::year_month_day> ParseDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!AllDigits(text, 0, 4) || !AllDigits(text, 5, 2) || !AllDigits(text, 8, 2)) return std::nullopt;
    const chr::year_month_day day{chr::year{std::stoi(text.substr(0, 4))},
                                  chr::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
                                  chr::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
    if (!day.ok()) return std::nullopt;
    return day;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    Options options;
    const auto fail = [](std::string error) { return ParsedArguments{std::nullopt, std::move(error)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        if (flag == "--down") {
            options.down = true;
            continue;
        }
        if (flag != "--host" && flag != "--port" && flag != "--day" && flag != "--static" &&
            flag != "--slow") {
            if (flag.rfind("-", 0) == 0) return fail("unknown flag " + flag);
            return fail("unexpected argument '" + flag + "'");
        }
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--host") {
            if (value.empty()) return fail("--host needs an address such as 127.0.0.1");
            options.host = value;
        } else if (flag == "--port") {
            const std::optional<int> port = ParseNumber(value, 0, 65535);
            if (!port) return fail("--port takes a number from 0 to 65535, not '" + value + "'");
            options.port = *port;
        } else if (flag == "--static") {
            if (value.empty()) return fail("--static needs a folder");
            options.staticDir = value;
        } else if (flag == "--slow") {
            const std::optional<int> ms = ParseNumber(value, 0, kMaxSlowMs);
            if (!ms) {
                return fail("--slow takes milliseconds from 0 to " + std::to_string(kMaxSlowMs) + ", not '" +
                            value + "'");
            }
            options.slowMs = *ms;
        } else {
            const auto day = ParseDay(value);
            if (!day) return fail("--day takes a day such as 2026-12-22, not '" + value + "'");
            options.day = day;
        }
    }
    return ParsedArguments{options, {}};
}

std::string ReplyText(chr::system_clock::time_point now, const std::optional<chr::year_month_day>& day) {
    const auto seconds = chr::floor<chr::seconds>(now);
    const auto today = chr::floor<chr::days>(seconds);
    const chr::year_month_day date = day.value_or(chr::year_month_day{today});
    const chr::hh_mm_ss time{seconds - today};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u/%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::string ListeningLine(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    const std::string shown = ipv6 ? "[" + host + "]" : host;
    return "time-service: listening on http://" + shown + ":" + std::to_string(port) + kPath;
}

std::string Usage() {
    std::string text =
        "Usage: tolvane-time-service [--host ADDR] [--port N] [--day YYYY-MM-DD] [--static DIR] [--slow MS] "
        "[--down]\n";
    text += std::string("Answers GET ") + kPath + " with the UTC day and time as \"YYYY-MM-DD/HH:MM:SS\".\n";
    text += std::string("  --host ADDR        address to listen on (default ") + kDefaultHost + ")\n";
    text += "  --port N           port to listen on (default " + std::to_string(kDefaultPort) +
            "; 0 picks a free one)\n";
    text += "  --day YYYY-MM-DD   answer with this day instead of today; the time of day stays real\n";
    text +=
        "  --static DIR       also serve the files of DIR (\"/\" is DIR/index.html), for a page that asks\n"
        "                     from the same origin; nothing outside DIR\n";
    text += "  --slow MS          answer the time MS milliseconds late (up to " + std::to_string(kMaxSlowMs) +
            ")\n";
    text += "  --down             answer the time with 503 Service Unavailable\n";
    text += "  --help             show this text\n";
    text += "SIGINT or SIGTERM stops it.\n";
    return text;
}

}  // namespace time_service
