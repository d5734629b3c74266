/*
 * Checks the mapping between the animation states, their text names, their fixed numbers and their
 * positions in the list that All() returns. A lookup runs from state to name through AsString,
 * from name to state through FromString, and from state to position through IndexOf. The first
 * test holds these three against each other over the whole list. The later ones hold them against
 * values written out by hand, so a change made consistently on both sides of the mapping still
 * fails here.
 */
#include "framework/animation/animation_state_extensions.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace {

using Kinetra::AnimationState;
using Kinetra::AnimationStateExtensions;

TEST(AnimationStateNames, EveryStateHasItsOwnNameThatLeadsBackToIt) {
    auto all = AnimationStateExtensions::All();
    // The count is pinned, so adding or removing a state means changing this number as well as the
    // table of numbers below.
    ASSERT_EQ(all.size(), 152u);
    std::set<std::string> names;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& name = AnimationStateExtensions::AsString(all[i]);
        // An unknown value is given an empty name, so an empty one here would mean that a listed
        // state is missing from the name lookup.
        ASSERT_FALSE(name.empty());
        names.insert(name);
        EXPECT_EQ(AnimationStateExtensions::FromString(name), all[i]) << name;
        // IndexOf gives a signed int because -1 stands for an unlisted value, hence the cast of
        // the unsigned loop counter.
        EXPECT_EQ(AnimationStateExtensions::IndexOf(all[i]), static_cast<int>(i)) << name;
    }
    // The set drops duplicates, so two states sharing one name would leave it smaller than the
    // list.
    EXPECT_EQ(names.size(), all.size());
}

TEST(AnimationStateNames, NamesAreTheEnumeratorsAsWritten) {
    struct Case {
        AnimationState state;
        const char* name;
    };
    // Each element is spelled Case{...} because a list of bare braces would give the loop no
    // element type to deduce.
    for (auto [state, name] :
         {Case{AnimationState::NONE, "NONE"}, Case{AnimationState::IDLE, "IDLE"},
          Case{AnimationState::WALK, "WALK"}, Case{AnimationState::JUMP, "JUMP"},
          Case{AnimationState::FALL, "FALL"}, Case{AnimationState::ATTACK_WEILD3, "ATTACK_WEILD3"},
          Case{AnimationState::STAIRS_UP_TO_GROUND_LEFT, "STAIRS_UP_TO_GROUND_LEFT"},
          Case{AnimationState::CUSTOM_9, "CUSTOM_9"}})
        EXPECT_EQ(AnimationStateExtensions::AsString(state), name);
}

TEST(AnimationStateNames, EveryNameStandsForItsNumber) {
    // Scenes and saved animator parameters hold the numbers, so each one is fixed.
    struct Case {
        const char* name;
        int value;
    };
    // The numbers have gaps, so a number can't serve as a position: 152 states spread from -1 to
    // 10009.
    static const Case cases[] = {
        {"NONE", -1}, {"IDLE", 0}, {"IDLE_ARMED", 1}, {"IDLE_ALT0", 10}, {"IDLE_ALT1", 11},
        {"IDLE_ALT2", 12}, {"IDLE_BALANCE", 20}, {"WALK", 100}, {"SLIDE", 105}, {"SLIDE_DIR_CHANGE", 106},
        {"RUN", 110}, {"CROUCH", 120}, {"CROUCH_WALK", 130}, {"ROLL", 131}, {"CROUCH_SLIDE", 132},
        {"PUSH", 140}, {"PULL", 150}, {"STAIRS_UP", 160}, {"STAIRS_UP_RIGHT", 161},
        {"STAIRS_UP_RIGHT_IDLE", 162}, {"STAIRS_UP_LEFT", 163}, {"STAIRS_UP_LEFT_IDLE", 164},
        {"STAIRS_DOWN", 165}, {"STAIRS_DOWN_RIGHT", 166}, {"STAIRS_DOWN_RIGHT_IDLE", 167},
        {"STAIRS_DOWN_LEFT", 168}, {"STAIRS_DOWN_LEFT_IDLE", 169}, {"STAIRS_DOWN_TO_GROUND", 170},
        {"STAIRS_UP_TO_GROUND_RIGHT", 171}, {"STAIRS_UP_TO_GROUND_LEFT", 172}, {"JUMP", 200},
        {"JUMP_CROUCH", 201}, {"DOUBLE_JUMP", 205}, {"AIRBORNE", 210}, {"AIRBORNE_CROUCH", 211},
        {"FALL", 220}, {"FALL_CROUCH", 221}, {"JETPACK", 230}, {"FLY", 240}, {"FLOAT", 250}, {"GLIDE", 260},
        {"TELEPORT_JUMP", 270}, {"CLIMB_HOLD", 300}, {"CLIMB_UP", 310}, {"CLIMB_DOWN", 320},
        {"ROPE_CLIMB_HOLD", 330}, {"ROPE_CLIMB_UP", 340}, {"ROPE_CLIMB_DOWN", 350}, {"ROPE_SWING", 360},
        {"CLIMB_LEFT", 370}, {"CLIMB_RIGHT", 380}, {"WALL_CLING", 400}, {"WALL_SLIDE", 410},
        {"WALL_CLIMB_UP", 420}, {"WALL_CLIMB_DOWN", 430}, {"WALL_JUMP", 440}, {"WALL_RUN", 450},
        {"LEDGE_REACH", 500}, {"LEDGE_GRASP", 510}, {"LEDGE_HANG", 520}, {"LEDGE_FALL", 530},
        {"LEDGE_CLIMB", 540}, {"LEDGE_DONE", 550}, {"LEDGE_DISMOUNT", 560}, {"LEDGE_DISMOUNT_DONE", 570},
        {"SWIM", 600}, {"SWIM_STROKE", 610}, {"SWIM_ALT_0", 620}, {"SWIM_WALK", 630}, {"SWIM_ENTER", 640},
        {"SWIM_EXIT", 650}, {"GRAPPLE_THROW", 700}, {"GRAPPLE_THROW_45", 701}, {"GRAPPLE_THROW_90", 702},
        {"GRAPPLE_SWING", 710}, {"GRAPPLE_HANG", 720}, {"CEILING_HANG", 800}, {"CEILING_CLIMB", 810},
        {"CEILING_CLIMB_LAUNCH", 820}, {"RAIL_IDLE", 900}, {"RAIL_MOVE", 910}, {"STUNNED", 1000},
        {"HURT_NORMAL", 1001}, {"HURT_HIGH", 1002}, {"HURT_LOW", 1003}, {"HURT_BACK", 1004},
        {"HURT_OTHER_1", 1005}, {"HURT_OTHER_2", 1006}, {"HURT_OTHER_3", 1007}, {"ATTACK", 1500},
        {"ATTACK_PUNCH", 1501}, {"ATTACK_KICK", 1502}, {"ATTACK_SLASH", 1503}, {"ATTACK_STAB", 1504},
        {"ATTACK_AIR", 1505}, {"ATTACK_SHOOT", 1506}, {"ATTACK_SHOOT_UP", 1507}, {"ATTACK_THROW", 1508},
        {"ATTACK_CUSTOM0", 1550}, {"ATTACK_CUSTOM1", 1551}, {"ATTACK_CUSTOM2", 1552},
        {"ATTACK_CUSTOM3", 1553}, {"ATTACK_CUSTOM4", 1554}, {"ATTACK_WEILD0", 1560}, {"ATTACK_WEILD1", 1561},
        {"ATTACK_WEILD2", 1562}, {"ATTACK_WEILD3", 1563}, {"ATTACK_WEILD4", 1564}, {"POWER_BOMB", 1570},
        {"POWER_BOMB_CHARGE", 1571}, {"POWER_BOMB_LAND", 1572}, {"DEPLOY", 1600}, {"UNDEPLOY", 1601},
        {"HIDING", 1602}, {"DEATH", 2000}, {"GAME_OVER", 2100}, {"ACRO_HURDLE", 3001},
        {"ACRO_CAT_GRAB", 3002}, {"ACRO_LEDGE_CLIMB", 3003}, {"ACRO_DIVE", 3004}, {"ACRO_FRONT_FLIP", 3005},
        {"ACRO_BACK_FLIP", 3006}, {"ACRO_SIDE_FLIP", 3007}, {"ACRO_GAINER", 3008}, {"ACRO_VAULT", 3009},
        {"ACRO_SPIN", 3010}, {"ACRO_CUSTOM_0", 3100}, {"ACRO_CUSTOM_1", 3101}, {"ACRO_CUSTOM_2", 3102},
        {"ACRO_CUSTOM_3", 3103}, {"ACRO_CUSTOM_4", 3104}, {"GRAB", 4000}, {"GRAB_HIGH", 4001},
        {"GRAB_LOW", 4002}, {"PICKUP", 4003}, {"PICKUP_ALT", 4004}, {"PRESS", 4005}, {"INTERACTION_0", 4100},
        {"INTERACTION_1", 4101}, {"INTERACTION_2", 4102}, {"INTERACTION_3", 4103}, {"INTERACTION_4", 4104},
        {"CUSTOM_0", 10000}, {"CUSTOM_1", 10001}, {"CUSTOM_2", 10002}, {"CUSTOM_3", 10003},
        {"CUSTOM_4", 10004}, {"CUSTOM_5", 10005}, {"CUSTOM_6", 10006}, {"CUSTOM_7", 10007},
        {"CUSTOM_8", 10008}, {"CUSTOM_9", 10009},
    };
    // Equal sizes make the table cover the whole list, provided no row is repeated. A state added
    // without a row here fails at this line.
    ASSERT_EQ(std::size(cases), AnimationStateExtensions::All().size());
    for (const Case& c : cases) {
        const auto state = AnimationStateExtensions::FromString(c.name);
        // This has to stop the test, because reading an empty optional on the next line would be
        // undefined behaviour.
        ASSERT_TRUE(state.has_value()) << c.name;
        EXPECT_EQ(static_cast<int>(*state), c.value) << c.name;
        // The way back starts from the number in the table and not from the state just found, so
        // the two directions are checked independently.
        EXPECT_EQ(AnimationStateExtensions::AsString(static_cast<AnimationState>(c.value)), c.name);
    }
}

// 99 falls in the gap between IDLE_BALANCE (20) and WALK (100). The lowercase "walk" shows that
// lookup by name is case-sensitive.
TEST(AnimationStateNames, AValueThatIsNoStateHasNoName) {
    EXPECT_EQ(AnimationStateExtensions::AsString(static_cast<AnimationState>(99)), "");
    // This -1 is a position that means "not listed". It must not be read as NONE, whose number
    // happens to be -1 too.
    EXPECT_EQ(AnimationStateExtensions::IndexOf(static_cast<AnimationState>(99)), -1);
    EXPECT_EQ(AnimationStateExtensions::FromString("walk"), std::nullopt);
}

} // namespace
