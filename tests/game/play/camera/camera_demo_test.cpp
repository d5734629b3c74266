// The path camera's demo aids: a mover to follow and an overlay of where things are.
#include <gtest/gtest.h>

#include <string>

#include "game/play/camera/camera_script.hpp"
#include "game/play/camera/player_movement.hpp"
#include "game/play/camera/scene_info.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"
#include "host/render/camera.hpp"

namespace {

using CameraPath::PlayerMovement;
using CameraPath::SceneInfo;

// Drives the demo's mover with queued key events and reads the demo overlay's text back. Keys go
// into the engine's input service and take effect as the scene steps, so each check follows a step
// or a timed run. The mover is judged by its position and its grounded flag, the overlay by its
// exact text and by its projection flag after a key press.
TEST(DemoMover, WalksByTheAxisJumpsAndFallsBackOntoItsFloor) {
    Host::TestScene scene;
    Host::Input& input = scene.GetEngine().Service<Host::Input>();
    Host::GameObject& o = scene.Create("Player");
    o.Transform().Position({0, 1, 0});
    PlayerMovement& mover = o.AddComponent<PlayerMovement>();
    scene.Step();

    input.QueueKey(Host::KeyCode::RightArrow, true);
    scene.RunFor(1);
    const float walked = o.Transform().Position().x;
    EXPECT_GT(walked, 2) << "the axis ramps up to full speed";
    // One second at full speed would cover exactly mover.speed units, so the ramp-up must leave
    // the distance below it.
    EXPECT_LT(walked, mover.speed);
    EXPECT_FLOAT_EQ(o.Transform().Position().y, 1) << "on its floor";

    input.QueueKey(Host::KeyCode::RightArrow, false);
    input.QueueKey(Host::KeyCode::Space, true);
    scene.Step(2);
    input.QueueKey(Host::KeyCode::Space, false);
    // Sampled while the mover is still in the air; the further 1.5 s is long enough for it to
    // land.
    scene.RunFor(0.4f);
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_GT(o.Transform().Position().y, 2) << "jumped";
    scene.RunFor(1.5f);
    EXPECT_TRUE(mover.IsGrounded());
    EXPECT_FLOAT_EQ(o.Transform().Position().y, 1) << "back on the floor, not through it";
}

TEST(DemoOverlay, ShowsTargetCameraRotationAndProjectionAndPSwitchesIt) {
    Host::TestScene scene;
    Host::GameObject& hero = scene.Create("Hero");
    hero.Tag("Player");
    hero.Transform().Position({3, 2, 0});
    Host::GameObject& cam = scene.Create("Main Camera");
    cam.Tag("MainCamera");
    cam.Transform().Position({1, 4, -10});
    cam.AddComponent<Host::Camera>();
    auto& script = cam.AddComponent<CameraPath::CameraScript>();
    // Stopped so that the camera stays at the position set above; a camera following the hero
    // would change the numbers in the expected text.
    script.StopCamera();
    SceneInfo& info = scene.Create("Info").AddComponent<SceneInfo>();
    scene.Step();
    EXPECT_EQ(std::string(info.Text()),
              "Target position: (3.00, 2.00, 0.00)\nCamera position: (1.00, 4.00, -10.00)\n"
              "Camera rotation: (0.0, 0.0, 0.0)\nProjection: Orthographic (Press P to change)");

    scene.GetEngine().Service<Host::Input>().QueueKey(Host::KeyCode::P, true);
    scene.Step();
    EXPECT_FALSE(info.orthographic);
    EXPECT_NE(std::string(info.Text()).find("Projection: Perspective (Press P to change)"),
              std::string::npos);
    scene.Step(3); // held: no second switch
    EXPECT_FALSE(info.orthographic);
}

} // namespace
