#pragma once

namespace Kinetra {

// An on-screen axis as the touch input reads it: -1 to 1 in this frame.
class ITouchAxis {
public:
    virtual ~ITouchAxis() = default;
    virtual float Value() = 0;
};

} // namespace Kinetra
