// The grapple demo through the program: `torvik --headless --scene GrappleDemo --input
// assets/input/grapple_demo.txt --frames 900` logs the character's throw and swing and then the
// dummy's death, and nothing goes wrong on the way. What the script does in the scene is
// checked in the framework's demo test.
#include <filesystem>
#include <string>

#include "support/end_to_end.hpp"

namespace {

using GrappleDemo = EndToEnd::Test;

TEST_F(GrappleDemo, TheCharacterThrowsSwingsAndTheDummyDies) {
    EndToEnd::Outcome run =
        EndToEnd::Run("--scene GrappleDemo --frames 900 --data-dir " + dir.string() + " --input " +
                      (std::filesystem::path(TORVIK_ASSETS_DIR) / "input" / "grapple_demo.txt").string());
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_FALSE(run.Logged("[error]")) << run.log;
    EXPECT_FALSE(run.Logged("[warning]")) << run.log;
    const size_t thrown = run.log.find("GRAPPLE_THROW");
    ASSERT_NE(thrown, std::string::npos) << run.log;
    const size_t swing = run.log.find("GRAPPLE_SWING", thrown);
    ASSERT_NE(swing, std::string::npos) << run.log;
    EXPECT_NE(run.log.find("DEATH (100)", swing), std::string::npos) << run.log;
}

} // namespace
