/*
 * Simulates and draws a pool of short-lived particles. OnCreate sizes the pool and seeds the
 * random numbers, Play starts a cycle with its burst, and OnUpdate ages and moves the particles
 * before it emits new ones. Draw then turns each particle into one quad, working out size and
 * colour from its age. The object is registered with the Renderer only while enabled.
 */
#include "host/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host {

HOST_REGISTER(ParticleSystem, "Host::ParticleSystem", HOST_FIELD(sprite), HOST_FIELD(playOnStart),
              HOST_FIELD(looping), HOST_FIELD(duration), HOST_FIELD(emissionRate), HOST_FIELD(burst),
              HOST_FIELD(maxParticles), HOST_FIELD(lifetime), HOST_FIELD(startSpeed), HOST_FIELD(direction),
              HOST_FIELD(spread), HOST_FIELD(gravity), HOST_FIELD(startSize), HOST_FIELD(endSize),
              HOST_FIELD(startColor), HOST_FIELD(endColor), HOST_FIELD(worldSpace),
              HOST_FIELD(sortingLayerName), HOST_FIELD(sortingOrder));

namespace {
constexpr int kMaxPool = 10000;
constexpr float kMaxEmitPerFrame = 1000;

Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

void ParticleSystem::OnCreate() {
    // The reserve below fixes the pool's size: Spawn also stops at the vector's capacity, so
    // raising maxParticles later cannot make it reallocate.
    maxParticles = std::clamp(maxParticles, 0, kMaxPool);
    particles_.reserve(static_cast<size_t>(maxParticles));
    // Mixing the creation number into the configured seed gives emitters different sequences that
    // repeat when both numbers are the same.
    uint64_t seed =
        GameObject().GetEngine().Config().seed * 0x9e3779b97f4a7c15ull + GameObject().CreationSeq();
    // The low bit is forced on because Random01's shifts and xors would keep a zero state at zero
    // for good.
    rng_ = static_cast<uint32_t>(seed ^ (seed >> 32)) | 1u;
}

void ParticleSystem::OnStart() {
    if (playOnStart) Play();
}

void ParticleSystem::OnEnable() {
    GameObject().GetEngine().Service<Renderer>().Add(*this);
}

void ParticleSystem::OnDisable() {
    if (auto* r = GameObject().GetEngine().FindService<Renderer>()) r->Remove(*this);
}

// A xorshift step. The top 24 bits fit a float exactly, so the result is at least 0 and stays
// below 1.
float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    if (playing_ && !paused_) return;
    // Only a fresh start resets the cycle and emits the burst; a paused cycle resumes where it
    // stopped.
    if (!playing_) {
        cycleTime_ = 0;
        emitDebt_ = 0;
        Emit(burst);
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    // Live particles can be paused even after emission has ended, which freezes them in place.
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    // A full pool drops the new particle without replacing an old one.
    if (static_cast<int>(particles_.size()) >=
        std::min(maxParticles, static_cast<int>(particles_.capacity())))
        return;
    // Random01 is centred on zero: with direction 90 and spread 30 the angle runs from 75 to just
    // under 105 degrees.
    float angle = (direction + (Random01() - 0.5f) * spread) * Mathf::Deg2Rad;
    Vector2 velocity{std::cos(angle) * startSpeed, std::sin(angle) * startSpeed};
    Vector2 position = worldSpace ? Transform().Position().XY() : Vector2{};
    particles_.push_back({position, velocity, 0});
}

void ParticleSystem::OnUpdate() {
    if (paused_) return;
    float dt = GameObject().GetEngine().DeltaTime();
    if (dt <= 0) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= lifetime) {
            // The last particle fills the gap, so removal costs the same at any index but does not
            // keep the order. `i` stays put because the particle moved here has not been updated
            // yet this frame.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Checked after the loop above, so particles still alive after Stop go on moving and ageing.
    if (!playing_) return;
    cycleTime_ += dt;
    // The fraction carries over between frames: a rate of 10 at 0.016 s adds 0.16 a frame, so the
    // seventh frame reaches 1.12, spawns one and keeps 0.12. The cap bounds the loop below after a
    // very long frame.
    emitDebt_ = std::min(emitDebt_ + std::max(0.0f, emissionRate) * dt, kMaxEmitPerFrame);
    while (emitDebt_ >= 1) {
        Spawn();
        emitDebt_ -= 1;
    }
    if (duration > 0 && cycleTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so 5.02 s of a 5 s cycle goes on at 0.02. A frame that spans
            // several cycles still emits a single burst.
            cycleTime_ = std::fmod(cycleTime_, duration);
            Emit(burst);
        } else {
            playing_ = false;
        }
    }
}

Vector2 ParticleSystem::ParticlePosition(int index) const {
    if (index < 0 || index >= ParticleCount()) return {};
    Vector2 p = particles_[static_cast<size_t>(index)].position;
    return worldSpace ? p : Transform().TransformPoint(p).XY();
}

int ParticleSystem::SortingLayerIndex() const {
    return layer_.Resolve(sortingLayerName, GameObject().Name());
}
float ParticleSystem::SortingDepth() const {
    return Transform().Position().z;
}
uint64_t ParticleSystem::SortingSeq() const {
    return GameObject().CreationSeq();
}

void ParticleSystem::Draw(detail::RenderBackend& b, const detail::WorldView& view) {
    if (particles_.empty()) return;
    const Texture* tex = &b.White();
    // Without a sprite the source is a 4x4 area, the size of the backend's white texture.
    SDL_FRect src{0, 0, 4, 4};
    if (sprite) {
        tex = sprite.Atlas()->Image().get();
        PixelRect r = sprite.Rect();
        src = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
               static_cast<float>(r.h)};
    }
    for (const Particle& p : particles_) {
        // A lifetime of zero or less would divide badly, so such a particle is drawn in its end
        // state.
        float t = lifetime > 0 ? Mathf::Clamp01(p.age / lifetime) : 1;
        float half = (startSize + (endSize - startSize) * t) * 0.5f;
        // Only the centre goes through the object's transform; the object's scale and rotation do
        // not affect the square's size or angle.
        Vector2 c = worldSpace ? p.position : Transform().TransformPoint(p.position).XY();
        // World y points up, so c.y + half is the top edge. The order is top-left, top-right,
        // bottom-right, bottom-left, as Quad expects.
        const SDL_FPoint corners[4] = {
            view.ToPixels(c.x - half, c.y + half), view.ToPixels(c.x + half, c.y + half),
            view.ToPixels(c.x + half, c.y - half), view.ToPixels(c.x - half, c.y - half)};
        b.Quad(*tex, src, corners, detail::ToSdl(LerpColor(startColor, endColor, t)));
    }
}

} // namespace Host
