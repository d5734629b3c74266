#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/properties/tagged_property.hpp"

namespace Kinetra {

class MovementList;

// A character's tagged settings by tag name, collected once from its movements, and the three
// operations that change every setting of one tag at once.
//
// A setting is listed once for every movement whose class carries it, and each listing reaches
// every movement of that class: with two movements of one class, an addition or a
// multiplication reaches each of them twice.
class NamedProperties {
public:
    using ExcludedTypes = std::vector<const Host::ClassInfo*>;

    // Starts afresh from the movements in the list.
    void Build(const MovementList& movements);

    // Stores `value` in every setting of the tag. A bool setting takes true for none or a
    // float, the value itself for a bool, and value != 0 for an int; an int or a float setting
    // takes only a value of its own kind, and warns otherwise.
    void Set(const std::string& name, const TaggedValue& value, const MovementList& movements,
             const ExcludedTypes& excludedTypes) const;
    // Adds `value` to, or multiplies by it, every float setting of the tag; a bool or an int
    // setting is left as it is, with the wrong-type warning.
    void Add(const std::string& name, float value, const MovementList& movements, const ExcludedTypes& excludedTypes) const;
    void Multiply(const std::string& name, float value, const MovementList& movements,
                  const ExcludedTypes& excludedTypes) const;

    // The settings listed under the tag; empty when none carries it.
    const std::vector<const TaggedSetting*>& Listed(const std::string& name) const;

private:
    template <class Apply>
    void Walk(const std::string& name, const MovementList& movements, const ExcludedTypes& excludedTypes,
              Apply apply) const;

    std::unordered_map<std::string, std::vector<const TaggedSetting*>> byTag_;
};

} // namespace Kinetra
