/*
 * Holds the configuration half of the disabled input: each call logs a warning, leaves mainInput
 * untouched and returns a failure or placeholder value.
 */
#include "framework/input/disabled_input.hpp"

#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DisabledInput, "Kinetra::DisabledInput", HOST_BASE(Input), HOST_FIELD(mainInput));

namespace {
void Refuse() { Host::Log::Warning("You can't configure a disabled input"); }
} // namespace

bool DisabledInput::SetAxis(KeyType, const std::string&, bool) {
    Refuse();
    return false;
}
bool DisabledInput::SetKey(KeyType, KeyCode) {
    Refuse();
    return false;
}
bool DisabledInput::SetKey(KeyType, KeyCode, int) {
    Refuse();
    return false;
}
KeyCode DisabledInput::GetKeyForType(KeyType, int) {
    Refuse();
    return KeyCode{};
}
// Returns the text "None" and not an empty string, the same answer BufferedInput gives when it has
// no input to ask.
std::string DisabledInput::GetAxisForType(KeyType) {
    Refuse();
    return "None";
}
bool DisabledInput::SaveInputData() {
    Refuse();
    return false;
}
bool DisabledInput::LoadInputData(const std::string&) {
    Refuse();
    return false;
}
// With no return value, the warning is all the caller gets.
void DisabledInput::LoadInputData(const StandardInputData&) { Refuse(); }

} // namespace Kinetra
