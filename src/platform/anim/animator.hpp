#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace platform {

// Named parameters that content sets to drive animation. A parameter comes to exist when it is
// first set, and keeps its kind: setting it as another kind is refused with a log line. Getting
// a parameter that was never set (or is of another kind) gives false or 0.
//
// A trigger stays set until it fires. There are no states to wait for one, so a set trigger fires
// in this animator's next Update: it is cleared, listed in FiredThisFrame() for the rest of that
// frame, and OnTrigger is raised with its name. A trigger therefore fires once per SetTrigger.
class Animator final : public Component {
  public:
    // Room for a few triggers a frame, so firing them allocates nothing in play.
    Animator() {
        fired_.reserve(4);
        firing_.reserve(4);
    }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    bool HasParameter(std::string_view name) const;

    // Triggers that fired during the current frame, in the order they fired.
    std::span<const std::string> FiredThisFrame() const;

    // Raised once for each trigger as it fires; for content that reacts (a gate that opens).
    Event<const std::string&> OnTrigger;

  private:
    enum class Kind : std::uint8_t { Trigger, Bool, Float, Integer };
    struct Parameter {
        Kind kind;
        bool set = false;            // triggers and bools
        std::uint64_t setOrder = 0;  // triggers fire in the order they were set
        float number = 0.0f;
        int integer = 0;
    };

    void Update() override;

    // The parameter to write, made if new; null (after a log line) if it exists as another kind.
    Parameter* Writable(std::string_view name, Kind kind);
    const Parameter* Readable(std::string_view name, Kind kind) const;
    std::uint64_t CurrentFrame() const;

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<std::string> fired_;
    std::uint64_t firedFrame_ = 0;
    std::vector<std::pair<std::uint64_t, std::string>> firing_;  // reused each Update
    std::uint64_t triggerCount_ = 0;
};

}  // namespace platform
