#include "app/quit_signal.hpp"

namespace app {

volatile std::sig_atomic_t QuitSignal::received_ = 0;

void QuitSignal::Handle(int) {
    received_ = 1;
}

void QuitSignal::Install() {
    std::signal(SIGINT, &QuitSignal::Handle);
    std::signal(SIGTERM, &QuitSignal::Handle);
    std::signal(SIGHUP, &QuitSignal::Handle);
}

}  // namespace app
