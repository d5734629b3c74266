#pragma once
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

// One object that a screen-layout override moves and scales: where it goes and how large.
struct ResolutionGame {
    Host::Ref<Host::Transform> Obj;
    Host::Vector3 Position;
    float Scale = 0;
};
