#pragma once

namespace Kinetra {

// What the framework asks of the game's hero. The game registers its implementation when the
// hero exists; with nothing registered the framework acts as if there were no hero: not on the
// skateboard, not hurt, controls live, no jump sound.
class HeroHooks {
public:
    virtual ~HeroHooks() = default;
    virtual bool IsSkateBoard() const { return false; }
    virtual bool IsHurt() const { return false; }
    // Whether the hero's controls accept input (the touch buttons ask this).
    virtual bool IsController() const { return true; }
    virtual void PlayJumpSound() {}

    // The registered hooks, or a stand-in that answers as above.
    static HeroHooks& Current() {
        static HeroHooks none; // a function-local: the class is incomplete inside its own body
        return current_ ? *current_ : none;
    }
    static void Register(HeroHooks* hooks) { current_ = hooks; }
    // Clears the registration only when `hooks` is the registered one.
    static void Unregister(const HeroHooks* hooks) {
        if (current_ == hooks) current_ = nullptr;
    }

private:
    static inline HeroHooks* current_ = nullptr;
};

} // namespace Kinetra
