// A crowd of twenty walking and jumping on the floor of unit boxes, replayed for 600 frames: the
// bit patterns of every character's position and velocity, hashed each 60 frames, match the
// value recorded for this behaviour. Work on the character's speed must keep it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/crowd_scene.hpp"

namespace {

using namespace TestSupport;

constexpr int kCrowd = 20;
constexpr int kFrames = 600;
constexpr int kSampleEvery = 60;

// FNV-1a over 32-bit words.
struct Hash {
    uint64_t value = 14695981039346656037ull;
    void Add(float f) {
        uint32_t bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            value ^= bits & 0xffu;
            value *= 1099511628211ull;
            bits >>= 8;
        }
    }
};

// The replay is exact: the optimised build (RelWithDebInfo) and the sanitizer build (Debug) give
// the same bits, so the hash takes the floats as they are, not rounded. A change that means to
// alter how characters move records the new value from the failure message.
constexpr uint64_t kRecordedHash = 0x07b64f552743482cull;

TEST(CrowdReplay, TwentyCharactersOnTilesReplayTheRecordedPositionsAndVelocities) {
    Host::TestScene scene;
    auto& engine = scene.GetEngine();
    const std::vector<CrowdMember> crowd = BuildCrowd(engine, CrowdFloor::Tiles, kCrowd);
    std::vector<float> startX;
    for (const auto& m : crowd) startX.push_back(m.object->Transform().Position().x);

    Hash hash;
    std::vector<float> travelled(crowd.size(), 0), highest(crowd.size(), 0);
    std::vector<float> lastX = startX;
    for (int frame = 1; frame <= kFrames; ++frame) {
        scene.Step();
        for (size_t i = 0; i < crowd.size(); ++i) {
            const Host::Vector3 p = crowd[i].object->Transform().Position();
            const float feet = p.y - 0.8f;
            ASSERT_GE(feet, kCrowdFloorTop - 0.01f) << "character " << i << " sank into the floor at frame " << frame;
            ASSERT_GT(p.x, 0.0f) << "character " << i << " walked off the floor at frame " << frame;
            ASSERT_LT(p.x, static_cast<float>(kCrowdFloorLength)) << "character " << i << " at frame " << frame;
            travelled[i] += std::abs(p.x - lastX[i]);
            lastX[i] = p.x;
            highest[i] = std::max(highest[i], feet - kCrowdFloorTop);
        }
        if (frame % kSampleEvery == 0) {
            for (const auto& m : crowd) {
                const Host::Vector3 p = m.object->Transform().Position();
                const Host::Vector2 v = m.character->Velocity();
                hash.Add(p.x);
                hash.Add(p.y);
                hash.Add(v.x);
                hash.Add(v.y);
            }
        }
    }
    // Each of them walked and jumped: ten seconds at walking speed cover tens of units, and
    // even a tapped jump rises most of a unit.
    for (size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_GT(travelled[i], 20.0f) << "character " << i;
        EXPECT_GT(highest[i], 0.5f) << "character " << i;
    }
    EXPECT_EQ(hash.value, kRecordedHash) << "recorded value: " << std::hex << hash.value;
}

} // namespace
