// The path camera: curves from control points, following the hero, several paths, the path
// triggers and the area that wakes what lies ahead.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/character.hpp"
#include "framework/support/character_fixture.hpp"
#include "game/play/camera/camera_controller.hpp"
#include "game/play/camera/camera_enemy_and_boulder_action.hpp"
#include "game/play/camera/camera_fruit_action.hpp"
#include "game/play/camera/camera_script.hpp"
#include "game/play/camera/editor_setup.hpp"
#include "game/play/camera/trigger_change_path.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "game/play/items/item_fruit.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/render/camera.hpp"
#include "host/core/test_scene.hpp"
#include "support/temp_assets.hpp"

namespace {

using CameraPath::CameraScript;
using CameraPath::EditorSetup;
using Host::Vector3;

// Builds camera paths from control points and checks where the camera goes as the hero is moved.
// EditorSetup turns its child points into curves over x, stored in the CameraScript under the
// path's index; on each step the script reads the current path's curves at the hero's x and moves
// the camera toward the result. The fixture covers following, easing, path switching, path
// triggers and the trigger areas carried by the camera. Separate tests build their own scenes for
// bad setups, looking ahead, the plain follower and a level loaded from a template.
constexpr float kEps = 1e-4f;

void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Counts the calls to Movement(), which is how these tests see that the camera's area has woken an
// enemy.
struct WokenEnemy : EnemyBase {
    int woken = 0;
    void Movement() override { ++woken; }
    void Death() override { IsDeath = true; }
};

class PathCamera : public ::testing::Test {
protected:
    // The hero must carry the Player tag before the CameraScript is added: the script looks for
    // its target as it is added and switches itself off when there is none.
    PathCamera() {
        hero = &scene.Create("Character");
        hero->Tag("Player");
        Host::GameObject& cam = scene.Create("Main Camera");
        cam.Tag("MainCamera");
        view = &cam.AddComponent<Host::Camera>();
        camera = &cam.AddComponent<CameraScript>();
        cam.Transform().Position({0, 0, -10});
    }

    // A path of control points, built into the camera's curves.
    EditorSetup& Path(int index, const std::vector<Vector3>& points) {
        // The points must be children, and the index must be set, before AddCurves() reads them.
        // The camera that receives the curves is found by its MainCamera tag.
        Host::GameObject& obj = scene.Create("Path" + std::to_string(index));
        for (Vector3 p : points) scene.Create("Point", &obj.Transform()).Transform().Position(p);
        auto& setup = obj.AddComponent<EditorSetup>();
        setup.pathIndex = index;
        setup.AddCurves();
        return setup;
    }
    void HeroAt(Vector3 p) { hero->Transform().Position(p); }
    Vector3 CameraPos() const { return camera->Transform().Position(); }
    // The camera arrives in one step.
    void Snappy() { camera->movementSetup.followSpeed = 1000; }

    // Declared before the scene, so it is already listening when the fixture's constructor runs
    // and it outlives the scene.
    Host::LogCapture log;
    Host::TestScene scene;
    Host::GameObject* hero = nullptr;
    Host::Camera* view = nullptr;
    CameraScript* camera = nullptr;
};

// At hero x 5, halfway along the path, y is halfway from 1 to 3 and z halfway from -10 to -12,
// giving 2 and -11. At 2.5, a quarter of the way, they are 1.5 and -10.5. Beyond either end the
// camera's x still follows the hero while y and z keep the end values. The view size is the
// camera's z with its sign turned.
TEST_F(PathCamera, FollowsTheCurvesAndHoldsTheEndValuesOutsideThem) {
    Path(0, {{0, 1, -10}, {10, 3, -12}});
    Snappy();
    struct Case { float heroX; Vector3 want; };
    for (Case c : {Case{5, {5, 2, -11}}, {-5, {-5, 1, -10}}, {20, {20, 3, -12}}, {2.5f, {2.5f, 1.5f, -10.5f}}}) {
        HeroAt({c.heroX, 7, 0}); // the hero's height does not matter on a path
        scene.Step();
        ExpectNear(camera->desiredPosition, c.want);
        ExpectNear(CameraPos(), c.want);
        EXPECT_NEAR(view->orthographicSize, -c.want.z, kEps) << c.heroX;
    }
}

TEST_F(PathCamera, EasesTowardTheDesiredPositionByFollowSpeed) {
    Path(0, {{0, 1, -10}, {10, 3, -12}});
    HeroAt({5, 0, 0});
    scene.Step();
    // The default follow speed is 2.5, so one frame of 1/60 s closes about 4% of the gap: x goes
    // from 0 to about 0.21. The remaining gap shrinks by the same share each frame, and after five
    // seconds it is lost in the tolerance.
    float k = 2.5f * Host::Engine::kHeadlessFrame;
    ExpectNear(CameraPos(), Vector3{0, 0, -10} + (Vector3{5, 2, -11} - Vector3{0, 0, -10}) * k);
    scene.RunFor(5);
    ExpectNear(CameraPos(), {5, 2, -11}, 1e-3f);
    EXPECT_NEAR(view->orthographicSize, 11, 1e-3f);
}

TEST_F(PathCamera, SizeOffsetAndUninvertedValues) {
    Path(0, {{0, 0, -10}});
    Snappy();
    // The size is z plus the offset, -10 + 1.5 = -8.5, and with the second option false its sign
    // is not turned.
    camera->orthographicOptions = {1.5f, false};
    scene.Step();
    EXPECT_NEAR(view->orthographicSize, -8.5f, kEps);
}

TEST_F(PathCamera, FixedOffsetModeIgnoresThePath) {
    Snappy();
    camera->movementSetup.followMode = CameraPath::FollowMode::FixedOffset;
    camera->movementSetup.fixedOffset = {1, 2, -7};
    // No path is built here. The target is the hero's position plus the offset, so unlike on a
    // path the hero's height counts: 4 + 1, 3 + 2 and 0 - 7.
    HeroAt({4, 3, 0});
    scene.Step();
    ExpectNear(CameraPos(), {5, 5, -7});
}

TEST_F(PathCamera, FixedXNeverMovesBackLeft) {
    Path(0, {{-50, 0, -10}, {50, 0, -10}});
    Snappy();
    camera->IsFixedX = true;
    HeroAt({6, 0, 0});
    scene.Step();
    EXPECT_NEAR(CameraPos().x, 6, kEps);
    // With x fixed, a hero walking back leaves the camera at 6, and it moves again once he passes
    // that point.
    for (float x : {4.f, 1.f, 5.9f, 6.f}) { // left of the camera, then back up to it
        HeroAt({x, 0, 0});
        scene.Step();
        EXPECT_NEAR(CameraPos().x, 6, kEps) << x;
    }
    HeroAt({6.5f, 0, 0});
    scene.Step();
    EXPECT_NEAR(CameraPos().x, 6.5f, kEps);
}

TEST_F(PathCamera, StaysStillOnceStopped) {
    Path(0, {{0, 1, -10}, {10, 3, -12}});
    Snappy();
    HeroAt({2, 0, 0});
    scene.Step();
    Vector3 stopped = CameraPos();
    camera->StopCamera();
    // The hero ends near x 4.9 and y -14.5, so a camera that still followed would have left x 2.
    for (int i = 0; i < 30; ++i) { // the hero dies and falls
        HeroAt({2 + 0.1f * static_cast<float>(i), -0.5f * static_cast<float>(i), 0});
        scene.Step();
    }
    ExpectNear(CameraPos(), stopped);
}

TEST_F(PathCamera, EveryPathIsKeptWhateverOrderTheSetupsBuildIn) {
    for (bool upperFirst : {true, false}) {
        // The curves are cleared so that the second round builds from nothing again. With path 1
        // built first, the list has to make room for index 0 before that path has any points, and
        // building path 0 afterwards must not disturb path 1.
        camera->yCurve.clear();
        camera->zCurve.clear();
        camera->rotationCurve.clear();
        std::vector<Vector3> lower{{0, 1, -10}, {10, 1, -10}};
        std::vector<Vector3> upper{{0, 20, -8}, {10, 30, -8}};
        if (upperFirst) {
            Path(1, upper);
            Path(0, lower);
        } else {
            Path(0, lower);
            Path(1, upper);
        }
        ASSERT_EQ(camera->yCurve.size(), 2u);
        EXPECT_NEAR(camera->yCurve[0].Evaluate(5), 1, kEps) << upperFirst;
        EXPECT_NEAR(camera->yCurve[1].Evaluate(5), 25, kEps) << upperFirst;
        EXPECT_NEAR(camera->zCurve[1].Evaluate(5), -8, kEps) << upperFirst;
        EXPECT_EQ(camera->rotationCurve[1].Length(), 2) << upperFirst;
    }
    // Building a path again replaces only that path.
    Path(0, {{0, 4, -10}});
    EXPECT_NEAR(camera->yCurve[0].Evaluate(5), 4, kEps);
    EXPECT_NEAR(camera->yCurve[1].Evaluate(5), 25, kEps);
}

TEST_F(PathCamera, AMissingPathHoldsTheCameraWhereItIs) {
    Snappy();
    scene.Step(); // no path at all
    ExpectNear(CameraPos(), {0, 0, -10});
    Path(2, {{0, 5, -10}}); // paths 0 and 1 exist now, empty
    // Indices 0 and 1 have empty curves, while 3 and -1 lie outside the list. In all four cases
    // the camera must stay put, although the hero has moved.
    for (int index : {0, 1, 3, -1}) {
        camera->actualPathIndex = index;
        HeroAt({4, 4, 0});
        scene.Step();
        ExpectNear(CameraPos(), {0, 0, -10});
    }
    camera->actualPathIndex = 2;
    scene.Step();
    // A path with a single point gives the same y and z everywhere, so only x comes from the hero.
    ExpectNear(CameraPos(), {4, 5, -10});
}

TEST_F(PathCamera, SwitchingToPathOneSnapsBesideTheHeroThenFollowsThatPath) {
    // The sky passage lifts the hero to the upper area and switches to path 1.
    Path(0, {{0, 0, -10}, {40, 0, -10}});
    Path(1, {{0, 20, -9}, {40, 24, -9}});
    Snappy();
    HeroAt({10, 0, 0});
    scene.Step();
    ExpectNear(CameraPos(), {10, 0, -10});

    // Back to slow following, so that the jump made by SetPathIndex() can be told apart from
    // ordinary movement: it is checked before any step has run.
    camera->movementSetup.followSpeed = 2.5f;
    HeroAt({20, 21, 0});
    camera->SetPathIndex(1);
    EXPECT_EQ(camera->actualPathIndex, 1);
    // One unit to the left of the hero, at his height and at depth -10. From there the camera
    // eases to path 1 at x 20, where y is halfway from 20 to 24 and z is -9.
    ExpectNear(CameraPos(), {19, 21, -10});
    scene.RunFor(6);
    ExpectNear(CameraPos(), {20, 22, -9}, 1e-3f);
}

TEST_F(PathCamera, ControlPointsSharingAnXAddOneKeyAndTheFirstWins) {
    // Two points share x 4. The first gives that key its values 2 and -11, and the later 9 and -19
    // are dropped. The extra point stays as a child object; it just adds no key.
    EditorSetup& setup = Path(0, {{0, 1, -10}, {4, 2, -11}, {4, 9, -19}, {8, 3, -12}});
    EXPECT_EQ(camera->yCurve[0].Length(), 3);
    EXPECT_NEAR(camera->yCurve[0].Evaluate(4), 2, kEps);
    EXPECT_NEAR(camera->zCurve[0].Evaluate(4), -11, kEps);
    EXPECT_EQ(setup.Transform().ChildCount(), 4);
}

TEST_F(PathCamera, OneOrderingPassMovesALatePointOnePlaceEarlier) {
    // Each point has y equal to x, so curves in the right order form the straight line y = x,
    // which the last two checks sample.
    EditorSetup& setup = Path(0, {{0, 0, -10}, {6, 6, -10}, {2, 2, -10}, {1, 1, -10}});
    std::vector<float> xs;
    for (Host::Transform* t : setup.Transform().Children()) xs.push_back(t->Position().x);
    // A single pass, not a sort: 2 goes before 6, then 1 before 6.
    EXPECT_EQ(xs, (std::vector<float>{0, 2, 1, 6}));
    // The curves are ordered by time whatever the child order.
    EXPECT_NEAR(camera->yCurve[0].Evaluate(1.5f), 1.5f, kEps);
    EXPECT_NEAR(camera->yCurve[0].Evaluate(4), 4, kEps);
}

TEST(CurveLinear, TangentsAreTheNeighbouringSlopesSoSegmentsAreStraight) {
    // The tangents start at 5 to show that they are overwritten. The slopes are (4 - 0) / 2 = 2
    // and (1 - 4) / 1 = -3, and the outer sides of the first and last keys get 0. A segment whose
    // two tangents equal its slope is a straight line, so at 2.25 the value is 4 - 0.75 = 3.25.
    Host::AnimationCurve curve({{0, 0, 5, 5}, {2, 4, 5, 5}, {3, 1, 5, 5}});
    EditorSetup::SetCurveLinear(curve);
    struct Tangents { float in, out; };
    std::vector<Tangents> want{{0, 2}, {2, -3}, {-3, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(curve.keys[i].inTangent, want[i].in) << i;
        EXPECT_FLOAT_EQ(curve.keys[i].outTangent, want[i].out) << i;
    }
    for (float t : {0.5f, 1.f, 1.5f})
        EXPECT_NEAR(curve.Evaluate(t), 2 * t, kEps);
    EXPECT_NEAR(curve.Evaluate(2.25f), 3.25f, kEps);
    Host::AnimationCurve empty;
    EditorSetup::SetCurveLinear(empty); // nothing to do, nothing to break
    EXPECT_EQ(empty.Length(), 0);
}

// The control points are needed just to build the curves. After two steps the setup object is
// gone, and the camera works from its own copy of the path.
TEST_F(PathCamera, TheSetupGoesAwayOnceTheLevelPlaysAndTheCurvesStay) {
    Path(0, {{0, 1, -10}, {10, 3, -12}});
    scene.Step(2);
    EXPECT_EQ(scene.GetEngine().Find("Path0"), nullptr);
    EXPECT_NEAR(camera->yCurve[0].Evaluate(5), 2, kEps);
}

TEST(PathCameraSetup, MisconfigurationsWarnAndBuildOrFollowNothing) {
    Host::LogCapture log;
    Host::TestScene scene;
    {
        Host::GameObject& points = scene.Create("Rails");
        scene.Create("Point", &points.Transform());
        points.AddComponent<EditorSetup>().AddCurves();
        EXPECT_EQ(log.Count("Rails: You need to set an object with the camera script or put the script in a object tagged as MainCamera"), 1);
    }
    // This camera has no MainCamera tag and there is no Player yet, so the script finds no target
    // and disables itself.
    Host::GameObject& cam = scene.Create("Camera");
    auto& alone = cam.AddComponent<CameraScript>();
    EXPECT_EQ(log.Count("You need to have an object tagged as Player or set the target manually, script deactived"), 1);
    EXPECT_FALSE(alone.Enabled());

    scene.Create("Hero").Tag("Player");
    // A target without a character is a lesser fault: the script stays on and merely cannot look
    // ahead.
    auto& blind = scene.Create("Camera 2").AddComponent<CameraScript>();
    EXPECT_TRUE(blind.Enabled());
    EXPECT_EQ(log.Count("No CharacterController found in the target object, camera won't be able to look forward the target moving direction"), 1);
}

TEST(PathCameraLookAhead, LooksAheadOfAWalkingHeroUpToTheMaximum) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The floor is 200 tiles long so that the hero does not walk off its end during the eight
    // seconds below.
    TestSupport::BuildRows(engine, {std::string(200, '#')});
    auto hero = TestSupport::MakeCharacter(engine, {5, 1});
    hero.object->Tag("Player");
    Host::GameObject& cam = scene.Create("Main Camera");
    cam.Tag("MainCamera");
    auto& camera = cam.AddComponent<CameraScript>();
    EXPECT_EQ(camera.target.Get(), &hero.object->Transform());

    scene.RunFor(0.5f);
    EXPECT_FLOAT_EQ(camera.actualXOffset, 0); // standing still
    hero.input->horizontal = 1;
    // Sampled early to show that the offset grows gradually instead of jumping to its final value.
    scene.RunFor(0.2f);
    float early = camera.actualXOffset;
    EXPECT_GT(early, 0);
    scene.RunFor(8);
    float vx = hero.character->Velocity().x;
    ASSERT_GT(vx, 0);
    // The offset settles at twice the walking speed, capped at 2.5, so any speed above 1.25
    // reaches the cap.
    EXPECT_NEAR(camera.actualXOffset, std::min(vx * 2, 2.5f), 0.05f);
    EXPECT_GT(camera.actualXOffset, early);
}

// The sides a collider can be on as it meets a path trigger at the origin.
TEST_F(PathCamera, PathTriggersPickTheFirstOptionMatchingTheSideOfTheCollider) {
    using CameraPath::PathOption;
    using CameraPath::PlayerSide;
    using CameraPath::WhenCall;
    Host::GameObject& area = scene.Create("Change");
    area.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    auto& trigger = area.AddComponent<CameraPath::TriggerChangePath>();
    // The order matters: at (0.6, 0.4) both Up and Right fit, and Up wins with path 3 because it
    // is listed first. No option covers the lower side, so a hero coming from below leaves the
    // path at 0.
    trigger.pathOptions = {PathOption{PlayerSide::Up, 3}, PathOption{PlayerSide::Right, 1}, PathOption{PlayerSide::Left, 2}};
    auto& body = hero->AddComponent<Host::BoxCollider2D>();
    body.IsTrigger(true);
    body.Size({0.5f, 0.5f});
    Host::Vector3 away{30, 30, 0};

    struct Case { WhenCall when; Vector3 at; const char* tag; int want; };
    for (Case c : {Case{WhenCall::Enter, {0.6f, 0, 0}, "Player", 1}, {WhenCall::Enter, {-0.6f, 0, 0}, "Player", 2},
                   {WhenCall::Enter, {0.6f, 0.4f, 0}, "Player", 3}, {WhenCall::Enter, {0, -0.4f, 0}, "Player", 0},
                   {WhenCall::Enter, {0.6f, 0, 0}, "Enemy", 0}, {WhenCall::Exit, {0.6f, 0, 0}, "Player", 1}}) {
        // The hero is parked far away first, so that each case begins with a fresh entry. The path
        // index is reset after that move, since leaving the trigger could itself have changed it.
        HeroAt(away);
        scene.Step(3); // at least one physics step
        camera->actualPathIndex = 0;
        trigger.whenCall = c.when;
        hero->Tag(c.tag);
        HeroAt(c.at);
        scene.Step(3);
        if (c.when == WhenCall::Exit) {
            EXPECT_EQ(camera->actualPathIndex, 0) << "entering a leave trigger";
            HeroAt({c.at.x + 0.5f, c.at.y, 0}); // leaves on the same side
            scene.Step(3);
        }
        EXPECT_EQ(camera->actualPathIndex, c.want) << c.at.x << "," << c.at.y << " " << c.tag;
    }
}

TEST_F(PathCamera, TheCarriedAreaWakesBouldersAndEnemiesItReaches) {
    Path(0, {{0, 0, -10}, {100, 0, -10}});
    Snappy();
    Host::GameObject& area = scene.Create("EnemyArea", &camera->Transform());
    // The area is a child of the camera and moves along with it. With the hero at x 5 its centre
    // is at 13, at 12 it is on the boulder at 20, and at 32 it is on the enemy at 40.
    area.Transform().LocalPosition({8, 0, 0}); // ahead of the view
    area.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    area.AddComponent<CameraPath::CameraEnemyAndBoulderAction>();

    Host::GameObject& rock = scene.Create("Boulder");
    rock.Transform().Position({20, 0, 0});
    auto& rockBody = rock.AddComponent<Host::Rigidbody2D>();
    // The boulder starts kinematic and so stays where it is; waking it sets IsMove and hands its
    // body over to the physics.
    rockBody.IsKinematic(true);
    rockBody.GravityScale(0);
    rock.AddComponent<Host::BoxCollider2D>();
    auto& boulder = rock.AddComponent<InaminateBoulder>();

    Host::GameObject& foe = scene.Create("Enemy");
    foe.Transform().Position({40, 0, 0});
    foe.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    auto& enemy = foe.AddComponent<WokenEnemy>();

    HeroAt({5, 0, 0});
    scene.Step(3);
    EXPECT_FALSE(boulder.IsMove);
    EXPECT_TRUE(rockBody.IsKinematic());
    EXPECT_EQ(enemy.woken, 0);

    HeroAt({12, 0, 0}); // the area now reaches the boulder
    scene.Step(3);
    EXPECT_TRUE(boulder.IsMove);
    EXPECT_FALSE(rockBody.IsKinematic());
    EXPECT_EQ(enemy.woken, 0);

    HeroAt({32, 0, 0});
    scene.Step(3);
    // The area overlaps the enemy for several frames, yet Movement() is called once, on entry.
    EXPECT_EQ(enemy.woken, 1);
}

TEST_F(PathCamera, TheFruitAreaSitsOnTheLeftByTheScreenShape) {
    Host::GameObject& holder = scene.Create("Fruit", &camera->Transform());
    Host::GameObject& box = scene.Create("FruitArea", &holder.Transform());
    auto& fruit = holder.AddComponent<CameraPath::CameraFruitAction>();
    fruit.col = &box.Transform();
    scene.Step();
    float ratio = static_cast<float>(Host::Screen::Width()) / static_cast<float>(Host::Screen::Height());
    EXPECT_FLOAT_EQ(fruit.ratio, ratio);
    // The shift to the left grows with the screen's width relative to its height; on a 16:9 screen
    // it is about -8.9.
    ExpectNear(box.Transform().LocalPosition(), {-5 * ratio, 0, 0});
}

TEST_F(PathCamera, FruitIsShownOnlyOnceTheFruitAreaReachesIt) {
    // The play scene's arrangement: a kinematic holder carrying the area, under the camera.
    camera->Transform().Position({0, 0, -5});
    Host::GameObject& holder = scene.Create("FruitAction", &camera->Transform());
    holder.AddComponent<Host::Rigidbody2D>().BodyType(Host::RigidbodyType2D::Kinematic);
    Host::GameObject& box = scene.Create("FruitArea", &holder.Transform());
    auto& area = box.AddComponent<Host::BoxCollider2D>();
    // On a 16:9 screen the area is 35.6 wide and centred about 8.9 left of the camera, so its
    // right edge lies about 8.9 to the right. That covers the fruit at 5 but not the one at 30,
    // until the camera moves to 25 and the edge to about 33.9. No path is built, so the camera
    // stays where the test puts it.
    area.Size({4 * 8.9f, 14});
    area.IsTrigger(true);
    holder.AddComponent<CameraPath::CameraFruitAction>().col = &box.Transform();
    auto fruitAt = [&](float x) {
        Host::GameObject& o = scene.Create("Fruit");
        o.Transform().Position({x, 0, 0});
        auto& collider = o.AddComponent<Host::BoxCollider2D>();
        collider.Size({0.5f, 0.5f});
        collider.IsTrigger(true);
        // Fruit starts hidden, so a visible sprite later on means that the area has reached it.
        o.AddComponent<Host::SpriteRenderer>().Enabled(false);
        o.AddComponent<ItemFruit>();
        return o.GetComponent<Host::SpriteRenderer>();
    };
    Host::SpriteRenderer* near = fruitAt(5);
    Host::SpriteRenderer* far = fruitAt(30);
    scene.Step(2);
    EXPECT_TRUE(near->Enabled());
    EXPECT_FALSE(far->Enabled());
    camera->Transform().Position({25, 0, -5});
    scene.Step(2);
    EXPECT_TRUE(far->Enabled());
}

TEST(PlainCameraFollower, EasesTowardTheCharacterFromBehind) {
    Host::TestScene scene;
    Host::GameObject& character = scene.Create("Character");
    character.Transform().Position({3, 2, 0});
    Host::GameObject& cam = scene.Create("Cam");
    auto& follow = cam.AddComponent<CameraController>();
    scene.Step();
    EXPECT_EQ(follow.target.Get(), &character.Transform());
    scene.RunFor(5);
    // The follower settles one unit to the right of the character, at the same height and 15 units
    // behind.
    ExpectNear(cam.Transform().Position(), {4, 2, -15}, 1e-3f);
}

// A level whose template carries two paths: the level flow builds both before the first frame
// and places the camera at the level's start.
TEST(PathCameraLevel, TheLevelFlowBuildsEveryPathAndPlacesTheCamera) {
    GameTest::TempAssets assets;
    // The template lists path 1 before path 0, so the curves must be filed by their index and not
    // by the order of the children.
    assets.Write("resources/Stage1_1.template.json", R"({"objects": [{"name": "Stage1_1",
        "components": [{"type": "LevelManager", "fields": {"cameraStartPosition": [3, 4, -2]}}],
        "children": [
          {"name": "Hero", "tag": "Player", "position": [3, 4, 0]},
          {"name": "Upper", "components": [{"type": "CameraPath::EditorSetup", "fields": {"pathIndex": 1}}],
           "children": [{"name": "P", "position": [0, 20, -9]}, {"name": "P", "position": [10, 30, -9]}]},
          {"name": "Lower", "components": [{"type": "CameraPath::EditorSetup", "fields": {"pathIndex": 0}}],
           "children": [{"name": "P", "position": [0, 1, -10]}, {"name": "P", "position": [10, 3, -12]}]}
        ]}]})");
    Host::TestScene scene(assets.Config());
    Host::GameObject& cam = scene.Create("Main Camera");
    cam.Tag("MainCamera");
    auto& camera = cam.AddComponent<CameraScript>(); // no hero yet: it switches itself off
    scene.Create("GameManager").AddComponent<GameManager>();
    // Checked before any step: adding the GameManager has already loaded the level and built both
    // paths.
    ASSERT_EQ(camera.yCurve.size(), 2u);
    EXPECT_NEAR(camera.yCurve[0].Evaluate(5), 2, kEps);
    EXPECT_NEAR(camera.yCurve[1].Evaluate(5), 25, kEps);
    scene.Step();
    // x and y come from cameraStartPosition, but the depth is -10 and not the -2 given there. The
    // path itself would ask for a y of 1.6 at x 3.
    ExpectNear(cam.Transform().Position(), {3, 4, -10});
}

} // namespace
