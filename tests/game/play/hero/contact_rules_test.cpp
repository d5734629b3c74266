// What each thing the hero runs into does to him, by his protection: one row per kind of
// contact and protection, with real enemies, shots and hazards placed beside the hero.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/play/enemies/enemy_bullet.hpp"
#include "game/play/enemies/enemy_movement.hpp"
#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "game/play/hazards/inaminate_icicle.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "support/torvik_fixture.hpp"

namespace GameTest {
namespace {

// Builds a hero, puts one real object on top of him and checks what the contact changed. A Row
// pairs a Kind and a Guard with the expected Outcome; the parameterised test gives the hero his
// protection, lets a second pass, has Place build the other object and steps the scene once. The
// Outcome is then compared with the hero, the bar, the score, the sounds and the pooled effects,
// and survivors run another 0.3 s to show whether they bounced.
enum class Kind { Walker, Shot, Rock, Fire, Boulder, Icicle };
enum class Guard { None, SkateBoard, Fairy };
enum class Effect { None, AtHero, AtOther };

struct Outcome {
    bool death;
    int barsLost;
    bool bounce;
    bool otherGone;
    int points;
    Effect effect;      // one pooled "Explosion", and where
    // A null sound skips the check, as in kDies.
    const char* sound;  // the one-shot the contact plays (death rows: checked by the popup)
};

struct Row {
    Kind kind;
    Guard guard;
    Outcome expect;
};

std::string RowName(const Row& row) {
    // Both tables are indexed by enum value, so their order must follow Kind and Guard. A Rock row
    // with Fairy becomes "RockWithFairy".
    static constexpr const char* kKind[] = {"Walker", "Shot", "Rock", "Fire", "Boulder", "Icicle"};
    static constexpr const char* kGuard[] = {"Unprotected", "OnSkateBoard", "WithFairy"};
    return std::string(kKind[static_cast<int>(row.kind)]) + kGuard[static_cast<int>(row.guard)];
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace; failures
// then show the row name instead of raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << RowName(row);
}

// Unprotected death costs no segments and leaves the other object in place, with no explosion.
constexpr Outcome kDies{true, 0, false, false, 0, Effect::None, nullptr};
// The skateboard takes the hit: 2 segments, a bounce, and the thing goes.
constexpr Outcome kBoardOnEnemy{false, 2, true, true, 0, Effect::AtHero, "torvik_enemy_die"};
// Differs from the enemy case only in where the explosion appears: at the hazard instead of at the
// hero.
constexpr Outcome kBoardOnHazard{false, 2, true, true, 0, Effect::AtOther, "torvik_enemy_die"};
// The 50 points are not the object's own score: Place gives walkers and hazards 100, and the total
// must still be 50.
constexpr Outcome kFairy{false, 0, false, true, 50, Effect::AtHero, "torvik_stone"};
// The rock is the one kind that does not kill an unprotected hero; he loses 2 segments and
// bounces, and the rock stays.
constexpr Outcome kRockHurts{false, 2, true, false, 0, Effect::None, "torvik_stone"};

class ContactRules : public HeroTest, public testing::WithParamInterface<Row> {
protected:
    // The offset also separates AtHero from AtOther: 0.3 and 0.2 are far beyond the 0.001
    // tolerance of the effect check.
    static constexpr Host::Vector3 kBeside{0.3f, 0.2f, 0}; // overlapping the hero, not on his point

    ContactRules() {
        const std::filesystem::path game = TORVIK_ASSETS_DIR;
        // With no copy options, copy_file throws if the target exists, so the asset root must not
        // hold this template yet. The Shot rows spawn by the same name, "corba_bullet".
        std::filesystem::copy_file(game / "resources" / "corba_bullet.template.json",
                                   std::filesystem::path(assets_.Root()) / "resources" / "corba_bullet.template.json");
    }

    // The thing of `kind` as a level has it, at `at`.
    Host::GameObject& Place(Kind kind, Host::Vector3 at) {
        // Shots come from the pool and return here; the other kinds are assembled by hand below.
        if (kind == Kind::Shot) {
            EnemyBullet* shot = Pelmora::PoolUtils::Spawn<EnemyBullet>(std::string_view("corba_bullet"), at);
            EXPECT_NE(shot, nullptr);
            return shot->GameObject();
        }
        engine_.BeginBatch();
        auto& o = scene_.Create("Other");
        o.Transform().Position(at);
        o.AddComponent<Host::BoxCollider2D>().Size({0.8f, 0.8f});
        o.AddComponent<Host::Rigidbody2D>().BodyType(Host::RigidbodyType2D::Kinematic);
        if (kind == Kind::Walker) {
            o.Tag(Tags::Enemy);
            o.Layer(3);
            o.AddComponent<EnemyMovement>().score = 100;
        } else {
            o.Tag(Tags::Inaminate);
            InaminateObjectBase* hazard = nullptr;
            switch (kind) {
            case Kind::Rock: hazard = &o.AddComponent<InaminateRock>(); break;
            case Kind::Fire: hazard = &o.AddComponent<InaminateFire>(); break;
            case Kind::Boulder: hazard = &o.AddComponent<InaminateBoulder>(); break;
            // Only Icicle reaches the default, since Walker and Shot are handled before the
            // switch.
            default: hazard = &o.AddComponent<InaminateIcicle>(); break;
            }
            hazard->score = 100;
        }
        engine_.EndBatch();
        return o;
    }
};

TEST_P(ContactRules, OutcomeByKindAndProtection) {
    const Row row = GetParam();
    const Outcome& want = row.expect;
    MakeHero();
    if (row.guard == Guard::SkateBoard) hero_->Skateboard();
    if (row.guard == Guard::Fairy) hero_->LumifaeFairy();
    RunFor(1); // the item sound is over
    // Taken before the contact, because a bounce moves the hero while the effect is expected where
    // he stood.
    const Host::Vector3 heroAt = hero_->Transform().Position();
    const Host::Vector3 otherAt{heroAt.x + kBeside.x, heroAt.y + kBeside.y, 0};
    // The contact may destroy the object, so it is held by a Ref that can be tested afterwards
    // instead of a plain reference.
    Host::Ref<Host::GameObject> other = &Place(row.kind, otherAt);

    Step();

    EXPECT_EQ(hero_->IsDeath(), want.death);
    EXPECT_EQ(Popups(), want.death ? 1 : 0);
    if (want.death) {
        EXPECT_TRUE(anim_->IsCurrentState("DEATH"));
    }
    EXPECT_EQ(bars_->bars, kBars - want.barsLost);
    EXPECT_EQ(score_->totalScore(), want.points);
    // The skateboard is used up by whatever it absorbs, and kept by the fairy.
    EXPECT_EQ(hero_->IsSkateBoard(), false);
    if (row.guard == Guard::SkateBoard) {
        EXPECT_FALSE(body_.character->OverrideState().has_value());
        EXPECT_EQ(store_.GetInt("ska"), 0);
    }
    // A cleared Ref and an object still marked as being destroyed both count as gone.
    EXPECT_EQ(!other || other->IsDestroying(), want.otherGone);
    if (want.sound) {
        EXPECT_EQ(Playing(want.sound), 1) << want.sound;
    }

    const auto effects = Spawned("Explosion");
    // This must be an ASSERT, as effects[0] is read next and an empty list has no such element.
    ASSERT_EQ(effects.size(), want.effect == Effect::None ? 0u : 1u);
    if (want.effect != Effect::None) {
        const Host::Vector3 where = want.effect == Effect::AtHero ? heroAt : otherAt;
        const Host::Vector3 got = effects[0]->Transform().Position();
        EXPECT_NEAR(got.x, where.x, 1e-3f);
        EXPECT_NEAR(got.y, where.y, 1e-3f);
    }

    if (!want.death) {
        RunFor(0.3f);
        // Comparing with want.bounce tests both directions: a board row must end more than 0.3
        // above the starting feet height, and a fairy row must not.
        EXPECT_EQ(body_.FeetY() > kFeet.y + 0.3f, want.bounce) << "feet at " << body_.FeetY();
        EXPECT_FALSE(hero_->IsDeath());
    }
}

// Six kinds times three guards give 18 rows, and a new Kind needs three more. The generated names
// must be unique, which holds while no kind and guard pair is repeated.
INSTANTIATE_TEST_SUITE_P(
    Hero, ContactRules,
    testing::Values(Row{Kind::Walker, Guard::None, kDies}, Row{Kind::Walker, Guard::SkateBoard, kBoardOnEnemy},
                    Row{Kind::Walker, Guard::Fairy, kFairy},
                    Row{Kind::Shot, Guard::None, kDies}, Row{Kind::Shot, Guard::SkateBoard, kBoardOnEnemy},
                    Row{Kind::Shot, Guard::Fairy, kFairy},
                    Row{Kind::Rock, Guard::None, kRockHurts}, Row{Kind::Rock, Guard::SkateBoard, kBoardOnHazard},
                    Row{Kind::Rock, Guard::Fairy, kFairy},
                    Row{Kind::Fire, Guard::None, kDies}, Row{Kind::Fire, Guard::SkateBoard, kBoardOnHazard},
                    Row{Kind::Fire, Guard::Fairy, kFairy},
                    Row{Kind::Boulder, Guard::None, kDies}, Row{Kind::Boulder, Guard::SkateBoard, kBoardOnHazard},
                    Row{Kind::Boulder, Guard::Fairy, kFairy},
                    Row{Kind::Icicle, Guard::None, kDies}, Row{Kind::Icicle, Guard::SkateBoard, kBoardOnHazard},
                    Row{Kind::Icicle, Guard::Fairy, kFairy}),
    [](const testing::TestParamInfo<Row>& info) { return RowName(info.param); });

} // namespace
} // namespace GameTest
