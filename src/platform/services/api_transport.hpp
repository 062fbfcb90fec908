#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// One call to a JSON web API.
struct ApiCall {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::string body;    // JSON, POST only
    std::string bearer;  // the session token sent as "Authorization: Bearer"; never logged
};

struct ApiAnswer {
    long status = 0;    // the HTTP status; 0 when no answer arrived
    std::string body;   // the reply's body as sent
    std::string error;  // why no answer arrived: the transfer's message, "timeout", "reply too large"

    bool Reached() const { return error.empty() && status != 0; }
    bool Ok() const { return Reached() && status >= 200 && status < 300; }
};

// Calls to the game network that never hold up a frame: the transfer runs elsewhere (a thread of
// its own on the desktop, the browser's fetch in a page) and each answer is handed to the game on
// the main thread, from Pump, always later than the call that started it.
class ApiTransport {
  public:
    virtual ~ApiTransport() = default;

    // Main thread only. `done` runs from a later Pump, on the main thread.
    virtual void Send(ApiCall call, std::function<void(ApiAnswer)> done) = 0;
    // Once per frame: runs the completions of the calls that have finished, in finishing order.
    virtual void Pump() = 0;
    // Calls sent whose completion has not run yet.
    virtual std::size_t Pending() const = 0;
};

// The cap on a reply's body for the game network's answers (a board of a hundred rows is ~10 KiB).
inline constexpr std::size_t kMaxApiReplyBytes = 1024 * 1024;

}  // namespace platform
