#include "content/keyboard_gates.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_by_name.hpp"

namespace content {

void KeyboardGates::Update() {
    const platform::Input& input = engine().GetInput();
    using platform::Key;
    if (input.GetKeyDown(Key::LeftArrow) || input.GetKeyDown(Key::A)) Press(left_, "btEsquerda");
    if (input.GetKeyDown(Key::RightArrow) || input.GetKeyDown(Key::D)) Press(right_, "btDireita");
}

void KeyboardGates::Press(platform::WeakRef<platform::Button>& button, const char* name) {
    if (!button) button = platform::WeakRef<platform::Button>(platform::FindButton(engine(), name));
    // Click refuses a hidden or disabled button, as a finger would find nothing to press.
    if (platform::Button* target = button.Get()) target->Click();
}

}  // namespace content
