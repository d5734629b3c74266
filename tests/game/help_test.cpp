// The program's help against the flags the parser accepts.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "game/help.hpp"
#include "host/core/app.hpp"

namespace {

// Each flag has a line of its own: "  --name VALUE   what it does" (a short spelling first).
TEST(Help, DescribesEveryFlagThatTheParserAccepts) {
    const std::string help = Game::Help("torvik");
    for (const Host::AppFlag& f : Host::AppFlags()) {
        std::string spelled = std::string(f.name) + (f.value.empty() ? "" : " " + std::string(f.value));
        if (!f.shortName.empty()) spelled = std::string(f.shortName) + ", " + spelled;
        std::regex line("\n  " + spelled + " +[A-Z][^\n]+\n");
        EXPECT_TRUE(std::regex_search(help, line)) << spelled;
    }
}

TEST(Help, NamesNoFlagThatTheParserRefuses) {
    const std::string help = Game::Help("torvik");
    const std::regex flag("(^|[\\s\\[(,])(--?[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), flag); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        bool known = false;
        for (const Host::AppFlag& f : Host::AppFlags()) known = known || name == f.name || name == f.shortName;
        EXPECT_TRUE(known) << name;
    }
}

} // namespace
