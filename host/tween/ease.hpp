/*
 * Maps linear progress to eased progress.
 */
#pragma once
#include "host/render/named_enum.hpp"

namespace Host {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
HOST_ENUM_NAMES(Ease, {"linear", Ease::Linear}, {"inQuad", Ease::InQuad}, {"outQuad", Ease::OutQuad},
                {"inOutQuad", Ease::InOutQuad});

// Eased progress for a progress t in 0..1.
inline float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // The halves meet at 0.5: t = 0.25 gives 0.125 from the first, t = 0.75 gives 0.875 from
        // the second.
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

} // namespace Host
