#include "platform/anim/animator.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace platform {
namespace {

const char* KindName(int kind) {
    static constexpr const char* kNames[] = {"trigger", "bool", "float", "integer"};
    return kNames[kind];
}

}  // namespace

Animator::Parameter* Animator::Writable(std::string_view name, Kind kind) {
    auto found = parameters_.find(name);
    if (found == parameters_.end()) {
        found = parameters_.emplace(std::string(name), Parameter{kind}).first;
    } else if (found->second.kind != kind) {
        Log::Write("Animator on '" + gameObject().Name() + "': parameter '" + std::string(name) + "' is a " +
                   KindName(static_cast<int>(found->second.kind)) + ", not a " +
                   KindName(static_cast<int>(kind)));
        return nullptr;
    }
    return &found->second;
}

const Animator::Parameter* Animator::Readable(std::string_view name, Kind kind) const {
    const auto found = parameters_.find(name);
    if (found == parameters_.end() || found->second.kind != kind) return nullptr;
    return &found->second;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = Writable(name, Kind::Trigger);
    if (p == nullptr || p->set) return;
    p->set = true;
    p->setOrder = ++triggerCount_;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, Kind::Trigger)) p->set = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Readable(name, Kind::Trigger);
    return p != nullptr && p->set;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Writable(name, Kind::Bool)) p->set = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Readable(name, Kind::Bool);
    return p != nullptr && p->set;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Writable(name, Kind::Float)) p->number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Readable(name, Kind::Float);
    return p != nullptr ? p->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Writable(name, Kind::Integer)) p->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Readable(name, Kind::Integer);
    return p != nullptr ? p->integer : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return parameters_.find(name) != parameters_.end();
}

std::uint64_t Animator::CurrentFrame() const {
    return engine().GetTime().FrameCount();
}

std::span<const std::string> Animator::FiredThisFrame() const {
    if (firedFrame_ != CurrentFrame()) return {};
    return fired_;
}

void Animator::Update() {
    const std::uint64_t frame = CurrentFrame();
    if (firedFrame_ != frame) {
        fired_.clear();
        firedFrame_ = frame;
    }
    firing_.clear();
    for (const auto& [name, p] : parameters_) {
        if (p.kind == Kind::Trigger && p.set) firing_.emplace_back(p.setOrder, name);
    }
    std::sort(firing_.begin(), firing_.end());
    for (const auto& [order, name] : firing_) {
        // A handler may have reset a trigger that had not fired yet; then it does not fire.
        Parameter& p = parameters_.find(name)->second;
        if (!p.set) continue;
        p.set = false;
        fired_.push_back(name);
        OnTrigger.Raise(name);
    }
}

}  // namespace platform
