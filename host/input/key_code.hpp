#pragma once
#include <optional>
#include <string_view>

#include "host/registry.hpp"

namespace Host {

// Keys, mouse buttons and controller buttons, named as data and stored settings write them.
// clang-format off
#define HOST_KEY_CODES(X)                                                                              \
    X(None)                                                                                            \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M)                                   \
    X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                   \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9) \
    X(Space) X(Return) X(Escape) X(Tab) X(Backspace) X(Delete)                                         \
    X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                                                 \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)                   \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                         \
    X(Mouse0) X(Mouse1) X(Mouse2)                                                                      \
    X(JoystickButton0) X(JoystickButton1) X(JoystickButton2) X(JoystickButton3)                        \
    X(JoystickButton4) X(JoystickButton5) X(JoystickButton6) X(JoystickButton7)                        \
    X(JoystickButton8) X(JoystickButton9) X(JoystickButton10) X(JoystickButton11)                      \
    X(JoystickButton12) X(JoystickButton13) X(JoystickButton14) X(JoystickButton15)

enum class KeyCode : int {
#define HOST_KEY_ENUM(name) name,
    HOST_KEY_CODES(HOST_KEY_ENUM)
#undef HOST_KEY_ENUM
    Count
};
// clang-format on

std::string_view KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

template <> struct FieldCodec<KeyCode> {
    static bool Read(const DataValue& v, KeyCode& out, LoadContext&);
    static DataValue Write(const KeyCode& v, SaveContext&) { return DataValue(std::string(KeyCodeName(v))); }
};

} // namespace Host
