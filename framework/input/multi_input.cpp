/*
 * Answers each axis and button query by asking the wrapped inputs in list order and passing on the
 * first value that is not zero. The read methods all go through First and differ only in the
 * getter they hand it and the result type. Each query searches the list afresh, so in one frame
 * the horizontal axis may come from one wrapped input and the jump button from another. The
 * configuration methods search nothing: they log a warning and, where they return something,
 * answer false, None or "NONE".
 */
#include "framework/input/multi_input.hpp"

#include "framework/input/detail/read_scope.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(MultiInput, "Kinetra::MultiInput", HOST_BASE(Input), HOST_FIELD(inputs));

namespace {
void Refuse() { Host::Log::Warning("You cannot configure a MultiInput directly. Call this method on the wrapped inputs."); }
} // namespace

// R{} is the neutral value of each result type used here: 0, false or ButtonState::NONE, so one
// comparison serves them all. Values are neither added nor ranked: with 0.1 from the first input
// and -1 from the second, the result is 0.1.
template <class R, class Read>
R MultiInput::First(Read read) {
    // The list can lead back here through another MultiInput. The scope tied to reading_ lets such
    // a nested read answer R{} where it would otherwise recurse without end.
    detail::ReadScope scope(reading_);
    if (!scope.Entered()) return R{};
    for (const Host::Ref<Kinetra::Input>& ref : inputs) {
        Kinetra::Input* in = ref.Get();
        if (!in || in == this) continue;
        if (const R value = read(*in); value != R{}) return value;
    }
    return R{};
}

// An empty list is only warned about: First then finds nothing and each read stays neutral.
void MultiInput::OnStart() {
    if (inputs.empty()) Host::Log::Warning("No inputs supplied to MultiInput, you should define some!");
}

float MultiInput::HorizontalAxis() { return First<float>([](Kinetra::Input& in) { return in.HorizontalAxis(); }); }
int MultiInput::HorizontalAxisDigital() { return First<int>([](Kinetra::Input& in) { return in.HorizontalAxisDigital(); }); }
ButtonState MultiInput::HorizontalAxisState() {
    return First<ButtonState>([](Kinetra::Input& in) { return in.HorizontalAxisState(); });
}
float MultiInput::VerticalAxis() { return First<float>([](Kinetra::Input& in) { return in.VerticalAxis(); }); }
int MultiInput::VerticalAxisDigital() { return First<int>([](Kinetra::Input& in) { return in.VerticalAxisDigital(); }); }
ButtonState MultiInput::VerticalAxisState() {
    return First<ButtonState>([](Kinetra::Input& in) { return in.VerticalAxisState(); });
}
float MultiInput::AltHorizontalAxis() { return First<float>([](Kinetra::Input& in) { return in.AltHorizontalAxis(); }); }
int MultiInput::AltHorizontalAxisDigital() {
    return First<int>([](Kinetra::Input& in) { return in.AltHorizontalAxisDigital(); });
}
ButtonState MultiInput::AltHorizontalAxisState() {
    return First<ButtonState>([](Kinetra::Input& in) { return in.AltHorizontalAxisState(); });
}
float MultiInput::AltVerticalAxis() { return First<float>([](Kinetra::Input& in) { return in.AltVerticalAxis(); }); }
int MultiInput::AltVerticalAxisDigital() { return First<int>([](Kinetra::Input& in) { return in.AltVerticalAxisDigital(); }); }
ButtonState MultiInput::AltVerticalAxisState() {
    return First<ButtonState>([](Kinetra::Input& in) { return in.AltVerticalAxisState(); });
}
ButtonState MultiInput::JumpButton() { return First<ButtonState>([](Kinetra::Input& in) { return in.JumpButton(); }); }
ButtonState MultiInput::RunButton() { return First<ButtonState>([](Kinetra::Input& in) { return in.RunButton(); }); }
ButtonState MultiInput::PauseButton() { return First<ButtonState>([](Kinetra::Input& in) { return in.PauseButton(); }); }
ButtonState MultiInput::ActionButton() { return First<ButtonState>([](Kinetra::Input& in) { return in.ActionButton(); }); }
bool MultiInput::AnyKey() { return First<bool>([](Kinetra::Input& in) { return in.AnyKey(); }); }
ButtonState MultiInput::GetActionButtonState(int buttonIndex) {
    return First<ButtonState>([buttonIndex](Kinetra::Input& in) { return in.GetActionButtonState(buttonIndex); });
}

bool MultiInput::SetAxis(KeyType, const std::string&, bool) {
    Refuse();
    return false;
}
bool MultiInput::SetKey(KeyType, KeyCode) {
    Refuse();
    return false;
}
bool MultiInput::SetKey(KeyType, KeyCode, int) {
    Refuse();
    return false;
}
KeyCode MultiInput::GetKeyForType(KeyType, int) {
    Refuse();
    return KeyCode::None;
}
// IsNoAxis ignores case, so it takes this answer as no axis too.
std::string MultiInput::GetAxisForType(KeyType) {
    Refuse();
    return "NONE";
}
bool MultiInput::SaveInputData() {
    Refuse();
    return false;
}
bool MultiInput::LoadInputData(const std::string&) {
    Refuse();
    return false;
}
// With no return value, the warning is the only sign of the refusal.
void MultiInput::LoadInputData(const StandardInputData&) { Refuse(); }

} // namespace Kinetra
