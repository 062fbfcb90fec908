#pragma once

#include <memory>

#include "platform/core/sequence.hpp"
#include "platform/services/http_client.hpp"

namespace platform {

// Waits until a web request has finished (well or badly), checked once per frame after the
// client's pump; no wait when it already has. The sequence keeps the request in a local, which
// outlives the wait (the awaiter stays trivial: g++ 12 mishandles awaiters with destructors).
//   auto request = http.Get(url);
//   co_await WaitForRequest{request};
struct WaitForRequest {
    explicit WaitForRequest(const std::shared_ptr<WebRequest>& held) : request(held.get()) {}

    const WebRequest* request;

    bool await_ready() const noexcept { return request == nullptr || request->IsDone(); }
    void await_suspend(Sequence::Handle handle) const noexcept {
        WaitUntil{&IsDone, request}.await_suspend(handle);
    }
    void await_resume() const noexcept {}

  private:
    static bool IsDone(const void* request) { return static_cast<const WebRequest*>(request)->IsDone(); }
};

}  // namespace platform
