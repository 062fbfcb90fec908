#include "platform/core/sequence.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace platform {
namespace {

// Float frame times summed in a double can land a hair short of the wanted moment.
constexpr double kTimeSlack = 1e-6;

void Suspend(Sequence::Handle handle, WaitKind kind) {
    auto& promise = handle.promise();
    promise.wait = SequenceWait{};
    promise.wait.kind = kind;
    if (promise.runner != nullptr) {
        promise.wait.frame = promise.runner->Frame();
        promise.wait.sinceEndOfFrame = promise.runner->InEndOfFramePass();
    }
}

}  // namespace

namespace {

// Blocks in steps of 64 bytes up to 1 KiB; larger frames go straight to the heap. A few dozen
// blocks per size are kept, which covers every sequence a scene runs at once.
class FramePool {
  public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;
    static constexpr std::size_t kKeep = 64;
    static constexpr std::size_t kPrefilledClasses = 8;  // up to 512 bytes
    static constexpr std::size_t kPrefilled = 4;

    // A few blocks of the common sizes up front: the first of a kind started late in a session
    // takes one of them instead of the heap.
    FramePool() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            free_[c].reserve(kKeep);
            if (c == 0 || c > kPrefilledClasses) continue;
            for (std::size_t i = 0; i < kPrefilled; ++i) free_[c].push_back(::operator new(c* kGranule));
        }
    }
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        for (auto& list : free_) {
            for (void* block : list) ::operator delete(block);
        }
    }

    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        auto& list = free_[c];
        if (list.empty()) return ::operator new(c* kGranule);
        void* block = list.back();
        list.pop_back();
        return block;
    }

    void Give(void* block, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c < kClasses && free_[c].size() < kKeep) {
            free_[c].push_back(block);  // within the reserved room: never allocates
            return;
        }
        ::operator delete(block);
    }

  private:
    std::array<std::vector<void*>, kClasses> free_;
};

// Under AddressSanitizer frames go to the heap directly, so a use after the end stays visible.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

FramePool& Pool() {
    thread_local FramePool pool;
    return pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    return kPoolFrames ? Pool().Take(size) : ::operator new(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (kPoolFrames) {
        Pool().Give(frame, size);
    } else {
        ::operator delete(frame);
    }
}

void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("A timed sequence failed and was ended: ") + e.what());
    } catch (...) {
        Log::Write("A timed sequence failed and was ended");
    }
}

void WaitForNextFrame::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::EndOfFrame);
}

void WaitForSeconds::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::Seconds);
    auto& promise = handle.promise();
    promise.wait.until = (promise.runner != nullptr ? promise.runner->Now() : 0.0) + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle handle) const noexcept {
    Suspend(handle, WaitKind::Until);
    handle.promise().wait.predicate = predicate;
    handle.promise().wait.context = context;
}

SequenceRunner::SequenceRunner(const Time& time) : time_(time) {}

SequenceRunner::~SequenceRunner() {
    for (auto& entry : entries_) entry.handle.destroy();
}

double SequenceRunner::Now() const {
    return time_.GameTime();
}
std::uint64_t SequenceRunner::Frame() const {
    return time_.FrameCount();
}

SequenceId SequenceRunner::Start(Sequence sequence, const void* owner) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return 0;
    handle.promise().runner = this;
    const SequenceId id = ++lastId_;
    entries_.push_back({handle, owner, id, false});
    ResumeAt(entries_.size() - 1);
    if (depth_ == 0) Compact();
    return IsRunning(id) ? id : 0;
}

void SequenceRunner::ResumeAt(std::size_t index) {
    // Not const: resume() is a non-const member in some standard libraries.
    Sequence::Handle handle = entries_[index].handle;
    handle.promise().wait.kind = WaitKind::None;
    ++depth_;
    handle.resume();
    --depth_;
    // The vector may have grown while the sequence ran; index again.
    if (handle.done()) {
        entries_[index].dead = true;
        hasDead_ = true;
    }
}

void SequenceRunner::Stop(SequenceId id) {
    for (auto& entry : entries_) {
        if (entry.id == id && !entry.dead) {
            entry.dead = true;
            hasDead_ = true;
        }
    }
    if (depth_ == 0) Compact();
}

void SequenceRunner::StopAllOf(const void* owner) {
    for (auto& entry : entries_) {
        if (entry.owner == owner && !entry.dead) {
            entry.dead = true;
            hasDead_ = true;
        }
    }
    if (depth_ == 0) Compact();
}

void SequenceRunner::StopAll() {
    for (auto& entry : entries_) entry.dead = true;
    hasDead_ = !entries_.empty();
    if (depth_ == 0) Compact();
}

bool SequenceRunner::IsRunning(SequenceId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && !e.dead; });
}

std::size_t SequenceRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void SequenceRunner::ResumeFrameWaits() {
    const std::uint64_t frame = Frame();
    const double now = Now();
    const std::size_t count = entries_.size();
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        const SequenceWait& wait = entries_[i].handle.promise().wait;
        bool ready = false;
        switch (wait.kind) {
            case WaitKind::NextFrame:
                ready = frame > wait.frame;
                break;
            case WaitKind::Seconds:
                ready = frame > wait.frame && now + kTimeSlack >= wait.until;
                break;
            case WaitKind::Until:
                ready = wait.predicate(wait.context);
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        if (ready) ResumeAt(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void SequenceRunner::ResumeEndOfFrameWaits() {
    const std::uint64_t frame = Frame();
    const std::size_t count = entries_.size();
    inEndOfFrame_ = true;
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        const SequenceWait& wait = entries_[i].handle.promise().wait;
        // One that waited again during this pass waits for the next frame's end.
        if (wait.kind == WaitKind::EndOfFrame && !(wait.sinceEndOfFrame && wait.frame == frame)) ResumeAt(i);
    }
    --depth_;
    inEndOfFrame_ = false;
    if (depth_ == 0) Compact();
}

void SequenceRunner::Compact() {
    if (!hasDead_) return;
    hasDead_ = false;
    // Destroying a frame runs its locals' destructors, which may stop other sequences: guard it.
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead && entries_[i].handle) {
            Sequence::Handle handle = std::exchange(entries_[i].handle, {});
            handle.destroy();
        }
    }
    --depth_;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    if (hasDead_) Compact();
}

}  // namespace platform
