#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "match/match_log.hpp"

namespace services {

// What each call's body and headers hold, read strictly: a field of the wrong type, a value out of
// range or a malformed token is a refusal with its reason, never a guess.
struct SignIn {
    std::string deviceSecret;
    std::string name;  // may be empty: one is made up
};
struct Redeem {
    std::string code;
    std::string deviceSecret;
};
struct TicketRequest {
    std::string board;
};
struct ScoreReport {
    std::string ticket;
    std::int64_t score = 0;
    tolvane::MatchLog log;
};
struct Progress {
    std::string id;
    double percent = 0.0;
};
// A session token: "s1.<session>.<expiry>.<mac>".
struct SessionToken {
    std::int64_t session = 0;
    std::int64_t expires = 0;  // seconds since the epoch
    std::string mac;
};
// A match ticket: "t1.<ticket>.<mac>".
struct TicketToken {
    std::int64_t ticket = 0;
    std::string mac;
};

template <typename T>
using Parsed = std::variant<T, std::string>;  // the value, or why it was refused

Parsed<SignIn> ParseSignIn(std::string_view body);
Parsed<Redeem> ParseRedeem(std::string_view body);
Parsed<TicketRequest> ParseTicketRequest(std::string_view body);
Parsed<ScoreReport> ParseScoreReport(std::string_view body, std::size_t maxFrames);
Parsed<Progress> ParseProgress(std::string_view body);
// From an "Authorization: Bearer <token>" header's value.
Parsed<SessionToken> ParseBearer(std::string_view header);
Parsed<SessionToken> ParseSessionToken(std::string_view token);
Parsed<TicketToken> ParseTicketToken(std::string_view token);

// A display name made safe to show: control characters dropped, spaces trimmed, at most 24
// characters (UTF-8 kept whole); empty when nothing is left.
std::string CleanName(std::string_view name);

// The signed text of each token (what the mac covers).
std::string SessionTokenText(std::int64_t session, std::int64_t expires);
std::string TicketTokenText(std::int64_t ticket);

}  // namespace services
