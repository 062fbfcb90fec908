#include "scenery/abobora.hpp"

#include "base/level_manager.hpp"
#include "platform/core/engine.hpp"

namespace tolvane {

void Abobora::Start() {
    // By day the scene's own setting stands.
    if (LevelManager::EstaNoite()) {
        if (aboboraDia != nullptr) aboboraDia->SetActive(false);
        if (aboboraNoite != nullptr) aboboraNoite->SetActive(true);
    }
    engine().Destroy(*this);
}

}  // namespace tolvane
