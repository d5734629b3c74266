#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/render/renderer.hpp"
#include "host/render/sorting_layers.hpp"
#include "host/render/sprite.hpp"

namespace Host {

// A simple emitter: particles leave the object's position at `startSpeed` in a cone of
// `spread` degrees around `direction` (0 is +x, 90 is up), fall under `gravity`, and fade from
// the start to the end size and colour over `lifetime` seconds of scaled time. An emission cycle
// lasts `duration` seconds and begins with `burst` particles; `emissionRate` adds particles per
// second. Particles are kept in a fixed pool of `maxParticles`.
class ParticleSystem : public Component, public WorldDrawable {
public:
    Host::Sprite sprite; // none: plain squares
    bool playOnStart = true;
    bool looping = true;
    float duration = 5;
    float emissionRate = 10;
    int burst = 0;
    int maxParticles = 100;
    float lifetime = 1;
    float startSpeed = 2;
    float direction = 90;
    float spread = 30;
    Vector2 gravity{0, 0};
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool worldSpace = true; // false: particles move with the object
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Play();
    // Stops emitting; live particles run out unless `clear` is set.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // World position of a live particle.
    Vector2 ParticlePosition(int index) const;

    int SortingLayerIndex() const override;
    int SortingOrderInLayer() const override { return sortingOrder; }
    float SortingDepth() const override;
    uint64_t SortingSeq() const override;
    void Draw(detail::RenderBackend& backend, const detail::WorldView& view) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Particle {
        Vector2 position; // world, or local to the object without worldSpace
        Vector2 velocity;
        float age;
    };
    float Random01();
    void Spawn();

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    uint32_t rng_ = 0x9e3779b9u;
    mutable SortingLayerSlot layer_;
};

} // namespace Host
