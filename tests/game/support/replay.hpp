// A level played in process, frame by frame as the torvik program plays it headless: the same
// assets, setup, seed, input script and fixed frame time, in a test scene whose stored settings
// live in memory. Faster than launching the program, and the test can look at the scene.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/play/enemies/boss.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/core/layers.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/render/renderer.hpp"
#include "host/storage/player_settings.hpp"

namespace EndToEnd {

// One level (its number and template name) with one of its committed input scripts
// (assets/input/<script>), played for at most `frames` frames.
struct ScriptRun {
    const char* name = "";
    int level = 0;
    const char* script = "";
    int frames = 0;
    int shift = 0; // every event of the script this many frames later (earlier when negative)
};

// The finish scripts of world 1, with the frames the end-to-end tests give each.
inline constexpr ScriptRun kWorld1Finishes[] = {
    {"Stage1_1", 1, "stage1_1_finish.txt", 3060},
    {"Stage1_2", 2, "stage1_2_finish.txt", 3540},
    {"Stage1_3", 3, "stage1_3_finish.txt", 2950},
    {"Stage1", 4, "stage1_finish.txt", 3430},
};

// What a test list shows of a run: "stage1_1_finish.txt on level 1, 2 frames earlier".
inline void PrintTo(const ScriptRun& run, std::ostream* out) {
    *out << run.script << " on level " << run.level;
    if (run.shift != 0) *out << ", " << (run.shift < 0 ? -run.shift : run.shift) << " frames " << (run.shift < 0 ? "earlier" : "later");
}

// The script's text with every event's frame moved by `shift`, none before frame 1; comments
// and blank lines as they stand.
inline std::string ShiftedScript(const std::string& text, int shift) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
        if (digits > 0) line = std::to_string(std::max(1, std::stoi(line.substr(0, digits)) + shift)) + line.substr(digits);
        out << line << '\n';
    }
    return out.str();
}

// The program's run of `run.level` with its script on one seed, in an engine of its own, as
// `torvik --seed` plays it. An engine plays one run: the script's frame numbers are the engine's
// frame count, and the engine's clock, pools, kept objects and physics world would carry the
// last run into the next one.
class Replay {
public:
    static constexpr const char* kWinPopup = "ShellCalls: ShowWinPopup";
    static constexpr const char* kContinuePopup = "ShellCalls: ShowSaveLifePopup";

    Replay(const ScriptRun& run, uint64_t seed) : run_(run), scene_(Config(seed)) {
        Host::Engine& engine = scene_.GetEngine();
        Host::Layers::LoadFromFile(engine.AssetPath("layers.json"));
        engine.Service<Host::Renderer>().Drawing(false); // as in a headless run without a screenshot
        Host::AppOptions options;
        options.level = run.level;
        Game::Setup(engine, options);
        const std::string script = std::string(TORVIK_ASSETS_DIR) + "/input/" + run.script;
        std::ifstream file(script, std::ios::binary);
        if (!file) {
            error_ = "cannot read the input script '" + script + "'";
            return;
        }
        std::ostringstream text;
        text << file.rdbuf();
        if (!engine.Service<Host::Input>().LoadScriptText(ShiftedScript(text.str(), run.shift), script, error_)) return;
        if (!engine.LoadSceneNow("MainGameScene")) {
            error_ = "MainGameScene did not load";
            return;
        }
        loaded_ = true;
    }

    // False (with Error() saying why) when the script or the scene did not load.
    bool Loaded() const { return loaded_; }
    const std::string& Error() const { return error_; }
    Host::Engine& GetEngine() { return scene_.GetEngine(); }
    int Played() const { return played_; }

    // Runs on to the given frame of the program's count (frames count from 1, as in the script).
    void StepTo(int frame) {
        if (frame <= played_) return;
        scene_.Step(frame - played_);
        played_ = frame;
    }

    // Plays on, a frame at a time, until the win popup or the continue popup is up or the run's
    // frames are spent; true when one of the popups came up.
    bool PlayToEnd() {
        while (played_ < run_.frames && !Won() && !Died()) StepTo(played_ + 1);
        return Won() || Died();
    }

    bool Won() const { return log_.Contains(kWinPopup); }
    bool Died() const { return log_.Contains(kContinuePopup); }
    int Stored(const char* key) { return scene_.GetEngine().Service<Host::PlayerSettings>().GetInt(key); }
    // The hero of the scene, if there is one (never made on demand).
    Torvik* Hero() { return scene_.GetEngine().FindObjectOfType<Torvik>(); }
    // How many of the boss's pieces are flying (none before it bursts).
    int BossPieces() {
        int n = 0;
        for (Host::Rigidbody2D* body : scene_.GetEngine().FindObjectsOfType<Host::Rigidbody2D>())
            if (body->GameObject().Name() == Boss::kPieceName) ++n;
        return n;
    }

    // Empty when the run finished as a finish script must: the win popup up, no death on the
    // way, the stored highest level one past the level played. Else what went wrong, with the
    // frame and the hero's place.
    std::string FinishFault() {
        std::ostringstream out;
        auto fault = [&]() -> std::ostream& { return out << (out.tellp() > 0 ? "; " : ""); };
        if (!Won()) fault() << "no win popup in " << run_.frames << " frames";
        if (Died()) fault() << "the continue popup came up";
        if (const int deaths = Stored(GameSharedPref::kTotalDeath); deaths != 0) fault() << "stored deaths " << deaths;
        if (const int max = Stored(GameSharedPref::kMaxLevel); max != run_.level + 1)
            fault() << "stored highest level " << max << ", not " << run_.level + 1;
        if (out.tellp() == 0) return {};
        out << " (stopped at frame " << played_;
        if (Torvik* hero = Hero()) {
            const Host::Vector3 at = hero->Transform().Position();
            out << ", hero at x " << at.x << " y " << at.y;
        }
        out << ")";
        return out.str();
    }

private:
    static Host::EngineConfig Config(uint64_t seed) {
        Host::EngineConfig c = Host::TestScene::InMemory();
        c.assetRoot = TORVIK_ASSETS_DIR;
        c.seed = seed;
        return c;
    }

    ScriptRun run_;
    Host::LogCapture log_; // made before the scene, so it sees every line of the run
    Host::TestScene scene_;
    bool loaded_ = false;
    std::string error_;
    int played_ = 0;
};

// Empty when `run` on `seed` finished as a finish script must, else what went wrong; the
// program's log is kept off stderr while it plays.
inline std::string FinishFaultOf(const ScriptRun& run, uint64_t seed) {
    Host::Log::EchoToStderr(false);
    std::string fault;
    {
        Replay replay(run, seed);
        fault = replay.Error();
        if (replay.Loaded()) {
            replay.PlayToEnd();
            fault = replay.FinishFault();
        }
    }
    Host::Log::EchoToStderr(true);
    return fault;
}

// The seeds in [first, last] on which `run` does not finish, each with what went wrong; the
// lines of the program's log are kept off stderr while the runs play.
inline std::vector<std::string> SeedsThatDoNotFinish(const ScriptRun& run, uint64_t first, uint64_t last) {
    std::vector<std::string> faults;
    Host::Log::EchoToStderr(false);
    for (uint64_t seed = first; seed <= last; ++seed) {
        Replay replay(run, seed);
        if (!replay.Loaded()) {
            faults.push_back("seed " + std::to_string(seed) + ": " + replay.Error());
            continue;
        }
        replay.PlayToEnd();
        if (std::string fault = replay.FinishFault(); !fault.empty())
            faults.push_back("seed " + std::to_string(seed) + ": " + fault);
    }
    Host::Log::EchoToStderr(true);
    return faults;
}

// Some seeds of one run: a test parameter.
struct SeedRange {
    ScriptRun run;
    uint64_t first = 0, last = 0;
};

// What a test list shows of a parameter: "stage1_3_finish.txt on level 3, seeds 1-10".
inline void PrintTo(const SeedRange& seeds, std::ostream* out) {
    *out << seeds.run.script << " on level " << seeds.run.level << ", seeds " << seeds.first << "-" << seeds.last;
}

// Seeds first..last of each run, cut into ranges of `perRange` seeds: one test per range lets
// the runs of a level play in parallel.
inline std::vector<SeedRange> SeedRanges(std::span<const ScriptRun> runs, uint64_t first, uint64_t last,
                                         uint64_t perRange) {
    std::vector<SeedRange> ranges;
    perRange = std::max<uint64_t>(perRange, 1);
    for (const ScriptRun& run : runs)
        for (uint64_t from = first; from <= last; from += perRange)
            ranges.push_back({run, from, std::min(last, from + perRange - 1)});
    return ranges;
}

// Each run with every event moved by each of `shifts` frames (a later run plays that many frames
// longer): a player is never frame-exact.
inline std::vector<ScriptRun> ShiftedRuns(std::span<const ScriptRun> runs, std::initializer_list<int> shifts) {
    std::vector<ScriptRun> out;
    for (const ScriptRun& run : runs)
        for (int shift : shifts) {
            ScriptRun shifted = run;
            shifted.shift = shift;
            shifted.frames = run.frames + (shift > 0 ? shift : 0);
            out.push_back(shifted);
        }
    return out;
}

// "Stage1_3_Earlier3", "Stage1_3_Later2": the level's name and the shift.
inline std::string ShiftedRunName(const ::testing::TestParamInfo<ScriptRun>& info) {
    const int shift = info.param.shift;
    return std::string(info.param.name) + (shift < 0 ? "_Earlier" : "_Later") + std::to_string(shift < 0 ? -shift : shift);
}

// "Stage1_3_Seeds1To10": the level's name and the range.
inline std::string SeedRangeName(const ::testing::TestParamInfo<SeedRange>& info) {
    return std::string(info.param.run.name) + "_Seeds" + std::to_string(info.param.first) + "To" +
           std::to_string(info.param.last);
}

} // namespace EndToEnd
