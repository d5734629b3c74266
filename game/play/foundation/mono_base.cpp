/*
 * Stores the address of the object's transform when the component is created.
 */
#include "game/play/foundation/mono_base.hpp"

namespace Pelmora {

void MonoBase::OnCreate() {
    trans = &Transform();
}

} // namespace Pelmora
