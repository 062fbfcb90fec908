// Any bytes as the body or token of each of the game network server's calls: every reader either
// refuses with a reason or gives a value within its bounds, and a match log it takes encodes back
// to exactly the bytes it was read from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz_check.hpp"
#include "platform/core/log.hpp"
#include "requests.hpp"

namespace {

using tolvane::fuzz::Check;

template <typename T>
const T* Value(const services::Parsed<T>& parsed) {
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        Check(!why->empty(), "a refusal says why");
        return nullptr;
    }
    return &std::get<T>(parsed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = tolvane::fuzz::Text(data, size);
    const auto signIn = services::ParseSignIn(text);
    if (const auto* in = Value(signIn)) {
        Check(in->deviceSecret.size() >= 32 && in->deviceSecret.size() <= 128,
              "a device secret within bounds");
        Check(services::CleanName(in->name) == in->name, "a clean name stays as it is");
    }
    const auto redeem = services::ParseRedeem(text);
    if (const auto* in = Value(redeem)) Check(in->code.size() == 12, "a code of 12");
    const auto progress = services::ParseProgress(text);
    if (const auto* in = Value(progress))
        Check(in->percent >= 0.0 && in->percent <= 100.0, "progress within 0 to 100");
    const auto report = services::ParseScoreReport(text, 5000);
    if (const auto* in = Value(report)) {
        Check(in->score >= 0, "a score not below zero");
        Check(in->log.steps.size() <= 5000, "no more frames than allowed");
        for (const float step : in->log.steps)
            Check(tolvane::MatchLog::StepAllowed(step), "every step within bounds");
    }
    if (const auto log = tolvane::MatchLog::Decode(text, 5000))
        Check(log->Encode() == text, "one form per log");
    const auto session = services::ParseSessionToken(text);
    if (const auto* t = Value(session))
        Check(t->session > 0 && t->expires > 0 && t->mac.size() == 64, "a token's parts within bounds");
    const auto ticket = services::ParseTicketToken(text);
    if (const auto* t = Value(ticket)) Check(t->ticket > 0, "a ticket's number");
    const auto bearer = services::ParseBearer(text);
    Value(bearer);
    (void)services::CleanName(text);
    return 0;
}
