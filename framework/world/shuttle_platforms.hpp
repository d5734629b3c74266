#pragma once
#include "framework/world/parent_on_stand_platform.hpp"

namespace Kinetra {

// Moves up and down between its start height plus topOffset and minus bottomOffset, at
// `speed` (its sign the first direction, positive up). Reaching an end it goes back to its
// height before that step and turns round; with DEACTIVATE_ON_EXTENT it then stops there.
class UpAndDownPlatform : public ParentOnStandPlatform {
public:
    float topOffset = 0;
    float bottomOffset = 0;
    float speed = 0;
    float topExtent = 0;
    float bottomExtent = 0;

    void Init() override;
    void DoMove() override;
};

// The same along x: right for up, left for down.
class BackAndForthPlatform : public ParentOnStandPlatform {
public:
    float rightOffset = 0;
    float leftOffset = 0;
    float speed = 0;
    float rightExtent = 0;
    float leftExtent = 0;

    void Init() override;
    void DoMove() override;
};

} // namespace Kinetra
