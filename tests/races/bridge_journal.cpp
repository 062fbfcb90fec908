#include "races/bridge_journal.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/core/log.hpp"

namespace platform::races {
namespace {

// The line the game's host listener writes for each message it takes on the main thread.
constexpr std::string_view kTaken = "==============";
constexpr std::size_t kLongestShown = 80;

}  // namespace

BridgeJournal::BridgeJournal(std::function<bool(const std::string&)> isSuccess)
    : isSuccess_(std::move(isSuccess)) {
    Log::SetQuiet(true);
    Log::SetCapture([this](std::string_view line) { Line(line); });
}

BridgeJournal::~BridgeJournal() {
    Log::SetCapture({});
    Log::SetQuiet(false);
}

void BridgeJournal::Line(std::string_view line) {
    // The bridge's own lines ("=====...checkInit", "=====...ReceiveJavaMessage erro") have more
    // signs; no host message here starts with one.
    if (line.substr(0, kTaken.size()) != kTaken) return;
    if (line.size() > kTaken.size() && line[kTaken.size()] == '=') return;
    if (std::this_thread::get_id() != mainThread_) {
        ++offMainThread_;
        return;
    }
    entries_.push_back({Kind::Message, -1, std::string(line.substr(kTaken.size()))});
}

void BridgeJournal::Command(int action) {
    if (std::this_thread::get_id() != mainThread_) {
        ++offMainThread_;
        return;
    }
    entries_.push_back({Kind::Command, action, {}});
}

void BridgeJournal::NewBridge() {
    entries_.push_back({Kind::NewBridge, -1, {}});
}

tolvane::AdsManagerInfo::Acao BridgeJournal::Action(int action, std::function<void()> then) {
    return [this, action, then = std::move(then)] {
        if (std::this_thread::get_id() != mainThread_) {
            ++offMainThread_;
            return;
        }
        entries_.push_back({Kind::Run, action, {}});
        if (then) then();
    };
}

std::vector<BridgeJournal::Entry> BridgeJournal::Expected() const {
    std::vector<Entry> expected;
    // Not std::optional: the optimiser's uninitialised-use check trips over it here.
    bool filled = false;
    int slot = 0;
    for (const Entry& entry : entries_) {
        switch (entry.kind) {
            case Kind::Command:
                expected.push_back(entry);
                filled = true;
                slot = entry.action;
                break;
            case Kind::Message:
                expected.push_back(entry);
                if (filled && isSuccess_(entry.message)) {
                    expected.push_back({Kind::Run, slot, {}});
                    filled = false;
                }
                break;
            case Kind::Run:
                break;  // the rule decides when actions run
            case Kind::NewBridge:
                expected.push_back(entry);
                filled = false;
                break;
        }
    }
    return expected;
}

std::string BridgeJournal::Mismatch() const {
    const std::vector<Entry> expected = Expected();
    const auto [seen, wanted] =
        std::mismatch(entries_.begin(), entries_.end(), expected.begin(), expected.end());
    if (seen == entries_.end() && wanted == expected.end()) return {};
    const auto at = static_cast<std::size_t>(seen - entries_.begin());
    std::string context;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < at; ++i) context += "\n  before: " + Describe(entries_[i]);
    return "entry " + std::to_string(at) + " of " + std::to_string(entries_.size()) + ": got " +
           (seen == entries_.end() ? std::string("nothing") : Describe(*seen)) + ", the rule says " +
           (wanted == expected.end() ? std::string("nothing") : Describe(*wanted)) + context;
}

long long BridgeJournal::MessagesTaken() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& entry) { return entry.kind == Kind::Message; });
}

long long BridgeJournal::SuccessesTaken() const {
    return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.kind == Kind::Message && isSuccess_(entry.message);
    });
}

long long BridgeJournal::RunsOf(int action) const {
    return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.kind == Kind::Run && entry.action == action;
    });
}

long long BridgeJournal::Runs() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& entry) { return entry.kind == Kind::Run; });
}

std::string Describe(const BridgeJournal::Entry& entry) {
    switch (entry.kind) {
        case BridgeJournal::Kind::Command:
            return "command " + std::to_string(entry.action);
        case BridgeJournal::Kind::Run:
            return "run of " + std::to_string(entry.action);
        case BridgeJournal::Kind::NewBridge:
            return "bridge gone";
        case BridgeJournal::Kind::Message:
            break;
    }
    const std::string shown =
        entry.message.size() > kLongestShown ? entry.message.substr(0, kLongestShown) + "..." : entry.message;
    return "message " + shown;
}

}  // namespace platform::races
