#include "platform/core/component.hpp"

#include <algorithm>
#include <iterator>

#include "platform/core/engine.hpp"

namespace platform {

void Component::StopListening() {
    if (!listening_) return;
    // Taken first: a handler stopped here may not reach the list while it is walked.
    const std::vector<Listened> stops = std::exchange(listening_->live, {});
    for (const Listened& listened : stops) listened.stop();
}

void Component::StopListening(Listening listening) {
    if (!listening_ || !listening) return;
    std::vector<Listened>& live = listening_->live;
    const auto it =
        std::find_if(live.begin(), live.end(), [&](const Listened& l) { return l.id == listening.id; });
    if (it == live.end()) return;
    const std::function<void()> stop = std::move(it->stop);
    live.erase(it);
    stop();
}

void Component::StopListeningWhileEnabled() {
    if (!listening_) return;
    std::vector<Listened>& live = listening_->live;
    const auto firstOfThem =
        std::stable_partition(live.begin(), live.end(), [](const Listened& l) { return !l.whileEnabled; });
    if (firstOfThem == live.end()) return;
    const std::vector<Listened> stops(std::make_move_iterator(firstOfThem),
                                      std::make_move_iterator(live.end()));
    live.erase(firstOfThem, live.end());
    for (const Listened& listened : stops) listened.stop();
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
