#pragma once
#include <functional>
#include <string>

namespace Host {

class Object;

enum class ShowResult { Finished, Skipped, Failed };

// An ad network that shows full-screen videos by placement ("" is the default placement)
// and reports how each show ended.
class VideoAds {
public:
    virtual ~VideoAds() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement = {}) const = 0;
    // `result` (may be empty) runs on the main thread in a frame after the show ended, and only
    // while `owner` lives.
    virtual void Show(const std::string& placement, Object& owner, std::function<void(ShowResult)> result) = 0;
    // Once a frame on the main thread (unscaled seconds).
    virtual void Deliver(float unscaledDelta) = 0;
    virtual void Draw() {}
};

} // namespace Host
