#include "platform/services/services_view.hpp"

#include "platform/core/log.hpp"

namespace platform {

ServicesViewRow AchievementRow(const AchievementDefinition& definition, bool completed, double percent,
                               const std::string& completedAt) {
    ServicesViewRow row{definition.name.empty() ? definition.id : definition.name, "Locked", false};
    if (completed) {
        row.achieved = true;
        // The day is enough in a list of 21; the store keeps the time too.
        row.detail = "Unlocked " + completedAt.substr(0, 10);
    } else if (percent > 0.0) {
        row.detail = "Locked (" + std::to_string(static_cast<int>(percent)) + "%)";
    }
    return row;
}

void PresentView(const std::function<void(ServicesView)>& presenter, ServicesView view) {
    if (presenter) {
        presenter(std::move(view));
        return;
    }
    Log::Write("game services: view \"" + view.title + "\"" +
               (view.rows.empty() ? ": " + view.emptyText : ""));
    for (const auto& row : view.rows) {
        Log::Write("game services:   " + row.title + " - " + row.detail);
    }
}

}  // namespace platform
