#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "host/core/ref.hpp"

namespace Host {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Unsubscribe(uint64_t id) = 0;
};
} // namespace detail

// A subscription. It ends when this object is destroyed or Disconnect is called.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : state_(std::move(state)), id_(id) {}
    Connection(Connection&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            state_ = std::move(o.state_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (id_ == 0) return;
        if (auto s = state_.lock()) s->Unsubscribe(id_);
        id_ = 0;
        state_.reset();
    }
    bool Connected() const { return id_ != 0 && !state_.expired(); }
    // Leaves the subscription in place for the life of the event (or of its owner).
    void Release() {
        id_ = 0;
        state_.reset();
    }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    uint64_t id_ = 0;
};

// A multicast event: handlers run synchronously in subscription order. Subscribing and
// unsubscribing during a raise is safe (a handler added during a raise first runs on the
// next raise). Raising allocates nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(Handler fn) { return Subscribe(nullptr, std::move(fn)); }
    // A subscription bound to `owner`: it ends when the owner is destroyed.
    [[nodiscard]] Connection Subscribe(Object* owner, Handler fn) {
        auto slot = std::make_unique<Slot>();
        slot->id = state_->nextId++;
        slot->fn = std::move(fn);
        if (owner) slot->owner.Reset(owner);
        slot->bound = owner != nullptr;
        uint64_t id = slot->id;
        state_->slots.push_back(std::move(slot));
        return Connection(state_, id);
    }

    void Raise(Args... args) const {
        State& s = *state_;
        auto keep = state_; // a handler may destroy the event's owner
        ++s.raising;
        const size_t n = s.slots.size();
        for (size_t i = 0; i < n; ++i) {
            Slot* slot = s.slots[i].get();
            if (!slot->alive) continue;
            if (slot->bound && !slot->owner) {
                slot->alive = false;
                s.dirty = true;
                continue;
            }
            slot->fn(args...);
        }
        if (--s.raising == 0 && s.dirty) s.Compact();
    }

    size_t HandlerCount() const {
        size_t n = 0;
        for (auto& s : state_->slots)
            if (s->alive && (!s->bound || s->owner)) ++n;
        return n;
    }
    bool HasHandlers() const { return HandlerCount() > 0; }
    void Clear() {
        for (auto& s : state_->slots) s->alive = false;
        state_->dirty = true;
        if (state_->raising == 0) state_->Compact();
    }

private:
    struct Slot {
        uint64_t id = 0;
        Handler fn;
        Ref<Object> owner;
        bool bound = false;
        bool alive = true;
    };
    struct State final : detail::EventStateBase {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;
        void Unsubscribe(uint64_t id) override {
            for (auto& s : slots)
                if (s->id == id) {
                    s->alive = false;
                    dirty = true;
                }
            if (raising == 0) Compact();
        }
        void Compact() {
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return !s->alive; }), slots.end());
            dirty = false;
        }
    };
    std::shared_ptr<State> state_;
};

} // namespace Host
