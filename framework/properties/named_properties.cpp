/*
 * Changes all movement settings that share a tag. Build must run first: it lists the process-wide
 * marks that apply to the character's movements by tag name. Set, Add and Multiply then pass a
 * small function to Walk, which finds each listed setting in the movements given to the call and
 * applies the function to it. The lists hold pointers into the TaggedProperties table, which stay
 * valid because its entries don't move.
 */
#include "framework/properties/named_properties.hpp"

#include <algorithm>

#include "framework/core/character.hpp"
#include "host/core/log.hpp"

namespace Kinetra {

namespace {
// Called for each setting visited, so one operation on a tag can log the same warning several
// times.
void WarnWrongType(const std::string& name) {
    Host::Log::Warning("Tried to set wrong value type for named attribute " + name + " this may cause crashes in builds");
}

// Joins several lambdas into one visitor; std::visit then picks the overload by the pointer type
// held in the variant.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler work out the lambda types from the braces, as they have no names that could be
// written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
} // namespace

void NamedProperties::Build(const MovementList& movements) {
    byTag_.clear();
    for (Movement* m : movements) {
        if (!m) continue;
        // IsA also matches base classes, so a movement brings in the marks declared by the classes
        // it derives from. Two movements of one class list each mark twice.
        for (const TaggedSetting& entry : TaggedProperties::All())
            if (m->Class().IsA(*entry.declaringClass)) byTag_[entry.tag.name].push_back(&entry);
    }
}

const std::vector<const TaggedSetting*>& NamedProperties::Listed(const std::string& name) const {
    // A shared empty list lets an unknown tag be answered by reference without inserting it into
    // byTag_. The operations then do nothing and give no warning.
    static const std::vector<const TaggedSetting*> none;
    auto it = byTag_.find(name);
    return it == byTag_.end() ? none : it->second;
}

template <class Apply>
void NamedProperties::Walk(const std::string& name, const MovementList& movements, const ExcludedTypes& excludedTypes,
                           Apply apply) const {
    // Every listing is applied to every matching movement. With two movements of one class, a mark
    // is listed twice and each movement is visited twice: adding 1.5 to a setting of 4 gives 7,
    // and multiplying 3 by 2 gives 12. Set is unaffected, as it stores the same value again.
    for (const TaggedSetting* entry : Listed(name))
        for (Movement* m : movements) {
            // This check is needed before access(), which casts the movement to the declaring
            // class without testing it. The list passed here may also differ from the one given to
            // Build.
            if (!m || !m->Class().IsA(*entry->declaringClass)) continue;
            // Exclusion compares the exact class, so a class derived from an excluded one is still
            // changed.
            if (std::find(excludedTypes.begin(), excludedTypes.end(), &m->Class()) != excludedTypes.end()) continue;
            apply(entry->access(*m));
        }
}

void NamedProperties::Set(const std::string& name, const TaggedValue& value, const MovementList& movements,
                          const ExcludedTypes& excludedTypes) const {
    Walk(name, movements, excludedTypes, [&](TaggedSettingRef setting) {
        // Numbers are not converted between kinds: an int 3 offered to a float setting is refused
        // with a warning and the setting keeps its value. Only bool settings accept every kind.
        std::visit(Overloaded{
                       [&](bool* b) {
                           if (const bool* v = std::get_if<bool>(&value)) *b = *v;
                           else if (const int* i = std::get_if<int>(&value)) *b = *i != 0;
                           else *b = true; // none, or a float
                       },
                       [&](int* i) {
                           if (const int* v = std::get_if<int>(&value)) *i = *v;
                           else WarnWrongType(name);
                       },
                       [&](float* f) {
                           if (const float* v = std::get_if<float>(&value)) *f = *v;
                           else WarnWrongType(name);
                       },
                   },
                   setting);
    });
}

void NamedProperties::Add(const std::string& name, float value, const MovementList& movements,
                          const ExcludedTypes& excludedTypes) const {
    Walk(name, movements, excludedTypes, [&](TaggedSettingRef setting) {
        // The variant holds a float*, so get_if yields a pointer to that pointer and the double
        // dereference reaches the setting in the movement. For a bool or int setting get_if gives
        // null, which leads to the warning.
        if (float* const* f = std::get_if<float*>(&setting)) **f += value;
        else WarnWrongType(name);
    });
}

void NamedProperties::Multiply(const std::string& name, float value, const MovementList& movements,
                               const ExcludedTypes& excludedTypes) const {
    Walk(name, movements, excludedTypes, [&](TaggedSettingRef setting) {
        if (float* const* f = std::get_if<float*>(&setting)) **f *= value;
        else WarnWrongType(name);
    });
}

} // namespace Kinetra
