#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "monetization/ads_manager_info.hpp"

namespace platform::races {

// What the bridge did on the main thread, in order: the commands the test sent, the host messages
// the game took (from the listener's log line), and the actions that ran. Expected() replays the
// commands and messages through the bridge's one-slot rule (a command fills the slot, a success
// empties it by running what was there, nothing else touches it), so comparing the two shows any
// lost, doubled, early or stray action. Lines and actions from other threads are counted, never
// recorded. While it lives it owns the log's capture and keeps standard error quiet.
class BridgeJournal {
  public:
    enum class Kind { Command, Message, Run, NewBridge };
    struct Entry {
        Kind kind;
        int action = -1;      // Command, Run
        std::string message;  // Message
        bool operator==(const Entry&) const = default;
    };

    explicit BridgeJournal(std::function<bool(const std::string&)> isSuccess);
    ~BridgeJournal();
    BridgeJournal(const BridgeJournal&) = delete;
    BridgeJournal& operator=(const BridgeJournal&) = delete;

    // Main thread, right before the command goes to the bridge.
    void Command(int action);
    // Main thread, once the bridge that held the slot is gone: from here on the slot is empty.
    void NewBridge();
    // The action to send with command `action`; `then` runs inside it (say, the next command).
    tolvane::AdsManagerInfo::Acao Action(int action, std::function<void()> then = {});

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry> Expected() const;
    // Empty when the entries match the rule; otherwise where and how they first part.
    std::string Mismatch() const;

    long long MessagesTaken() const;   // host messages the game took on the main thread
    long long SuccessesTaken() const;  // of them, successes
    long long RunsOf(int action) const;
    long long Runs() const;
    int OffMainThread() const { return offMainThread_.load(); }

  private:
    void Line(std::string_view line);

    std::function<bool(const std::string&)> isSuccess_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<Entry> entries_;  // main thread only
    std::atomic<int> offMainThread_{0};
};

std::string Describe(const BridgeJournal::Entry& entry);

}  // namespace platform::races
