#pragma once
#include <string>
#include <vector>

#include "game/play/foundation/mono_base.hpp"

namespace CameraPath {

enum class WhenCall { Exit = 0, Enter = 1 };
enum class PlayerSide { Left = 0, Right = 1, Up = 2, Down = 3 };

struct PathOption {
    PlayerSide playerSide = PlayerSide::Left;
    int pathIndex = 0;
};

// A trigger that switches the main camera's path by the side the collider is on; the first
// matching option wins and the camera is not moved.
class TriggerChangePath : public Pelmora::MonoBase {
public:
    std::string otherTag = "Player";
    WhenCall whenCall = WhenCall::Exit;
    std::vector<PathOption> pathOptions;

protected:
    void OnTriggerEnter2D(Host::Collider2D& other) override;
    void OnTriggerExit2D(Host::Collider2D& other) override;

private:
    void Change(Host::Collider2D& other);
};

} // namespace CameraPath
