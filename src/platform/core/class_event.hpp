#pragma once

#include "platform/core/application_run.hpp"
#include "platform/core/event.hpp"

namespace platform {

// An event that belongs to a class rather than to one object (a static member): it forgets every
// handler when a new run begins (ApplicationRun), so a test or a restart never calls the last
// run's handlers. It registers itself when it is made; no class keeps a list of its events.
// Only for objects of static storage duration, which outlive every run.
template <typename... Args>
class ClassEvent : public Event<Args...> {
  public:
    ClassEvent() {
        ApplicationRun::OnNewRun([this] { this->Clear(); });
    }
    ClassEvent(const ClassEvent&) = delete;
    ClassEvent& operator=(const ClassEvent&) = delete;
};

}  // namespace platform
