#pragma once
// Movement settings that carry a tag name, so that power-ups and event responses can set, add
// to or multiply "every jump height" without knowing which movements a character has.
//
// A movement class declares its tagged settings in its own registration, beside its fields:
//   HOST_REGISTER(GroundMovement_Digital, "Kinetra::GroundMovement_Digital", HOST_BASE(GroundMovement),
//                 HOST_FIELD(speed), KINETRA_TAG(speed, "agility"), KINETRA_TAG(speed, "speedLimit"));
// The layer's class list runs the registration once, which adds one (class, setting, tag,
// accessor) entry per mark to the process-wide table below.
#include <deque>
#include <string>
#include <type_traits>
#include <variant>

#include "host/core/class_info.hpp"

namespace Kinetra {

class Movement;

// A tag on a movement setting. A setting may carry several.
struct TaggedProperty {
    std::string name;
};

// A value handed to the tagged-setting operations: none, a bool, an int or a float.
using TaggedValue = std::variant<std::monostate, bool, int, float>;

// Where one tagged setting of one movement lives.
using TaggedSettingRef = std::variant<bool*, int*, float*>;

// One mark of the table: the class that declares the setting, the setting's name, the tag, and
// how to reach the setting in a movement of that class (or of a class derived from it).
struct TaggedSetting {
    const Host::ClassInfo* declaringClass = nullptr;
    std::string setting;
    TaggedProperty tag;
    TaggedSettingRef (*access)(Movement&) = nullptr;
};

class TaggedProperties {
public:
    // Every mark declared so far, in declaration order. Entries never move once added.
    static const std::deque<TaggedSetting>& All() { return Table(); }

    // Adds the mark `tag` on `Self::setting`, reached through the member pointer `Member`.
    template <class Self, auto Member>
    static void Declare(const char* setting, const char* tag) {
        using Value = MemberValue<decltype(Member)>;
        static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, int> || std::is_same_v<Value, float>,
                      "a tagged setting is a bool, an int or a float");
        Add({&Host::ClassInfoFor<Self>(), setting, TaggedProperty{tag},
             [](Movement& m) -> TaggedSettingRef { return &(static_cast<Self&>(m).*Member); }});
    }

private:
    template <class P>
    struct MemberValueOf;
    template <class V, class C>
    struct MemberValueOf<V C::*> {
        using type = V;
    };
    template <class P>
    using MemberValue = typename MemberValueOf<P>::type;

    static std::deque<TaggedSetting>& Table();
    // A registration run again after it was refused declares nothing twice.
    static void Add(TaggedSetting entry);
};

} // namespace Kinetra

// Used inside HOST_REGISTER's list, where `Self` names the registered class.
#define KINETRA_TAG(member, tag) ::Kinetra::TaggedProperties::Declare<Self, &Self::member>(#member, tag)
