#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/match_log.hpp"

namespace services {

// The server's settings, from its environment (TOLVANE_SERVICES_*). Every copy behind one load
// balancer runs with the same ones.
struct Settings {
    std::string database = "dbname=tolvane";  // a libpq connection string
    std::string signingKey;                   // required; never logged
    std::string address = "127.0.0.1";
    int port = 8470;
    int threads = 8;
    std::vector<std::string> allowedOrigins;                   // CORS: the browser pages that may call
    std::map<std::string, std::string> boards;                 // board code -> the level it ranks
    std::vector<std::string> achievements;                     // the codes an account may make progress on
    std::string assets;                                        // the game's assets folder, for replays
    std::size_t maxBody = 256 * 1024;                          // bytes of one request
    std::size_t maxLogFrames = tolvane::MatchLog::kMaxFrames;  // frames of one match's log
    int sessionSeconds = 24 * 3600;
    int ticketSeconds = 2 * 3600;
    int transferSeconds = 10 * 60;
    int transferTriesPerAddress = 10;  // per transfer lifetime
    int requestsPerMinuteAccount = 240;
    int requestsPerMinuteAddress = 1200;
};

using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the settings through `lookup` (the environment in the program). Returns the reason when one
// is missing or malformed.
std::optional<std::string> ReadSettings(const Lookup& lookup, Settings& settings);

}  // namespace services
