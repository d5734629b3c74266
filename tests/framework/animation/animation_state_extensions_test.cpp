#include "framework/animation/animation_state_extensions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Kinetra::AnimationState;
using Kinetra::AnimationStateExtensions;

TEST(AnimationStateNames, EveryStateHasItsOwnNameThatLeadsBackToIt) {
    auto all = AnimationStateExtensions::All();
    ASSERT_EQ(all.size(), 152u);
    std::set<std::string> names;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& name = AnimationStateExtensions::AsString(all[i]);
        ASSERT_FALSE(name.empty());
        names.insert(name);
        EXPECT_EQ(AnimationStateExtensions::FromString(name), all[i]) << name;
        EXPECT_EQ(AnimationStateExtensions::IndexOf(all[i]), static_cast<int>(i)) << name;
    }
    EXPECT_EQ(names.size(), all.size());
}

TEST(AnimationStateNames, NamesAreTheEnumeratorsAsWritten) {
    struct Case {
        AnimationState state;
        const char* name;
    };
    for (auto [state, name] :
         {Case{AnimationState::NONE, "NONE"}, Case{AnimationState::IDLE, "IDLE"},
          Case{AnimationState::WALK, "WALK"}, Case{AnimationState::JUMP, "JUMP"},
          Case{AnimationState::FALL, "FALL"}, Case{AnimationState::ATTACK_WEILD3, "ATTACK_WEILD3"},
          Case{AnimationState::STAIRS_UP_TO_GROUND_LEFT, "STAIRS_UP_TO_GROUND_LEFT"},
          Case{AnimationState::CUSTOM_9, "CUSTOM_9"}})
        EXPECT_EQ(AnimationStateExtensions::AsString(state), name);
}

TEST(AnimationStateNames, AValueThatIsNoStateHasNoName) {
    EXPECT_EQ(AnimationStateExtensions::AsString(static_cast<AnimationState>(99)), "");
    EXPECT_EQ(AnimationStateExtensions::IndexOf(static_cast<AnimationState>(99)), -1);
    EXPECT_EQ(AnimationStateExtensions::FromString("walk"), std::nullopt);
}

} // namespace
