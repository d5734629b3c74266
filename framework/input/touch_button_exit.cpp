/*
 * Hooks the scene change into the release step of TouchButton; the characters are told before the
 * load is requested, while their scene is still the current one.
 */
#include "framework/input/touch_button_exit.hpp"

#include "framework/core/character.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TouchButtonExit, "Kinetra::TouchButtonExit", HOST_ORDER(-300), HOST_BASE(TouchButton), HOST_FIELD(sceneToLoad));

void TouchButtonExit::Released() {
    Host::Engine& engine = GameObject().GetEngine();
    for (Character* c : engine.FindObjectsOfType<Character>()) c->AboutToExitScene(sceneToLoad);
    engine.LoadScene(sceneToLoad);
}

} // namespace Kinetra
