#pragma once
#include <climits>
#include <cstdint>

#include "host/core/engine.hpp"
#include "host/storage/player_settings.hpp"

namespace Pelmora {

// The stored-settings store of the current engine.
inline Host::PlayerSettings& Prefs() {
    return Host::Engine::Get().Service<Host::PlayerSettings>();
}

// a + b held inside the range of a stored integer, so a tampered store cannot overflow it.
inline int SaturatingAdd(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

} // namespace Pelmora
