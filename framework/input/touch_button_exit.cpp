#include "framework/character/touch_button_exit.hpp"

#include "framework/character/character.hpp"
#include "host/engine.hpp"
#include "host/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TouchButtonExit, "Kinetra::TouchButtonExit", HOST_BASE(TouchButton), HOST_FIELD(sceneToLoad));

void TouchButtonExit::Released() {
    Host::Engine& engine = GameObject().GetEngine();
    for (Character* c : engine.FindObjectsOfType<Character>()) c->AboutToExitScene(sceneToLoad);
    engine.LoadScene(sceneToLoad);
}

} // namespace Kinetra
