#include "presentation/display/dev_helper.hpp"

namespace tolvane {

void DevHelper::Start() {
    gameObject().DontDestroyOnLoad();
}

}  // namespace tolvane
