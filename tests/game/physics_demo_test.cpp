// The physics ground demo through the program: `torvik --headless --scene PhysicsDemo --input
// ... --frames ...` plays the committed script to its end without an error and writes the
// last frame. What the character does on the way is checked in the framework's demo test.
#include <filesystem>

#include "support/end_to_end.hpp"

namespace {

using PhysicsDemo = EndToEnd::Test;

TEST_F(PhysicsDemo, TheProgramPlaysTheRampAndDropScript) {
    const std::filesystem::path shot = dir / "physics_demo.png";
    EndToEnd::Outcome run = EndToEnd::Run(
        "--scene PhysicsDemo --frames 300 --data-dir " + dir.string() + " --screenshot " + shot.string() + " --input " +
        (std::filesystem::path(TORVIK_ASSETS_DIR) / "input" / "physics_ramp_and_drop.txt").string());
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_FALSE(run.Logged("[error]")) << run.log;
    EXPECT_FALSE(run.Logged("[warning]")) << run.log;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
}

} // namespace
