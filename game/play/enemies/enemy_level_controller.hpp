#pragma once
#include "game/play/foundation/mono_base.hpp"

// Gives the path enemies of some kinds, told apart by object name, a random pass time
// shortly after the level starts.
class EnemyLevelController : public Pelmora::MonoBase {
public:
    static constexpr float kDelay = 0.2f;

protected:
    void OnStart() override;

private:
    void Randomise();
};
