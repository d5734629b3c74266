// The combat demo through the program: `torvik --headless --scene CombatDemo --input
// assets/input/combat_demo.txt --frames 600` logs the dummy's two hurts and then its death,
// and nothing goes wrong on the way. What the script does in the scene is checked in the
// framework's demo test.
#include <filesystem>
#include <string>

#include "support/end_to_end.hpp"

namespace {

using CombatDemo = EndToEnd::Test;

TEST_F(CombatDemo, TheDummyIsHurtTwiceThenDies) {
    EndToEnd::Outcome run =
        EndToEnd::Run("--scene CombatDemo --frames 600 --data-dir " + dir.string() + " --input " +
                      (std::filesystem::path(TORVIK_ASSETS_DIR) / "input" / "combat_demo.txt").string());
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_FALSE(run.Logged("[error]")) << run.log;
    EXPECT_FALSE(run.Logged("[warning]")) << run.log;
    const size_t first = run.log.find("HURT_NORMAL (50)");
    ASSERT_NE(first, std::string::npos) << run.log;
    const size_t second = run.log.find("HURT_NORMAL (50)", first + 1);
    ASSERT_NE(second, std::string::npos) << run.log;
    const size_t death = run.log.find("DEATH (100)", second);
    ASSERT_NE(death, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("HURT_NORMAL (50)", second + 1), std::string::npos)
        << "the third hit kills: no third hurt";
}

} // namespace
