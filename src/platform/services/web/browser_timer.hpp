#pragma once

#include <chrono>
#include <functional>

namespace platform::browser {

// Runs `work` once on the page's main thread after `delay` of wall time (setTimeout), between
// frames. There are no threads in the browser build; late work that must reach the game goes
// through the MainThreadQueue like anything from another thread. Browser build only.
void RunLater(std::chrono::steady_clock::duration delay, std::function<void()> work);

}  // namespace platform::browser
