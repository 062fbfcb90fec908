#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"

namespace platform {

void Component::StopListening() {
    if (!listening_) return;
    // Taken first: a handler stopped here may not reach the list while it is walked.
    const auto stops = std::move(listening_);
    for (const auto& stop : *stops) stop();
}

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().ComponentEnabledChanged(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
    // Like a player's engine: an inactive object cannot run sequences; the routine is dropped.
    if (!owner_->ActiveInHierarchy() || !InScene()) return 0;
    hasSequences_ = true;
    return engine().Sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(SequenceId id) {
    engine().Sequences().Stop(id);
}

void Component::StopAllSequences() {
    if (hasSequences_) engine().Sequences().StopAllOf(this);
}

}  // namespace platform
