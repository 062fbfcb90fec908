#if defined(__EMSCRIPTEN__)

#include "platform/services/web/fetch_http_client.hpp"

#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/services/web/browser_text.hpp"

// clang-format off
// Starts one GET; the answer waits in the page's table under the number returned.
EM_JS(int, tolvane_fetch_start, (const char* url, int urlBytes, double totalMs, double maxBody, double maxHead), {
    const state = Module["tolvaneFetch"] || (Module["tolvaneFetch"] = {next: 1, requests: new Map()});
    const id = state.next++;
    const request = {done: false, status: 0, error: "", body: null, controller: new AbortController()};
    state.requests.set(id, request);
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; request.controller.abort(); }, totalMs);
    const finish = (status, error, body) => {
        if (request.done) return;
        clearTimeout(timer);
        request.done = true;
        request.status = status;
        request.error = error;
        request.body = body;
    };
    const tooLarge = (status) => {
        finish(status, "reply too large", null);
        request.controller.abort();
    };
    (async () => {
        let target;
        try {
            target = new URL(UTF8ToString(url, urlBytes), document.baseURI);
        } catch (e) {
            finish(0, "malformed URL", null);
            return;
        }
        if (target.protocol !== "http:" && target.protocol !== "https:") {
            finish(0, "unsupported protocol " + target.protocol, null);
            return;
        }
        try {
            const response = await fetch(target.href, {signal: request.controller.signal, cache: "no-store",
                                                       credentials: "same-origin", redirect: "follow"});
            let head = 0;
            response.headers.forEach((value, name) => { head += name.length + value.length + 4; });
            const announced = Number(response.headers.get("content-length"));
            if (head > maxHead || announced > maxBody) return tooLarge(response.status);
            const chunks = [];
            let total = 0;
            if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                    const part = await reader.read();
                    if (part.done) break;
                    total += part.value.length;
                    if (total > maxBody) return tooLarge(response.status);
                    chunks.push(part.value);
                }
            }
            const body = new Uint8Array(total);
            let at = 0;
            for (const chunk of chunks) {
                body.set(chunk, at);
                at += chunk.length;
            }
            finish(response.status, "", body);
        } catch (e) {
            finish(0, timedOut ? "timeout" : String(e && e.message ? e.message : e), null);
        }
    })();
    return id;
});

// -1 while it runs; else its HTTP status (0: no answer) with the error text and the body left for
// browser_text, and the entry forgotten.
EM_JS(int, tolvane_fetch_poll, (int id), {
    const state = Module["tolvaneFetch"];
    const request = state && state.requests.get(id);
    if (!request) {
        Module["tolvaneText"] = "lost";
        return 0;
    }
    if (!request.done) return -1;
    state.requests.delete(id);
    Module["tolvaneText"] = request.error;
    Module["tolvaneBytes"] = request.body || new Uint8Array(0);
    return request.status;
});

EM_JS(void, tolvane_fetch_cancel, (int id), {
    const state = Module["tolvaneFetch"];
    const request = state && state.requests.get(id);
    if (!request) return;
    state.requests.delete(id);
    request.done = true;
    request.controller.abort();
});
// clang-format on

namespace platform {
namespace {

// The desktop client's cap on a reply's head.
constexpr double kMaxHeadBytes = 32 * 1024;

double Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<double>(std::max<std::chrono::milliseconds::rep>(duration.count(), 0));
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
    for (const Transfer& transfer : transfers_) {
        tolvane_fetch_cancel(transfer.id);
        if (auto request = transfer.request.lock()) Fail(*request, "cancelled");
    }
}

std::shared_ptr<WebRequest> FetchHttpClient::Get(std::string url, HttpOptions options) {
    auto request = std::make_shared<WebRequest>(url);
    if (url.size() > static_cast<std::size_t>(INT_MAX)) {
        Fail(*request, "malformed URL");
        return request;
    }
    const int id =
        tolvane_fetch_start(url.data(), static_cast<int>(url.size()), Milliseconds(options.totalTimeout),
                            static_cast<double>(options.maxReplyBytes), kMaxHeadBytes);
    transfers_.push_back({request, id});
    return request;
}

void FetchHttpClient::Pump() {
    for (std::size_t i = 0; i < transfers_.size();) {
        Transfer& transfer = transfers_[i];
        auto request = transfer.request.lock();
        if (!request) {
            // Nobody waits for it any more: stop it rather than finish it.
            tolvane_fetch_cancel(transfer.id);
            transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int status = tolvane_fetch_poll(transfer.id);
        if (status < 0) {
            ++i;
            continue;
        }
        std::string error = browser::TakeText();
        const std::vector<std::uint8_t> body = browser::TakeBytes();
        transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
        if (error.empty()) {
            Complete(*request, status, std::string(body.begin(), body.end()));
        } else {
            Fail(*request, std::move(error), status);
        }
    }
}

}  // namespace platform

#endif
