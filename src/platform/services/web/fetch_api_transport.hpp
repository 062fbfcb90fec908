#pragma once

#include <functional>
#include <vector>

#include "platform/services/api_transport.hpp"

namespace platform {

// The browser's transport: each call is the page's fetch, run by the browser while the game goes
// on; Pump takes the finished ones and runs their completions, in the place of the frame where
// the desktop's run. The game network may be another origin: the server names the pages it
// allows (CORS), and no cookie goes with a call. Browser build only.
class FetchApiTransport final : public ApiTransport {
  public:
    FetchApiTransport() = default;
    // Calls still running are aborted; their completions do not run.
    ~FetchApiTransport() override;
    FetchApiTransport(const FetchApiTransport&) = delete;
    FetchApiTransport& operator=(const FetchApiTransport&) = delete;

    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override;
    void Pump() override;
    std::size_t Pending() const override { return calls_.size(); }

  private:
    struct Call {
        int id = 0;  // the script's number for it
        std::function<void(ApiAnswer)> done;
    };

    std::vector<Call> calls_;
};

}  // namespace platform
