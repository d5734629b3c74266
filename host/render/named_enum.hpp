/*
 * Converts enumeration values to and from data values through a table of name and value pairs.
 * HOST_ENUM_NAMES builds a FieldCodec around such a table, whose Read and Write pass it to the two
 * templates here.
 */
#pragma once
#include <string_view>
#include <type_traits>
#include <utility>

#include "host/core/registry.hpp"

namespace Host {

// Data files name enumeration values by word ("tiled") or by number.
template <class E, size_t N>
bool ReadNamedEnum(const DataValue& v, E& out, const std::pair<std::string_view, E> (&names)[N]) {
    // A number is cast straight to the enumeration without being looked up in `names`, so a value
    // that has no name still loads.
    if (v.IsNumber()) {
        out = static_cast<E>(static_cast<std::underlying_type_t<E>>(v.AsNumber()));
        return true;
    }
    if (!v.IsString()) return false;
    for (const auto& [name, value] : names)
        if (name == v.AsString()) {
            out = value;
            return true;
        }
    // An unknown word leaves `out` as it was, so the caller's earlier value survives a failed
    // read.
    return false;
}

// The first entry with this value gives the word, so among aliases the order of the table decides.
// A value without a name is written as a number, which ReadNamedEnum accepts.
template <class E, size_t N> DataValue WriteNamedEnum(E v, const std::pair<std::string_view, E> (&names)[N]) {
    for (const auto& [name, value] : names)
        if (value == v) return DataValue(std::string(name));
    return DataValue(static_cast<double>(static_cast<std::underlying_type_t<E>>(v)));
}

} // namespace Host

// Declares the data names of an enumeration; use inside namespace Host after the enum:
//   HOST_ENUM_NAMES(SpriteDrawMode, {"simple", SpriteDrawMode::Simple}, {"tiled", SpriteDrawMode::Tiled});
#define HOST_ENUM_NAMES(Type, ...)                                                                           \
    template <> struct FieldCodec<Type> {                                                                    \
        static constexpr std::pair<std::string_view, Type> kNames[] = {__VA_ARGS__};                         \
        static bool Read(const DataValue& v, Type& out, LoadContext&) {                                      \
            return ReadNamedEnum(v, out, kNames);                                                            \
        }                                                                                                    \
        static DataValue Write(const Type& v, SaveContext&) { return WriteNamedEnum(v, kNames); }            \
    }
