#include "platform/services/game_services.hpp"

#include <utility>

namespace platform {

// Networks that neither prove scores nor move accounts are never asked for these; a caller that
// asks anyway hears "no" by the same route as every answer, from a later Pump.

void GameServices::RequestMatchTicket(std::string, std::function<void(std::optional<MatchTicket>)> done) {
    Later([done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

void GameServices::ReportMatch(MatchReport report, std::function<void(bool)> done) {
    ReportScore(report.score, std::move(report.leaderboardId), std::move(done));
}

void GameServices::RequestTransferCode(std::function<void(std::optional<std::string>)> done) {
    Later([done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

void GameServices::RedeemTransferCode(std::string, std::function<void(bool)> done) {
    Later([done = std::move(done)] {
        if (done) done(false);
    });
}

void GameServices::RunLater() {
    std::vector<std::function<void()>> due;
    due.swap(later_);
    for (auto& work : due) work();
}

}  // namespace platform
