#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "database.hpp"
#include "settings.hpp"

namespace services {

// One call as the HTTP layer hands it over.
struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::string body;
    std::string authorization;  // the header's value; never logged
    std::string address;        // the caller's IP address
};

// Its answer: a status and a JSON body; a refusal carries {"error": reason}.
struct Reply {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
};

// The game network's calls. Keeps nothing between calls: sessions, tickets, codes and rate counts
// are in the database, so any number of copies can serve one database.
class Service {
  public:
    Service(Settings settings, Pool& pool);
    Reply Handle(const Request& request);

  private:
    struct Caller {
        long long account = 0;
        long long session = 0;
    };

    Reply Route(Connection& db, const Request& request);
    // The signed-in caller, or the refusal.
    std::optional<Caller> Authenticate(Connection& db, const Request& request, Reply& refusal);
    bool WithinRate(Connection& db, const std::string& key, int limit, int windowSeconds);
    std::string NewSession(Connection& db, long long account, long long& expiresIn);

    Reply SignIn(Connection& db, const Request& request);
    Reply Renew(Connection& db, const Caller& caller);
    Reply NewTransferCode(Connection& db, const Caller& caller);
    Reply RedeemTransferCode(Connection& db, const Request& request);
    Reply MyScores(Connection& db, const Caller& caller);
    Reply Board(Connection& db, const Request& request, const std::string& board, const Caller* me);
    Reply Achievements(Connection& db, const Caller& caller);
    Reply Progress(Connection& db, const Request& request, const Caller& caller);
    Reply NewTicket(Connection& db, const Request& request, const Caller& caller);
    Reply Report(Connection& db, const Request& request, const Caller& caller);

    // Raises the account's best on the board to `score` if higher, keeping the counts beside it.
    void RaiseBest(Connection& db, const std::string& board, long long account, long long score,
                   const std::string& achievedAt);
    void MergeAccounts(Connection& db, long long from, long long into);

    Settings settings_;
    Pool& pool_;
    // The game's class-wide state belongs to one run at a time: replays in one process take turns.
    std::mutex replay_;
};

// A refusal: the status and the reason.
Reply Refuse(int status, const std::string& reason);

}  // namespace services
