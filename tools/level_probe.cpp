// level_probe: plays input scripts on a level headless, as `torvik --headless --level N --seed S
// --input FILE` plays them (same setup, fixed 1/60 s frames, stored settings in memory), and
// prints one line per script with where the hero got to. The finish-script search
// (tools/find_finish.py) runs its candidates through it.
//
//   level_probe --level N [--seed S] [--frames N] [--mark M] [--fork-at F] [--assets DIR] SCRIPT...
//
// With --fork-at F the scripts must have the same events up to frame F: the level is played up
// to F once, and each script goes on from there in a copy of the process (fork), which saves
// playing the shared beginning again per script.
// A run stops at the win popup, at the continue popup (a death) or after --frames frames. Each
// line reads
//   script=FILE end=F finish=F won=0|1 died=0|1 x=.. y=.. bars=.. score=.. hurts=.. mark_x=.. mark_y=..
//   mark_bars=.. mark_score=.. best_x=..
// with the frame the flag was reached (0: never), the hero's place, energy segments and score at the end (`end` is the last frame played)
// and at frame M (the mark; the end's values when the run stopped before it); best_x is the
// furthest right the hero got. A script that cannot be read prints `script=FILE error=...`.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "game/game.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/register_classes.hpp"
#include "host/audio/audio.hpp"
#include "host/core/layers.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"
#include "host/render/renderer.hpp"

namespace {

struct Options {
    int level = 1;
    uint64_t seed = 1;
    int frames = 6000;
    int mark = -1;
    int forkAt = 0;
    std::string assets = TORVIK_ASSETS_DIR;
    std::vector<std::string> scripts;
};

struct Sample {
    float x = 0, y = 0;
    int bars = 0, score = 0;
};

struct Outcome {
    int end = 0;
    bool won = false, died = false;
    int hurts = 0;
    int finish = 0; // the frame the flag raised the stored highest level, 0 if it never did
    float bestX = -1e9f;
    Sample last, mark;
    bool marked = false;
};

Sample Look(Host::Engine& engine) {
    Sample s;
    if (Torvik* hero = engine.FindObjectOfType<Torvik>()) {
        const Host::Vector3 at = hero->Transform().Position();
        s.x = at.x;
        s.y = at.y;
    }
    if (LifeBars* bars = engine.FindObjectOfType<LifeBars>()) s.bars = bars->bars;
    if (LifeAndScore* score = engine.FindObjectOfType<LifeAndScore>()) s.score = score->totalScore();
    return s;
}

std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = static_cast<bool>(file);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The event lines of a script at frames up to `frame` (after) or past it, comments and spacing
// dropped, so two scripts' shared beginnings compare equal.
std::string EventLines(const std::string& text, int frame, bool after) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word, joined;
        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
        if (joined.empty()) continue;
        const int at = std::atoi(joined.c_str());
        if ((at > frame) == after) out << joined << '\n';
    }
    return out.str();
}

void PrintOutcome(const std::string& script, const Outcome& out) {
    std::printf("script=%s end=%d finish=%d won=%d died=%d x=%.3f y=%.3f bars=%d score=%d hurts=%d mark_x=%.3f "
                "mark_y=%.3f mark_bars=%d mark_score=%d best_x=%.3f\n",
                script.c_str(), out.end, out.finish, out.won, out.died, out.last.x, out.last.y, out.last.bars,
                out.last.score, out.hurts, out.mark.x, out.mark.y, out.mark.bars, out.mark.score, out.bestX);
    std::fflush(stdout);
}

// One run of the level. With a fork frame, the run plays the scripts' shared beginning once and
// then forks a copy of itself per script at that frame, which goes on with that script's own
// events: the engine runs the same from there as it would have from the start.
class Run {
public:
    explicit Run(const Options& o) : o_(o), scene_(Config(o)) {
        Host::Engine& engine = scene_.GetEngine();
        Host::Layers::LoadFromFile(engine.AssetPath("layers.json"));
        engine.Service<Host::Renderer>().Drawing(false);
        Host::AppOptions options;
        options.level = o.level;
        Game::Setup(engine, options);
    }

    bool Start(const std::string& text, const std::string& source, std::string& error) {
        Host::Engine& engine = scene_.GetEngine();
        if (!engine.Service<Host::Input>().LoadScriptText(text, source, error)) return false;
        if (!engine.LoadSceneNow("MainGameScene")) {
            error = "MainGameScene did not load";
            return false;
        }
        return true;
    }
    bool Continue(const std::string& text, const std::string& source, std::string& error) {
        return scene_.GetEngine().Service<Host::Input>().LoadScriptText(text, source, error);
    }

    // Plays on to frame `last`, or until the run is over; false once it is.
    bool PlayTo(int last) {
        Host::Engine& engine = scene_.GetEngine();
        for (int frame = out.end + 1; frame <= last; ++frame) {
            scene_.Step();
            out.end = frame;
            const auto& lines = log_.Lines();
            for (; seen_ < lines.size(); ++seen_) {
                const std::string_view line = lines[seen_].text;
                if (line.find("ShellCalls: ShowWinPopup") != std::string_view::npos) out.won = true;
                if (line.find("ShellCalls: ShowSaveLifePopup") != std::string_view::npos) out.died = true;
            }
            out.last = Look(engine);
            if (Torvik* hero = engine.FindObjectOfType<Torvik>()) {
                if (hero->IsHurt() && !wasHurt_) ++out.hurts;
                wasHurt_ = hero->IsHurt();
                if (hero->IsDeath()) out.died = true;
            }
            if (out.finish == 0 && GameSharedPref::GetMaxLevel() > o_.level) out.finish = frame;
            if (out.last.x > out.bestX) out.bestX = out.last.x;
            if (frame == o_.mark) {
                out.mark = out.last;
                out.marked = true;
            }
            if (out.won || out.died) return false;
        }
        return true;
    }
    Host::Audio& Audio() { return scene_.GetEngine().Service<Host::Audio>(); }
    Outcome Result() const {
        Outcome r = out;
        if (!r.marked) r.mark = r.last;
        return r;
    }

    Outcome out;

private:
    static Host::EngineConfig Config(const Options& o) {
        Host::EngineConfig config = Host::TestScene::InMemory();
        config.assetRoot = o.assets;
        config.seed = o.seed;
        return config;
    }
    Options o_;
    Host::LogCapture log_; // before the engine, so it sees every line of the run
    Host::TestScene scene_;
    size_t seen_ = 0;
    bool wasHurt_ = false;
};

void PlayEach(const Options& o) {
    for (const std::string& script : o.scripts) {
        bool ok = false;
        const std::string text = ReadFile(script, ok);
        std::string error = ok ? "" : "cannot read the script";
        Run run(o);
        if (ok && run.Start(text, script, error)) {
            run.PlayTo(o.frames);
            PrintOutcome(script, run.Result());
        } else {
            std::printf("script=%s error=%s\n", script.c_str(), error.c_str());
        }
    }
}

void PlayForked(const Options& o) {
    std::vector<std::string> texts;
    for (const std::string& script : o.scripts) {
        bool ok = false;
        texts.push_back(ReadFile(script, ok));
        if (!ok) {
            std::printf("script=%s error=cannot read the script\n", script.c_str());
            return;
        }
    }
    const std::string shared = EventLines(texts[0], o.forkAt, false);
    Run run(o);
    std::string error;
    if (!run.Start(shared, o.scripts[0], error)) {
        std::printf("script=%s error=%s\n", o.scripts[0].c_str(), error.c_str());
        return;
    }
    const bool going = run.PlayTo(o.forkAt);
    std::fflush(stdout);
    for (size_t i = 0; i < o.scripts.size(); ++i) {
        const std::string& script = o.scripts[i];
        if (EventLines(texts[i], o.forkAt, false) != shared) {
            std::printf("script=%s error=its events up to the fork frame differ from the first script's\n",
                        script.c_str());
            continue;
        }
        if (!going) { // over before the fork: the same for every script
            PrintOutcome(script, run.Result());
            continue;
        }
        const pid_t child = fork();
        if (child == 0) {
            run.Audio().ForgetDevice();
            if (run.Continue(EventLines(texts[i], o.forkAt, true), script, error)) {
                run.PlayTo(o.frames);
                PrintOutcome(script, run.Result());
            } else {
                std::printf("script=%s error=%s\n", script.c_str(), error.c_str());
            }
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("script=%s error=the forked run failed\n", script.c_str());
        std::fflush(stdout);
    }
}

bool ParseInt(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&](long long& v) {
            if (i + 1 >= argc || !ParseInt(argv[++i], v)) {
                std::fprintf(stderr, "level_probe: %s needs a number\n", arg.c_str());
                std::exit(2);
            }
        };
        long long v = 0;
        if (arg == "--level") number(v), o.level = static_cast<int>(v);
        else if (arg == "--seed") number(v), o.seed = static_cast<uint64_t>(v);
        else if (arg == "--frames") number(v), o.frames = static_cast<int>(v);
        else if (arg == "--mark") number(v), o.mark = static_cast<int>(v);
        else if (arg == "--fork-at") number(v), o.forkAt = static_cast<int>(v);
        else if (arg == "--assets" && i + 1 < argc) o.assets = argv[++i];
        else if (arg.starts_with("--")) {
            std::fprintf(stderr, "level_probe: unknown flag %s\n", arg.c_str());
            return 2;
        } else o.scripts.push_back(arg);
    }
    Game::RegisterClasses();
    Host::Log::EchoToStderr(false);
    if (o.scripts.empty()) return 0;
    if (o.forkAt > 0) PlayForked(o);
    else PlayEach(o);
    return 0;
}
