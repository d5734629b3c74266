/*
 * Plays tweens on scene objects for set lengths of time and compares positions, handle states and
 * completions with values worked out by hand. The TweenLoops table covers how passes repeat; the
 * other tests cover paths, time scale, pausing, killing and follow-up tweens, and one checks the
 * curve itself without a scene. Moves go to absolute targets, while path points count from where
 * the object stood at the start, so the expected numbers are worked out differently for the two.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/game_object.hpp"
#include "host/core/test_scene.hpp"
#include "host/tween/catmull_rom_path.hpp"
#include "host/tween/tween.hpp"

namespace {

// A test name from a description: letters and digits, words joined by '_'.
std::string CaseName(std::string_view what) {
    // "restart, three passes" becomes "restart_three_passes": the comma and the space after it
    // give a single underscore. GoogleTest needs unique names, so two descriptions must differ in
    // more than punctuation.
    std::string out;
    for (char c : what) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

struct Sample {
    float seconds; // since the tween was made
    float x;
};

// Samples must be in order of time, because the test runs the scene only for the difference to the
// previous one. `loops` of -1 repeats without end, and such a case expects no completion.
struct LoopCase {
    const char* what;
    Host::LoopType type;
    int loops;
    std::vector<Sample> samples;
    int completions; // after the last sample
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.what;
}

class TweenLoops : public testing::TestWithParam<LoopCase> {};

// A move from x = 0 to x = 10 in one second per pass, sampled at given times.
TEST_P(TweenLoops, PositionsAtGivenTimes) {
    const LoopCase& c = GetParam();
    Host::TestScene scene;
    auto& obj = scene.Create("Mover");
    int completed = 0;
    Host::Tween::Move(obj.Transform(), {10, 0, 0}, 1).Loops(c.loops, c.type).OnComplete([&] { ++completed; });
    float now = 0;
    for (const Sample& s : c.samples) {
        scene.RunFor(s.seconds - now);
        now = s.seconds;
        EXPECT_NEAR(obj.Transform().Position().x, s.x, 1e-3) << c.what << " at " << s.seconds << " s";
    }
    EXPECT_EQ(completed, c.completions) << c.what;
}

// With one second per pass, yoyo at 1.25 s is a quarter into the way back, so x is 10 - 2.5 = 7.5,
// where restart gives 2.5. An even number of yoyo passes ends at 0, an odd one at 10. The first
// row asks for 5 loops, but LoopType::None still plays one pass and completes once.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    testing::Values(
        LoopCase{"one pass", Host::LoopType::None, 5, {{0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {2, 10}}, 1},
        LoopCase{"restart, three passes",
                 Host::LoopType::Restart,
                 3,
                 {{0.5f, 5}, {1.25f, 2.5f}, {2.75f, 7.5f}, {3.5f, 10}},
                 1},
        LoopCase{"restart forever", Host::LoopType::Restart, -1, {{1.5f, 5}, {10.25f, 2.5f}}, 0},
        LoopCase{"yoyo forever",
                 Host::LoopType::Yoyo,
                 -1,
                 {{0.5f, 5}, {1.25f, 7.5f}, {2.25f, 2.5f}, {3.5f, 5}},
                 0},
        LoopCase{"yoyo, two passes end at the start", Host::LoopType::Yoyo, 2, {{1.5f, 5}, {2.5f, 0}}, 1},
        LoopCase{"yoyo, three passes end at the end", Host::LoopType::Yoyo, 3, {{2.5f, 5}, {3.5f, 10}}, 1}),
    [](const testing::TestParamInfo<LoopCase>& i) { return CaseName(i.param.what); });

TEST(Tween, MoveOnOneAxisLeavesTheOthersFree) {
    Host::TestScene scene;
    auto& obj = scene.Create("Lift");
    obj.Transform().Position({1, 2, 0});
    Host::Tween::MoveY(obj.Transform(), 4, 1);
    scene.RunFor(0.5f);
    // y is written back as just read, so only x is disturbed. A tween that wrote the whole
    // position would pull x back to 1.
    obj.Transform().Position({7, obj.Transform().Position().y, 0}); // someone else moves x
    scene.RunFor(0.5f);
    EXPECT_NEAR(obj.Transform().Position().x, 7, 1e-4);
    EXPECT_NEAR(obj.Transform().Position().y, 4, 1e-3);
}

TEST(Tween, PathIsRelativeToTheStartAndPassesItsPoints) {
    Host::TestScene scene;
    auto& obj = scene.Create("Platform");
    obj.Transform().Position({5, 5, 0});
    // Equal straight steps: the even-speed walk is half way at half time.
    Host::Tween::Path(obj.Transform(), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, 2);
    scene.RunFor(1);
    // The path runs from x = 5 to 5 + 4 = 9, so half of the two seconds gives 7. Points taken as
    // absolute would end at 4.
    EXPECT_NEAR(obj.Transform().Position().x, 7, 1e-2);
    EXPECT_NEAR(obj.Transform().Position().y, 5, 1e-4);
    scene.RunFor(1);
    EXPECT_NEAR(obj.Transform().Position().x, 9, 1e-4);
}

TEST(Tween, PathTurnsThroughEachPointAndKeepsAnEvenSpeed) {
    // Two legs of length 2 meet at a right angle in (2, 0). They mirror each other, so the corner
    // falls at 0.5, and the slices 0.1 to 0.2 and 0.7 to 0.8, one on either leg, can be compared
    // for even speed.
    Host::CatmullRomPath path({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 10);
    EXPECT_EQ(path.PointAt(0), (Host::Vector3{0, 0, 0}));
    EXPECT_EQ(path.PointAt(1), (Host::Vector3{2, 2, 0}));
    // The corner point lies half way along a path of two mirrored segments.
    Host::Vector3 mid = path.PointAt(0.5f);
    EXPECT_NEAR(mid.x, 2, 0.02f);
    EXPECT_NEAR(mid.y, 0, 0.02f);
    // Equal slices of time cover (nearly) equal lengths.
    float d1 = Host::Vector3::Distance(path.PointAt(0.1f), path.PointAt(0.2f));
    float d2 = Host::Vector3::Distance(path.PointAt(0.7f), path.PointAt(0.8f));
    EXPECT_NEAR(d1, d2, 0.02f);
    EXPECT_GT(path.Length(), 4.0f); // the curve swings a little past the straight legs
}

// A tween started after another one ended takes the ended one's place in the runner: the old
// handle stays dead and the new path is its own, shorter, one.
TEST(Tween, ATweenStartedAfterOneEndedPlaysOnlyItsOwnPath) {
    Host::TestScene scene;
    auto& obj = scene.Create("Platform");
    Host::Tween first = Host::Tween::Path(obj.Transform(), {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}}, 1);
    scene.RunFor(0.5f);
    first.Kill();
    scene.Step();
    // Read after the kill and one more step, so it is the place where the second path starts. That
    // path has only x offsets, the last being 2; any point left over from the first path would
    // show as a change in y.
    const Host::Vector3 from = obj.Transform().Position();
    Host::Tween second = Host::Tween::Path(obj.Transform(), {{1, 0, 0}, {2, 0, 0}}, 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    scene.RunFor(1.1f);
    EXPECT_NEAR(obj.Transform().Position().x, from.x + 2, 1e-4);
    EXPECT_NEAR(obj.Transform().Position().y, from.y, 1e-4);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(obj.GetComponent<Host::TweenRunner>()->Count(), 0);
}

TEST(Tween, RunsOnScaledTime) {
    Host::TestScene scene;
    auto& obj = scene.Create("Mover");
    Host::Tween::Move(obj.Transform(), {10, 0, 0}, 1);
    scene.RunFor(0.25f);
    // At scale 0 a full second passes without progress, so x stays at 2.5. At scale 2 the next
    // 0.25 s counts as 0.5 s and adds 5, which makes 7.5.
    scene.GetEngine().TimeScale(0);
    scene.RunFor(1);
    EXPECT_NEAR(obj.Transform().Position().x, 2.5f, 1e-3);
    scene.GetEngine().TimeScale(2);
    scene.RunFor(0.25f);
    EXPECT_NEAR(obj.Transform().Position().x, 7.5f, 1e-3);
}

TEST(Tween, PauseResumeAndKill) {
    Host::TestScene scene;
    auto& obj = scene.Create("Mover");
    bool completed = false;
    Host::Tween t = Host::Tween::Move(obj.Transform(), {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    scene.RunFor(0.25f);
    // Time spent paused must not be caught up later: a quarter second before and another after the
    // pause make x = 5, although a whole second has gone by.
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    scene.RunFor(0.5f);
    EXPECT_NEAR(obj.Transform().Position().x, 2.5f, 1e-3);
    t.Resume();
    scene.RunFor(0.25f);
    EXPECT_NEAR(obj.Transform().Position().x, 5, 1e-3);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    // Longer than the time the tween had left, so one that was still alive would reach 10 and call
    // the completion.
    scene.RunFor(1);
    EXPECT_NEAR(obj.Transform().Position().x, 5, 1e-3);
    EXPECT_FALSE(completed);
}

TEST(Tween, DiesWithItsTargetWithoutCompleting) {
    Host::TestScene scene;
    auto& obj = scene.Create("Mover");
    bool completed = false;
    Host::Tween t =
        Host::Tween::Move(obj.Transform(), {10, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    scene.Step();
    scene.GetEngine().Destroy(obj);
    // `obj` must not be used after this step; only the handle `t` is asked, and it has to answer
    // for a tween whose target is gone.
    scene.Step();
    EXPECT_FALSE(t.IsActive());
    scene.RunFor(1);
    EXPECT_FALSE(completed);
}

TEST(Tween, ACompletionCanStartTheNextTween) {
    Host::TestScene scene;
    auto& obj = scene.Create("Mover");
    Host::Transform& tr = obj.Transform();
    // The second move starts inside the first one's callback, while the runner is still dealing
    // with the tween that ended. Both take 0.5 s, so 1.1 s covers the pair, and the runner must
    // then be empty.
    Host::Tween::Move(tr, {1, 0, 0}, 0.5f).OnComplete([&tr] { Host::Tween::Move(tr, {1, 1, 0}, 0.5f); });
    scene.RunFor(1.1f);
    EXPECT_NEAR(tr.Position().x, 1, 1e-4);
    EXPECT_NEAR(tr.Position().y, 1, 1e-4);
    EXPECT_EQ(obj.GetComponent<Host::TweenRunner>()->Count(), 0);
}

TEST(Tween, KillAllStopsEveryTweenOfAnObject) {
    Host::TestScene scene;
    auto& obj = scene.Create("Mover");
    Host::Tween a = Host::Tween::MoveX(obj.Transform(), 3, 1);
    Host::Tween b = Host::Tween::MoveY(obj.Transform(), 3, 1);
    // The return value is the number of tweens stopped, here the one on x and the one on y.
    EXPECT_EQ(Host::Tween::KillAll(obj.Transform()), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST(TweenPath, PlaysItsPointsFromWhereTheObjectStands) {
    Host::TestScene scene;
    auto& obj = scene.Create("Platform");
    obj.Transform().Position({0, 1, 0});
    auto& path = obj.AddComponent<Host::TweenPath>();
    path.points = {{0, 2, 0}};
    path.duration = 1;
    path.loopType = Host::LoopType::Yoyo;
    path.playOnStart = true;
    scene.Step(); // starts
    scene.RunFor(1.5f);
    // The point is an offset, so y travels from 1 to 3. After 1.5 s the yoyo is half way back, at
    // 2; an absolute point would give 1.5.
    EXPECT_NEAR(obj.Transform().Position().y, 2, 1e-2);
    EXPECT_TRUE(path.Current().IsPlaying());
}

} // namespace
