/*
 * Checks how the camera maps between screen pixels, viewport fractions and world points, and which
 * camera counts as the main one. The parameterised test places and turns a camera, sends screen
 * points into the world and back, and expects to land where it started. The plain tests pin the
 * mapping to known numbers, since a round trip would also pass if both directions shared one
 * error. Each test builds its own scene and works on its cameras through references.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/render/camera.hpp"
#include "host/core/test_scene.hpp"

namespace {

struct CameraCase {
    Host::Vector3 position;
    float rotation;
    float halfHeight;
};
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << "at (" << c.position.x << ", " << c.position.y << "), turned " << c.rotation << ", half-height "
        << c.halfHeight;
}

class CameraRoundTrip : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
    Host::TestScene scene;
    auto& obj = scene.Create("Camera");
    obj.Transform().Position(GetParam().position);
    obj.Transform().Rotation(GetParam().rotation);
    auto& cam = obj.AddComponent<Host::Camera>();
    cam.orthographicSize = GetParam().halfHeight;
    // Two opposite corners, a fractional pixel and the centre. The z is the distance in front of
    // the camera, so from a camera at z -10 a screen z of 10 lands on world z 0.
    for (Host::Vector3 screen : {Host::Vector3{0, 0, 10}, Host::Vector3{1280, 720, 10},
                                 Host::Vector3{317.5f, 90.25f, 3}, Host::Vector3{640, 360, 0}}) {
        Host::Vector3 world = cam.ScreenToWorldPoint(screen);
        Host::Vector3 back = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2);
        EXPECT_NEAR(back.y, screen.y, 1e-2);
        EXPECT_NEAR(back.z, screen.z, 1e-4);
        EXPECT_NEAR(world.z, GetParam().position.z + screen.z, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         testing::Values(CameraCase{{0, 0, -10}, 0, 5}, CameraCase{{12.5f, -3, -10}, 0, 7.5f},
                                         CameraCase{{-4, 2, -15}, 30, 2}, CameraCase{{1, 1, -10}, 270, 11}),
                         [](const testing::TestParamInfo<CameraCase>& i) {
                             // Test names take letters, digits and underscores, so the half-height
                             // is multiplied by ten to lose its decimal point: 7.5 gives
                             // Turned0Half75_1.
                             return "Turned" + std::to_string(static_cast<int>(i.param.rotation)) + "Half" +
                                    std::to_string(static_cast<int>(i.param.halfHeight * 10)) + "_" +
                                    std::to_string(i.index);
                         });

TEST(Camera, MapsTheScreenOntoItsViewOfTheWorld) {
    Host::TestScene scene;
    auto& obj = scene.Create("Camera");
    obj.Transform().Position({2, 1, -10});
    auto& cam = obj.AddComponent<Host::Camera>();
    cam.orthographicSize = 5;
    EXPECT_EQ(cam.PixelWidth(), 1280);
    EXPECT_EQ(cam.PixelHeight(), 720);
    EXPECT_FLOAT_EQ(cam.Aspect(), 1280.0f / 720.0f);
    Host::Vector3 centre = cam.ScreenToWorldPoint({640, 360, 10});
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 1);
    EXPECT_FLOAT_EQ(centre.z, 0);
    Host::Vector3 corner = cam.ScreenToWorldPoint({0, 0, 10});
    // Half-height 5 reaches 5 * 1280 / 720, about 8.89 units, to each side, so the left edge is at
    // 2 - 8.89 = -6.89 and the bottom at 1 - 5 = -4.
    EXPECT_NEAR(corner.x, 2 - 5 * 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(corner.y, -4, 1e-4);
    // World y 6 is the camera's y 1 plus its half-height 5, the top edge, hence viewport y 1.
    Host::Vector3 top = cam.WorldToViewportPoint({2, 6, 0});
    EXPECT_NEAR(top.x, 0.5f, 1e-6);
    EXPECT_NEAR(top.y, 1, 1e-6);
}

TEST(Camera, MainIsTheFirstEnabledOneTaggedMainCamera) {
    Host::TestScene scene;
    auto& untagged = scene.Create("Other").AddComponent<Host::Camera>();
    auto& first = scene.Create("First");
    first.Tag("MainCamera");
    auto& firstCam = first.AddComponent<Host::Camera>();
    auto& second = scene.Create("Second");
    second.Tag("MainCamera");
    auto& secondCam = second.AddComponent<Host::Camera>();
    (void)untagged;
    EXPECT_EQ(Host::Camera::Main(), &firstCam);
    firstCam.Enabled(false);
    EXPECT_EQ(Host::Camera::Main(), &secondCam);
    second.SetActive(false);
    // The untagged camera is still enabled here, yet it is not taken as a fallback.
    EXPECT_EQ(Host::Camera::Main(), nullptr);
}

} // namespace
