#include "content/content.hpp"

#include "platform/core/engine.hpp"

namespace content {

void RegisterContent(platform::Engine& /*engine*/) {
    // The game's scenes and templates register here as they are built.
}

}  // namespace content
