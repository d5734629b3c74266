#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/ref.hpp"

namespace Host {

// The social network's SDK as the app's start-up uses it: initialise once, report each
// activation of the app. This desktop stand-in initialises a frame after it is asked and
// calls back on the main thread, only while the requester lives.
class SocialNetwork final : public Subsystem {
public:
    explicit SocialNetwork(Engine&) {}

    bool IsInitialized() const { return initialized_; }
    void Init(Object& requester, std::function<void()> onInitComplete);
    void ActivateApp() { ++activations_; }

    // What the app did, for tests.
    int Activations() const { return activations_; }
    int InitCalls() const { return initCalls_; }

    void BeginFrame() override;

private:
    struct Waiting {
        Ref<Object> requester;
        std::function<void()> done;
    };
    bool initialized_ = false;
    bool initializing_ = false;
    int activations_ = 0;
    int initCalls_ = 0;
    std::vector<Waiting> waiting_;
};

} // namespace Host
