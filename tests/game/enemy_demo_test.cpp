// The enemy demo through the program: `torvik --headless --scene EnemyDemo --input
// assets/input/enemy_demo.txt --frames 900` logs the faller's fall and its walk after landing,
// and the patroller's attack animation, and nothing goes wrong on the way. What the script does
// in the scene is checked in the framework's demo test.
#include <filesystem>
#include <string>

#include "support/end_to_end.hpp"

namespace {

using EnemyDemo = EndToEnd::Test;

TEST_F(EnemyDemo, TheFallerFallsAndWalksOnAndThePatrollerAttacks) {
    EndToEnd::Outcome run =
        EndToEnd::Run("--scene EnemyDemo --frames 900 --data-dir " + dir.string() + " --input " +
                      (std::filesystem::path(TORVIK_ASSETS_DIR) / "input" / "enemy_demo.txt").string());
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_FALSE(run.Logged("[error]")) << run.log;
    // the only enemy that falls is the faller; it walks on once it has landed
    const size_t fall = run.log.find("FALL (0)");
    ASSERT_NE(fall, std::string::npos) << run.log;
    EXPECT_NE(run.log.find("WALK (0)", fall), std::string::npos) << run.log;
    EXPECT_TRUE(run.Logged("ATTACK (0)")) << "the patroller's attack state:\n" << run.log;
    // no death movements exist yet: each enemy says so once, and the patroller is simply removed
    EXPECT_TRUE(run.Logged("Enemies should have a death movement attached.")) << run.log;
}

} // namespace
