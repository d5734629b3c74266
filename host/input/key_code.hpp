/*
 * A single macro list defines the key codes, and each expansion of it yields the enum or a name
 * table in the same order, so a code's value is also its index in the name table. A key added to
 * the list therefore reaches the enum and the names together. Field data goes through the codec,
 * which writes a name but accepts either a name or a number.
 */
#pragma once
#include <optional>
#include <string_view>

#include "host/records/record.hpp"
#include "host/core/registry.hpp"

namespace Host {

// Keys, mouse buttons and controller buttons, named as data and stored settings write them.
// (The list macro's parameter is not called X: the key X would be replaced by it.)
// clang-format off
#define HOST_KEY_CODES(KEY)                                                                                            \
    KEY(None)                                                                                                          \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)                         \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)                         \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4)                                                        \
    KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                                        \
    KEY(Space) KEY(Return) KEY(Escape) KEY(Tab) KEY(Backspace) KEY(Delete)                                             \
    KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                                                         \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt)                       \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12)                 \
    KEY(Mouse0) KEY(Mouse1) KEY(Mouse2)                                                                                \
    KEY(JoystickButton0) KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3)                                \
    KEY(JoystickButton4) KEY(JoystickButton5) KEY(JoystickButton6) KEY(JoystickButton7)                                \
    KEY(JoystickButton8) KEY(JoystickButton9) KEY(JoystickButton10) KEY(JoystickButton11)                              \
    KEY(JoystickButton12) KEY(JoystickButton13) KEY(JoystickButton14) KEY(JoystickButton15)

// Values count up from None = 0, so A is 1, Z is 26 and Alpha0 is 27. Inserting or reordering keys
// shifts the later values and changes what a number in existing data means; names still resolve.
// Count comes after the list, so it equals the number of keys and has no name of its own.
enum class KeyCode : int {
#define HOST_KEY_ENUM(name) name,
    HOST_KEY_CODES(HOST_KEY_ENUM)
#undef HOST_KEY_ENUM
    Count
};
// clang-format on

std::string_view KeyCodeName(KeyCode key);
// Empty when no name matches; the text "None" is a match and gives KeyCode::None.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// Records (XML and JSON) write key codes by name too.
EnumNames<KeyCode> HostEnumNames(const KeyCode*);

template <> struct FieldCodec<KeyCode> {
    static bool Read(const DataValue& v, KeyCode& out, LoadContext&);
    // A code outside the list is written as "None", so it reads back as KeyCode::None and not as
    // its old value.
    static DataValue Write(const KeyCode& v, SaveContext&) { return DataValue(std::string(KeyCodeName(v))); }
};

} // namespace Host
