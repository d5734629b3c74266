// The platforms demo through the program: `torvik --headless --scene PlatformsDemo --input
// ... --frames ...` plays the committed script to its end without an error or a warning and
// writes the last frame. The route itself is checked in the framework's demo test.
#include <filesystem>

#include "support/end_to_end.hpp"

namespace {

using PlatformsDemo = EndToEnd::Test;

TEST_F(PlatformsDemo, TheProgramPlaysTheRideToTheFarLedge) {
    const std::filesystem::path shot = dir / "platforms_demo.png";
    EndToEnd::Outcome run = EndToEnd::Run(
        "--scene PlatformsDemo --frames 480 --data-dir " + dir.string() + " --screenshot " + shot.string() +
        " --input " + (std::filesystem::path(TORVIK_ASSETS_DIR) / "input" / "platforms_ride.txt").string());
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_FALSE(run.Logged("[error]")) << run.log;
    EXPECT_FALSE(run.Logged("[warning]")) << run.log;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

} // namespace
