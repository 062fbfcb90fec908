#pragma once

// Timed sequences: behaviour that waits, written as one routine instead of a state machine.
//
// Who owns one: the component that starts it (Component::StartSequence). The engine's
// SequenceRunner holds the coroutine frame and knows the component only as a key.
// When it runs: at once when started, up to its first wait; after that the engine resumes it in
// the frame step its wait names (see Engine): step 6 for WaitForNextFrame, WaitForSeconds and
// WaitUntil, step 9 for WaitForEndOfFrame. It never runs on another thread.
// When it stops: when its body returns; when its component calls StopSequence or
// StopAllSequences; when the component's object is hidden (showing it again does not bring the
// sequence back); when the component or its object is destroyed (at the end of that frame).
// Disabling the component alone does not stop its sequences.
// An exception thrown inside ends that sequence with a log line.
//
//   class Blinker : public Component {
//       void Start() override { StartSequence(Blink()); }
//       Sequence Blink() {
//           for (;;) {
//               Toggle();  // now, then every half second of game time
//               co_await WaitForSeconds{0.5f};
//           }
//       }
//   };

#include <coroutine>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class SequenceRunner;
class Time;

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, Until };

// What a suspended sequence waits for. Lives in the coroutine's promise, so waiting never allocates.
struct SequenceWait {
    WaitKind kind = WaitKind::None;
    bool sinceEndOfFrame = false;  // suspended during the end-of-frame pass of `frame`
    std::uint64_t frame = 0;       // the frame in which it suspended
    double until = 0.0;            // scaled game time, for Seconds
    bool (*predicate)(const void*) = nullptr;
    const void* context = nullptr;
};

// A timed sequence: a coroutine that a component starts and the engine resumes between frames.
class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        SequenceRunner* runner = nullptr;

        Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // A failing sequence ends with a log line; it does not take the game down.
        void unhandled_exception() noexcept;

        // Coroutine frames come from a per-thread pool of recycled blocks, so starting a
        // sequence in play allocates nothing once the game has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Awaiters stay trivially destructible: g++ 12 mishandles awaiter temporaries that own resources
// (a shared_ptr member was released twice), so anything a wait needs lives in the sequence's locals.

// Waits until the next frame's resume pass (step 6 of the frame).
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for the end of the current frame, after cameras and UI have drawn (step 9).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time, and at least one frame. With the time scale
// at 0 it waits until time runs again.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until predicate(context) is true, checked once per frame; no wait when it already is.
struct WaitUntil {
    bool (*predicate)(const void*);
    const void* context;
    bool await_ready() const noexcept { return predicate(context); }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

using SequenceId = std::uint64_t;

// Runs the sequences of one engine. Owners are opaque keys (the starting component).
class SequenceRunner {
  public:
    explicit SequenceRunner(const Time& time);
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    // Runs the sequence at once up to its first wait; returns 0 if it finished right away.
    SequenceId Start(Sequence sequence, const void* owner);
    void Stop(SequenceId id);
    void StopAllOf(const void* owner);
    bool IsRunning(SequenceId id) const;
    std::size_t Count() const;

    void ResumeFrameWaits();       // step 6
    void ResumeEndOfFrameWaits();  // step 9

    double Now() const;
    std::uint64_t Frame() const;
    bool InEndOfFramePass() const { return inEndOfFrame_; }

  private:
    struct Entry {
        Sequence::Handle handle;
        const void* owner;
        SequenceId id;
        bool dead;
    };

    void ResumeAt(std::size_t index);
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    SequenceId lastId_ = 0;
    int depth_ = 0;  // > 0 while a sequence runs: destruction of frames waits until it returns
    bool hasDead_ = false;
    bool inEndOfFrame_ = false;
};

}  // namespace platform
