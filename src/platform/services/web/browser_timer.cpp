#if defined(__EMSCRIPTEN__)

#include "platform/services/web/browser_timer.hpp"

#include <emscripten/eventloop.h>

#include <memory>

namespace platform::browser {

void RunLater(std::chrono::steady_clock::duration delay, std::function<void()> work) {
    auto held = std::make_unique<std::function<void()>>(std::move(work));
    const double ms = std::chrono::duration<double, std::milli>(delay).count();
    // The timer owns the work until it runs; the page ends before a timer it never ran.
    emscripten_set_timeout(
        [](void* user) {
            const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(user));
            if (*run) (*run)();
        },
        ms > 0.0 ? ms : 0.0, held.release());
}

}  // namespace platform::browser

#endif
