#include "monetization/const.hpp"

#include "platform/core/application_run.hpp"

namespace tolvane {

// Defined here rather than inline, so every user of the switch links in its reset.
bool Const::forceToExit = false;
const bool Const::resetRegistered_ = platform::ApplicationRun::OnNewRun([] { forceToExit = false; });

}  // namespace tolvane
