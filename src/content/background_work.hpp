#pragma once

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace content {

// Work a later frame needs, started now on a thread of its own; where there are no threads (the
// browser build) or none can be started, it is done where its result is first asked for instead.
// Either way the result reaches the game through the future, on the thread that asks for it, and
// the work runs once. The work must not touch the engine: it only makes values.
template <class Work>
std::future<std::invoke_result_t<Work>> StartInBackground(Work work) {
#if defined(__EMSCRIPTEN__)
    return std::async(std::launch::deferred, std::move(work));
#else
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
#endif
}

}  // namespace content
