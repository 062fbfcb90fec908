// The game network's answers as any bytes, under any status: the online game services read them
// without a fault, answer every call exactly once, and give achievements only within 0 to 100.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.hpp"
#include "platform/core/log.hpp"
#include "platform/services/doubles/memory_preference_store.hpp"
#include "platform/services/online_game_services.hpp"

namespace {

using tolvane::fuzz::Check;

// Answers every call with the input's body under a status the input picks, from the next Pump.
class AnsweringTransport final : public platform::ApiTransport {
  public:
    AnsweringTransport(long status, std::string body) : status_(status), body_(std::move(body)) {}
    // Only queues the callback and ignores the call's content, so no answer arrives from inside
    // Send; each one waits for a later Pump.
    void Send(platform::ApiCall, std::function<void(platform::ApiAnswer)> done) override {
        waiting_.push_back(std::move(done));
    }
    void Pump() override {
        std::vector<std::function<void(platform::ApiAnswer)>> due;
        // The callbacks are taken out of waiting_ before any of them runs. A callback may send a
        // follow-up call, which then lands in the emptied queue and is answered at the next Pump
        // instead of growing the vector this loop walks.
        due.swap(waiting_);
        for (auto& done : due) {
            platform::ApiAnswer answer;
            answer.status = status_;
            answer.body = body_;
            // Status 0 is the one case that carries an error text: no HTTP answer came at all, as
            // opposed to a refusal with a status of its own.
            if (status_ == 0) answer.error = "no answer";
            done(std::move(answer));
        }
    }
    std::size_t Pending() const override { return waiting_.size(); }

  private:
    long status_;
    std::string body_;
    std::vector<std::function<void(platform::ApiAnswer)>> waiting_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the status and the rest is the body, so an empty input has nothing to
    // pick with.
    if (size == 0) return 0;
    constexpr long kStatuses[] = {200, 200, 200, 401, 409, 410, 422, 429, 500, 0};
    // A first byte of 13 gives 13 % 10 = 3, so 401. 200 fills three of the ten slots, so bodies
    // are read as successes more often than under any other status.
    const long status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
    const std::string body = tolvane::fuzz::Text(data + 1, size - 1);

    platform::GameServicesCatalog catalog;
    catalog.leaderboards.push_back({"P01", "Porto"});
    catalog.achievements.push_back({"A01", "Porto: 1 star"});
    platform::OnlineGameServicesSettings settings;
    settings.url = "http://127.0.0.1:9";
    auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
    platform::OnlineGameServices services(std::make_unique<AnsweringTransport>(status, body), prefs, catalog,
                                          settings, [] { return 0.0; });
    services.SetViewPresenter([](platform::ServicesView) {});

    int asked = 0;
    int answered = 0;
    // Counts an answer twice over: in the call's own counter, which shows which call was dropped
    // or repeated, and in the total that is compared with asked.
    auto once = [&answered](int& mine) {
        ++mine;
        ++answered;
    };
    int signIn = 0, achievements = 0, ticket = 0, code = 0, report = 0, board = 0, redeem = 0;
    services.Authenticate([&](bool) { once(signIn); });
    ++asked;
    services.RedeemTransferCode("ABCDEFGHJKMN", [&](bool) { once(redeem); });
    ++asked;
    // The transport answers only when pumped, and a request sent from a callback needs one more
    // round, so several rounds are given before the next batch is asked.
    for (int pump = 0; pump < 4; ++pump) services.Pump();

    // This batch starts after the first pumps, so it meets whatever sign-in state the picked
    // status and body left behind.
    services.LoadAchievements([&](std::vector<platform::AchievementStatus> list) {
        once(achievements);
        for (const auto& a : list) Check(a.percent >= 0.0 && a.percent <= 100.0, "progress lies from 0 to 100");
    });
    services.RequestMatchTicket("P01", [&](std::optional<platform::MatchTicket> t) {
        once(ticket);
        if (t) Check(!t->ticket.empty(), "a ticket has its token");
    });
    services.RequestTransferCode([&](std::optional<std::string>) { once(code); });
    services.ReportMatch({"P01", 12, "t1.1.mac", "AQID"}, [&](bool) { once(report); });
    auto query = services.CreateLeaderboard();
    query->id = "P01";
    query->LoadScores([&](bool) { once(board); });
    services.ShowLeaderboardView("P01");
    services.ShowAchievementsView();
    // Achievements, ticket, code, report and board make five, seven with the two above. The two
    // view calls take no callback here, so they are not counted.
    asked += 5;
    for (int pump = 0; pump < 12; ++pump) services.Pump();

    // A counter at 0 is a lost answer and one at 2 a repeated answer; both break the promise,
    // whatever the status was.
    Check(signIn == 1 && redeem == 1 && achievements == 1 && ticket == 1 && code == 1 && report == 1 && board == 1,
          "every call is answered exactly once");
    Check(answered == asked, "no answer comes twice");
    (void)query->Entries();
    (void)query->LocalUserScore();
    // ReportMatch was called once, so more than one waiting report would mean it was queued twice.
    Check(services.WaitingReports() <= 1, "one report waits at most");
    return 0;
}
