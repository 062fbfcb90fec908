#pragma once

#include <functional>
#include <string>

#include "platform/services/local_game_services.hpp"

namespace platform {

// How the game networks' own views word an achievement: its name and whether, when and how far.
ServicesViewRow AchievementRow(const AchievementDefinition& definition, bool completed, double percent,
                               const std::string& completedAt);

// Hands the view to the presenter; without one the view goes to the log, a line a row.
void PresentView(const std::function<void(ServicesView)>& presenter, ServicesView view);

}  // namespace platform
