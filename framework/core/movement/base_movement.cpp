#include "framework/core/movement/base_movement.hpp"

#include <memory>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

namespace {
// Asked of a detached instance, so a class that is no movement never joins the object, not
// even for the one creation hook that attaching would run.
bool IsMovementClass(const Host::ClassInfo* info) {
    if (!info || !info->factory) return false;
    const std::unique_ptr<Host::Component> probe = info->factory();
    return dynamic_cast<Movement*>(probe.get()) != nullptr;
}
} // namespace

bool BaseMovementCore::MovementEnabled() const { return implementation ? implementation->Enabled() : Enabled(); }

void BaseMovementCore::MovementEnabled(bool on) {
    Enabled(on);
    if (implementation) implementation->Enabled(on);
}

Movement* BaseMovementCore::Implementation() { return implementation.Get(); }

Movement* BaseMovementCore::Init(Character* c) {
    AssignReferences(c);
    if (!movementType) {
        Host::Log::Error("No movement type selected");
        return nullptr;
    }
    const std::string& name = *movementType;
    const std::string className = "Kinetra::" + name;
    if (!IsMovementClass(Host::Registry::Find(className))) {
        Host::Log::Error("Provided class is not a Movement class: " + name);
        Host::Log::Error("Unable to create movement of type: " + name);
        return nullptr;
    }
    auto* m = dynamic_cast<Movement*>(GameObject().AddComponent(className));
    if (!m) {
        Host::Log::Error("Unable to create movement of type: " + name);
        return nullptr;
    }
    implementation = m;
    if (!Enabled()) m->Enabled(false);
    return m->Init(c, movementData);
}

void BaseMovementCore::OnDestroy() {
    // The variant was made for this wrapper alone and goes with it; `implementation` is a weak
    // handle, so a variant destroyed first simply reads as none.
    if (Movement* impl = implementation.Get(); impl && impl != this) GameObject().GetEngine().Destroy(*impl);
    Movement::OnDestroy();
}

bool BaseMovementCore::IsMovementDataDifferent(const std::vector<MovementVariable>* data) const {
    if (!data) return true; // exactly one of the two is missing: ours always exists
    if (data->size() != movementData.size()) return true;
    for (size_t i = 0; i < data->size(); ++i)
        if ((*data)[i].HashCode() != movementData[i].HashCode()) return true;
    return false;
}

} // namespace Kinetra
