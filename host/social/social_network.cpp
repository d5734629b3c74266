#include "host/social/social_network.hpp"

#include "host/core/component.hpp"

namespace Host {

void SocialNetwork::Init(Object& requester, std::function<void()> onInitComplete) {
    ++initCalls_;
    initializing_ = true;
    waiting_.push_back({Ref<Object>(&requester), std::move(onInitComplete)});
}

void SocialNetwork::BeginFrame() {
    if (!initializing_) return;
    initializing_ = false;
    initialized_ = true;
    std::vector<Waiting> done;
    done.swap(waiting_);
    for (Waiting& w : done) {
        if (!w.requester || !w.done) continue;
        Engine::Guard(dynamic_cast<const Component*>(w.requester.Get()), "social callback", w.done);
    }
}

} // namespace Host
