#pragma once
#include "host/math.hpp"
#include "host/ref.hpp"
#include "host/transform.hpp"

// One object that a screen-layout override moves and scales: where it goes and how large.
struct ResolutionGame {
    Host::Ref<Host::Transform> Obj;
    Host::Vector3 Position;
    float Scale = 0;
};
