#pragma once
// An asset folder of a test's own, removed when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/engine.hpp"

namespace GameTest {

class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvik-game-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~TempAssets() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to <root>/<relative>, making the folders on the way.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(root_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::string& Root() const { return root_; }
    Host::EngineConfig Config() const {
        Host::EngineConfig c;
        c.assetRoot = root_;
        c.dataDir = ":memory:";
        return c;
    }

private:
    std::string root_;
};

} // namespace GameTest
