#if defined(__EMSCRIPTEN__)

#include "platform/services/web/fetch_api_transport.hpp"

#include <emscripten.h>

#include <utility>

#include "platform/services/web/browser_text.hpp"

// clang-format off
// Starts one call; its answer waits in the page's table under the number returned.
EM_JS(int, tolvane_api_start, (const char* method, const char* url, const char* body, const char* bearer,
                               double totalMs, double maxBody), {
    const state = Module["tolvaneApi"] || (Module["tolvaneApi"] = {next: 1, calls: new Map()});
    const id = state.next++;
    const call = {done: false, status: 0, error: "", body: null, controller: new AbortController()};
    state.calls.set(id, call);
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; call.controller.abort(); }, totalMs);
    const finish = (status, error, bytes) => {
        if (call.done) return;
        clearTimeout(timer);
        call.done = true;
        call.status = status;
        call.error = error;
        call.body = bytes;
    };
    const verb = UTF8ToString(method);
    const headers = {"Accept": "application/json"};
    const token = UTF8ToString(bearer);
    if (token) headers["Authorization"] = "Bearer " + token;
    const init = {method: verb, headers: headers, signal: call.controller.signal, cache: "no-store",
                  credentials: "omit", redirect: "error"};
    if (verb === "POST") {
        headers["Content-Type"] = "application/json";
        init.body = UTF8ToString(body);
    }
    (async () => {
        try {
            const response = await fetch(UTF8ToString(url), init);
            const reader = response.body ? response.body.getReader() : null;
            const chunks = [];
            let total = 0;
            while (reader) {
                const part = await reader.read();
                if (part.done) break;
                total += part.value.length;
                if (total > maxBody) {
                    finish(response.status, "reply too large", null);
                    call.controller.abort();
                    return;
                }
                chunks.push(part.value);
            }
            const bytes = new Uint8Array(total);
            let at = 0;
            for (const chunk of chunks) {
                bytes.set(chunk, at);
                at += chunk.length;
            }
            finish(response.status, "", bytes);
        } catch (e) {
            finish(0, timedOut ? "timeout" : String(e && e.message ? e.message : e), null);
        }
    })();
    return id;
});

// -1 while it runs; else its status (0: no answer), the error and the body left for browser_text.
EM_JS(int, tolvane_api_poll, (int id), {
    const state = Module["tolvaneApi"];
    const call = state && state.calls.get(id);
    if (!call) {
        Module["tolvaneText"] = "lost";
        Module["tolvaneBytes"] = new Uint8Array(0);
        return 0;
    }
    if (!call.done) return -1;
    state.calls.delete(id);
    Module["tolvaneText"] = call.error;
    Module["tolvaneBytes"] = call.body || new Uint8Array(0);
    return call.status;
});

EM_JS(void, tolvane_api_cancel, (int id), {
    const state = Module["tolvaneApi"];
    const call = state && state.calls.get(id);
    if (!call) return;
    state.calls.delete(id);
    call.done = true;
    call.controller.abort();
});
// clang-format on

namespace platform {
namespace {

// The desktop's total timeout.
constexpr double kTotalMs = 10000;

}  // namespace

FetchApiTransport::~FetchApiTransport() {
    for (const Call& call : calls_) tolvane_api_cancel(call.id);
}

void FetchApiTransport::Send(ApiCall call, std::function<void(ApiAnswer)> done) {
    const int id = tolvane_api_start(call.method.c_str(), call.url.c_str(), call.body.c_str(),
                                     call.bearer.c_str(), kTotalMs, static_cast<double>(kMaxApiReplyBytes));
    calls_.push_back({id, std::move(done)});
}

void FetchApiTransport::Pump() {
    std::vector<Call> finished;
    std::vector<ApiAnswer> answers;
    for (std::size_t i = 0; i < calls_.size();) {
        const int status = tolvane_api_poll(calls_[i].id);
        if (status < 0) {
            ++i;
            continue;
        }
        ApiAnswer answer;
        answer.status = status;
        answer.error = browser::TakeText();
        const std::vector<std::uint8_t> body = browser::TakeBytes();
        answer.body.assign(body.begin(), body.end());
        if (!answer.error.empty()) answer.status = 0;
        finished.push_back(std::move(calls_[i]));
        answers.push_back(std::move(answer));
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // After the table is settled: a completion may send again.
    for (std::size_t i = 0; i < finished.size(); ++i) {
        if (finished[i].done) finished[i].done(std::move(answers[i]));
    }
}

}  // namespace platform

#endif
